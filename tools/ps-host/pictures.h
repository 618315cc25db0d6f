// PNG pictures (tools/host-common) as ps-host's documents and selections:
// 8-bit documents from 16-bit samples rounded, 16-bit documents on
// Photoshop's 0..32768 scale; a grey PNG makes a grey document, as
// Photoshop opens one, and a grey document comes out as grey RGB.
#pragma once

#include "tools/host-common/picture.h"
#include "tools/ps-host/document.h"

namespace ps_host {

using stand_in::picture;

document document_from_picture(const picture& p, int depth, int tile = 256);
picture picture_from_document(const document& d);
// The picture's grey values (its red samples) as the document's selection;
// host_error(exit_bad_input) when the sizes differ.
void select_from_picture(document& d, const picture& mask);

} // namespace ps_host
