#include "hosts/ae/ae_dialog.h"

#include <windows.h>

#include <exception>
#include <string>

#include "core/framework/log.h"
#include "editor/window.h"
#include "hosts/ae/ae_commands.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/common/downscale.h"
#include "hosts/common/pass_lookup.h"

namespace kl1::aex {

namespace {

constexpr A_long application_premiere = ae_four_cc("PrMr");
constexpr std::int64_t preview_side = 1600;

} // namespace

frame_grabber::frame_grabber(PF_InData* in_data, aex_host_interface* host)
    : in_data_(in_data), suites_(in_data->pica_basicP), host_(host),
      premiere_(in_data->appl_id == application_premiere)
{
    try {
        const AEGP_PFInterfaceSuite1& pf = suites_.pf_interface_suite();
        if (pf.AEGP_GetNewEffectForEffect != nullptr
            && pf.AEGP_GetNewEffectForEffect(0, in_data_->effect_ref, &effect_) == 0 && effect_ != nullptr)
            has_effect_ = true;
        else
            effect_ = nullptr;
        if (effect_ != nullptr)
            prepare_view_colors();
        fetch_frames();
    } catch (...) {
        release();
        throw;
    }
    if (host_ != nullptr)
        host_->set_frame_grabber(this);
}

frame_grabber::~frame_grabber() { release(); }

void frame_grabber::prepare_view_colors()
{
    AEGP_ItemH item = nullptr;
    const AEGP_ItemSuite8& items = suites_.item_suite();
    if (items.AEGP_GetActiveItem(&item) != 0 || item == nullptr)
        return;
    if (items.AEGP_GetItemMRUView(item, &item_view_) != 0 || item_view_ == nullptr)
        return;
    if (color_grid_world == nullptr || view_color_grid_world == nullptr)
        return;
    const AEGP_ColorSettingsSuite2& colours = suites_.color_settings_suite();
    if (colours.AEGP_XformWorkingToViewColorSpace(item_view_, color_grid_world, view_color_grid_world) != 0)
        return;
    A_Boolean transforms = 0;
    if (colours.AEGP_DoesViewHaveColorSpaceXform(item_view_, &transforms) != 0)
        return;
    view_has_color_transform_ = transforms != 0;
    PF_PixelFloat* table = nullptr;
    if (suites_.world_suite().AEGP_GetBaseAddr32(view_color_grid_world, &table) == 0)
        view_color_table_ = table;
}

void frame_grabber::fetch_frames()
{
    if (premiere_) {
        if (in_data_->inter.checkout_param == nullptr)
            return;
        if (in_data_->inter.checkout_param(in_data_->effect_ref, 0, in_data_->current_time, in_data_->time_step,
                                           in_data_->time_scale, &input_param_)
            != 0) {
            input_param_ = PF_ParamDef{};
            return;
        }
        input_checked_out_ = true;
        const PF_EffectWorld& in = input_world();
        if (in_data_->utils != nullptr && in_data_->utils->new_world != nullptr && in.width > 0 && in.height > 0
            && in_data_->utils->new_world(in_data_->effect_ref, in.width, in.height, PF_NewWorldFlag_NONE,
                                          &output_world_)
                   == 0)
            output_world_made_ = true;
        else
            output_world_ = PF_EffectWorld{};
        return;
    }
    if (effect_ == nullptr)
        return;
    AEGP_LayerRenderOptionsH options = nullptr;
    const AEGP_LayerRenderOptionsSuite2& render_options = suites_.layer_render_options_suite();
    if (render_options.AEGP_NewFromUpstreamOfEffect(0, effect_, &options) != 0 || options == nullptr)
        return;
    const A_Err rendered =
        suites_.render_suite5().AEGP_RenderAndCheckoutLayerFrame(options, nullptr, nullptr, &render_receipt_);
    render_options.AEGP_Dispose(options);
    if (rendered != 0 || render_receipt_ == nullptr) {
        render_receipt_ = nullptr;
        return;
    }
    AEGP_WorldH frame = nullptr;
    if (suites_.render_suite4().AEGP_GetReceiptWorld(render_receipt_, &frame) != 0 || frame == nullptr)
        return;
    const AEGP_WorldSuite3& worlds = suites_.world_suite();
    if (worlds.AEGP_FillOutPFEffectWorld(frame, &input_param_.u.ld) != 0) {
        input_param_.u.ld = PF_EffectWorld{};
        return;
    }
    AEGP_WorldType type = AEGP_WorldType_NONE;
    A_long width = 0;
    A_long height = 0;
    if (worlds.AEGP_GetType(frame, &type) != 0 || worlds.AEGP_GetSize(frame, &width, &height) != 0)
        return;
    if (worlds.AEGP_New(0, type, width, height, &output_world_handle_) != 0 || output_world_handle_ == nullptr) {
        output_world_handle_ = nullptr;
        return;
    }
    if (worlds.AEGP_FillOutPFEffectWorld(output_world_handle_, &output_world_) != 0)
        output_world_ = PF_EffectWorld{};
}

void frame_grabber::release() noexcept
{
    try {
        if (host_ != nullptr)
            host_->set_frame_grabber(nullptr);
        host_ = nullptr;
        if (effect_ != nullptr) {
            suites_.effect_suite1().AEGP_DisposeEffect(effect_);
            effect_ = nullptr;
        }
        if (premiere_) {
            if (output_world_made_ && in_data_->utils != nullptr && in_data_->utils->dispose_world != nullptr)
                in_data_->utils->dispose_world(in_data_->effect_ref, &output_world_);
            output_world_made_ = false;
            if (input_checked_out_ && input_world().data != nullptr && in_data_->inter.checkin_param != nullptr)
                in_data_->inter.checkin_param(in_data_->effect_ref, &input_param_);
            input_checked_out_ = false;
        } else {
            if (output_world_handle_ != nullptr) {
                suites_.world_suite().AEGP_Dispose(output_world_handle_);
                output_world_handle_ = nullptr;
            }
            if (render_receipt_ != nullptr) {
                suites_.render_suite5().AEGP_CheckinFrame(render_receipt_);
                render_receipt_ = nullptr;
            }
        }
    } catch (const std::exception& e) {
        log("Frame grabber: {0}", e.what());
    }
}

void world_image(const PF_EffectWorld& world, image& im)
{
    im.pixels = world.data;
    im.width = world.data != nullptr ? world.width : 0;
    im.height = world.data != nullptr ? world.height : 0;
    im.stride = world.rowbytes;
    im.pixel_type = (world.world_flags & PF_WorldFlag_DEEP) != 0 ? pixel_argb16_ae : pixel_argb8;
    im.bottom_up = false;
    im.owns_pixels = false;
}

void RenderPreview(PF_InData*, icomponent_v1& component, const std::shared_ptr<image>& source,
                   const std::shared_ptr<image>& result)
{
    if (!source || !result)
        return;
    const std::shared_ptr<ihost_v1> host = component.get_host();
    if (!host || !host->is_render_needed())
        return;
    host->on_event(component_event(event_render_setup, invalid_id, source));
    if (source->pixel_type == pixel_argb32f && result->pixel_type == pixel_argb32f
        && result->width >= source->width && result->height >= source->height) {
        const pass_lookup lookup(component);
        for (std::int64_t y = 0; y < source->height; ++y)
            lookup(0, y, reinterpret_cast<const float4*>(picture_row(*source, y)),
                   reinterpret_cast<float4*>(picture_row(*result, y)), static_cast<std::size_t>(source->width));
    }
    host->on_event(component_event(event_render, invalid_id, source, result));
    host->on_event(component_event(event_render_setdown, invalid_id));
}

HWND__* GetHostMainWindow(PF_InData* in_data)
{
    HWND window = host_main_window.load();
    if (in_data->utils != nullptr && in_data->utils->get_platform_data != nullptr
        && in_data->utils->get_platform_data(in_data->effect_ref, PF_PlatData_MAIN_WND, &window) == 0
        && window != nullptr)
        host_main_window = window;
    return host_main_window.load();
}

PF_Err DoDialog(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[])
{
    instance_scope scope(in_data);
    if (!scope.found())
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    const std::shared_ptr<icomponent_v1> component = scope.component;
    const std::shared_ptr<ihost_v1> host = scope.host;
    frame_grabber grabber(in_data, scope.ae_host());

    // An editor that fails (no window, a broken view) costs neither the
    // edits made before nor the write-back.
    try {
        const std::string title = component->get_vendor() + " - " + component->get_name();
        const std::shared_ptr<iview_v1> view = component->create_view();
        HWND parent = GetHostMainWindow(in_data);
        std::shared_ptr<window> win;
        if (view) {
            auto& registration = window::window_class("kl_icon");
            win = window::create(registration, view->get_size(), title, parent);
            if (win && win->handle != nullptr) {
                view->open(win);
                win->begin_modal();
            } else {
                log("No editor window could be made.");
            }
        }
        if (host)
            host->request_redraw();
        image input;
        image output;
        world_image(grabber.input_world(), input);
        world_image(grabber.output_world(), output);
        const std::shared_ptr<image> source = DownscaleToFit(input, preview_side);
        const std::shared_ptr<image> result = DownscaleToFit(output, preview_side);
        while (view) {
            if (!view->is_open())
                break;
            RenderPreview(in_data, *component, source, result);
            view->idle();
        }
        if (win)
            win->end_modal();
        if (view)
            view->close();
    } catch (const suite_error&) {
        throw;
    } catch (const std::exception& e) {
        log("Editor: {0}", e.what());
    }

    AePushChangedParamsToHost(in_data, out_data, params);
    SequenceFlatten(in_data, out_data);
    return PF_Err_NONE;
}

} // namespace kl1::aex
