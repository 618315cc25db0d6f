// Skin bitmaps from the PNG resources of the plug-in file, and the font
// factory of the editor.
#pragma once

#include <string>

#include "widgets/cbitmap.h"
#include "widgets/cfont.h"

namespace kl1 {

// A bitmap of a named PNG resource at a chosen scale factor (pixels per
// unit); empty when the resource is missing or damaged.
class CKLBitmap : public VSTGUI::CBitmap {
public:
    CKLBitmap(const std::string& resource_name, double scale);
    ~CKLBitmap() override;
};

VSTGUI::SharedPointer<CKLBitmap> make_kl_bitmap(const std::string& resource_name, double scale);
VSTGUI::SharedPointer<VSTGUI::CFontDesc> make_font(const std::string& name, double size, std::int32_t style);

} // namespace kl1
