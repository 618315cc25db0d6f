// The editor on the host's dialog command: the frame grabber that fetches
// the effect's input frame (and, in After Effects, the active view's colour
// table) for as long as the editor runs, the preview pass, and the host's
// main window.
#pragma once

#include <memory>

#include "core/framework/icomponent.h"
#include "core/framework/image.h"
#include "hosts/ae/ae_suites.h"

struct HWND__;

namespace kl1 {
class aex_host_interface;
}

namespace kl1::aex {

class frame_grabber {
public:
    // Fetches everything at once; attaches itself to the host object.
    frame_grabber(PF_InData* in_data, aex_host_interface* host);
    // Gives everything back to the host; detaches from the host object.
    ~frame_grabber();
    frame_grabber(const frame_grabber&) = delete;
    frame_grabber& operator=(const frame_grabber&) = delete;

    // The input frame; without pixels and of size zero when it could not
    // be fetched.
    PF_EffectWorld& input_world() { return input_param_.u.ld; }
    // A world of the input's size: the shape of the preview's result.
    PF_EffectWorld& output_world() { return output_world_; }
    bool view_has_color_transform() const { return view_has_color_transform_; }
    AEGP_ItemViewP item_view() const { return item_view_; }
    // The grid colours as the active view shows them; null when not known.
    const PF_PixelFloat* view_color_table() const { return view_color_table_; }
    suite_cache& suites() { return suites_; }

private:
    void prepare_view_colors();
    void fetch_frames();
    void release() noexcept;

    PF_InData* in_data_;
    suite_cache suites_;
    aex_host_interface* host_;
    bool has_effect_ = false;
    AEGP_EffectRefH effect_ = nullptr;
    AEGP_FrameReceiptH render_receipt_ = nullptr;
    AEGP_WorldH output_world_handle_ = nullptr;
    PF_ParamDef input_param_{};
    PF_EffectWorld output_world_{};
    bool view_has_color_transform_ = false;
    AEGP_ItemViewP item_view_ = nullptr;
    const PF_PixelFloat* view_color_table_ = nullptr;
    bool premiere_ = false;
    bool input_checked_out_ = false;
    bool output_world_made_ = false;
};

// One preview: when the host object asks for a render, every pixel of the
// source through the component into the result, between the render events.
void RenderPreview(PF_InData* in_data, icomponent_v1& component, const std::shared_ptr<image>& source,
                   const std::shared_ptr<image>& result);

// The host's main window, as the host reports it; the last one known when
// it reports none.
HWND__* GetHostMainWindow(PF_InData* in_data);

// A non-owning image over a host world: 16 bits a channel (0..32768) when
// the world is deep, else 8; top-down.
void world_image(const PF_EffectWorld& world, image& out);

} // namespace kl1::aex
