// The host object of the Photoshop file's one component. Besides answering
// as Photoshop, it carries the filter's image path: the target channels and
// the selection read through the channel ports into float images, every
// pixel through the component under the selection, the result written back,
// with progress; and the display colours of the editor's preview.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/framework/chost.h"
#include "core/framework/float4.h"
#include "core/framework/image.h"
#include "hosts/common/display_grid.h"
#include "hosts/ps/ps_globals.h"

namespace kl1 {

class ps_host_interface : public chost_v1 {
public:
    explicit ps_host_interface(std::weak_ptr<icomponent_v1> component);
    ~ps_host_interface() override;

    bool query_interface(const std::string& name, void** out) override;
    std::int32_t get_host_kind() override;
    std::string get_vendor() override;
    std::string get_name() override;
    version_info get_version() override;
    std::int32_t get_language() override;
    bool get_parent_window(void** out) override;
    bool has_display_transform() override;
    bool from_display_color(float colour[4]) override;
    bool to_display_colors(image& picture) override;
    bool request_redraw() override;
    void on_event(component_event event) override;

    // The document's target channels (and selection) into new source,
    // result and mask images; a preview is reduced to at most 1400 pixels
    // on its longer side. False, with the result cell set, when the
    // document cannot be read; nothing is written to the document then.
    virtual bool read_source(photoshop::Globals* g, bool preview);
    // The result image into the target channels. False, with the result
    // cell set, when nothing was written.
    virtual bool write_result(photoshop::Globals* g);
    // Renders when a render was requested: the source through the component
    // under the mask into the result, with progress for the final pass.
    virtual void render(photoshop::Globals* g, bool preview);
    // Whether the editor was closed with reset-and-close; clears it.
    virtual bool take_cancel();

    std::shared_ptr<image> source_image;
    std::shared_ptr<image> result_image;
    std::shared_ptr<image> mask_image;
    // The 18 x 18 x 18 grid colours (0, 15, ..., 255) as the monitor shows
    // them, (k_red x 18 + k_green) x 18 + k_blue.
    std::array<float4, display_grid_size> display_color_table{};
    std::uint16_t source_color_space = 0;
    std::int32_t render_requests = 0;
    bool cancel_requested = false;
};

namespace photoshop {

// The preview's longer side.
inline constexpr std::int64_t preview_side = 1400;
// Photoshop's largest document side.
inline constexpr std::int64_t max_document_side = 300000;

// The versions of the host's records whose fields the filter reads: the
// document description's of version 0, a channel's up to its write port of
// version 1. A record whose minVersion asks its reader to know a later
// version is not read.
inline constexpr ps::int32 document_desc_version_read = 0;
inline constexpr ps::int32 channel_desc_version_read = 1;

// Whether the filter works on documents of this image mode: RGB colour of 8
// and of 16 bits (logged when not). Its PiPL's enable expression admits
// every 16-bit mode, whose channels the filter's lanes would take for red,
// green and blue.
bool works_in_mode(ps::int32 mode);

// The editor over the current call's document, modally; false with the
// result cell set when it could not be shown.
bool PsOpenEditorModal(Globals* g);

// The user's language as the host object reports it (thread locale on
// Windows, English elsewhere).
std::int32_t thread_language();

} // namespace photoshop

} // namespace kl1
