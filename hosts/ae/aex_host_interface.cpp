#include "hosts/ae/aex_host_interface.h"

#include <windows.h>

#include <cstring>
#include <optional>

#include "core/framework/icomponent.h"
#include "hosts/common/thread_language.h"
#include "core/framework/log.h"
#include "hosts/ae/ae_dialog.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/common/display_grid.h"

namespace kl1 {

namespace {

// The executable's file name without ".exe" and its file version; either
// stays unset when it cannot be read.
void read_host_identity()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(GetModuleHandleA(nullptr), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    const std::string file(path, n);

    std::optional<version_info> version;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    if (size != 0) {
        std::vector<char> block(size);
        VS_FIXEDFILEINFO* info = nullptr;
        UINT length = 0;
        if (GetFileVersionInfoA(file.c_str(), 0, size, block.data())
            && VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) && length != 0
            && info != nullptr && info->dwSignature == 0xFEEF04BD)
            version = version_info{static_cast<std::int32_t>(HIWORD(info->dwFileVersionMS)),
                                   static_cast<std::int32_t>(LOWORD(info->dwFileVersionMS)),
                                   static_cast<std::int32_t>(HIWORD(info->dwFileVersionLS)),
                                   static_cast<std::int32_t>(LOWORD(info->dwFileVersionLS))};
    }

    std::optional<std::string> name;
    const auto slash = file.rfind('\\');
    if (slash != std::string::npos) {
        const std::string base = file.substr(slash + 1);
        if (base.size() > 4)
            name = base.substr(0, base.size() - 4);
    }
    aex::set_host_identity(std::move(name), version);
}

} // namespace

aex_host_interface::aex_host_interface(std::weak_ptr<icomponent_v1> c) : chost_v1(std::move(c))
{
    read_host_identity();
}

aex_host_interface::~aex_host_interface() = default;

std::int32_t aex_host_interface::get_host_kind() { return aex::detected_host_kind.load(); }
std::string aex_host_interface::get_vendor() { return "Adobe"; }
std::string aex_host_interface::get_name() { return aex::host_name(); }
version_info aex_host_interface::get_version() { return aex::host_version(); }

std::int32_t aex_host_interface::get_language() { return thread_language(chost_v1::get_language()); }

bool aex_host_interface::get_parent_window(void** out)
{
    HWND__* main_window = aex::host_main_window.load();
    if (out == nullptr || main_window == nullptr)
        return false;
    *out = main_window;
    return true;
}

bool aex_host_interface::has_display_transform()
{
    return grabber != nullptr && grabber->view_has_color_transform();
}

bool aex_host_interface::from_display_color(float colour[4])
{
    if (grabber == nullptr || grabber->view_color_table() == nullptr)
        return false;
    nearest_grid_color(reinterpret_cast<const float4*>(grabber->view_color_table()), colour);
    return true;
}

bool aex_host_interface::to_display_colors(image& picture)
{
    if (grabber == nullptr)
        return false;
    // The preview asks between message pumps: a suite the host withholds
    // shows the picture unconverted rather than ending the editor.
    try {
        return view_colors_of(picture);
    } catch (const aex::suite_error& e) {
        log("Display colours: {0}", e.what());
        return false;
    }
}

bool aex_host_interface::view_colors_of(image& picture)
{
    if (picture.pixel_type != pixel_argb32f || picture.pixels == nullptr || picture.width <= 0
        || picture.height <= 0 || picture.width > 0x7fffffff || picture.height > 0x7fffffff)
        return false;
    aex::suite_cache& suites = grabber->suites();
    const AEGP_WorldSuite3& worlds = suites.world_suite();
    const AEGP_ColorSettingsSuite2& colours = suites.color_settings_suite();

    AEGP_WorldH world = nullptr;
    if (worlds.AEGP_New(0, AEGP_WorldType_8, static_cast<A_long>(picture.width), static_cast<A_long>(picture.height),
                        &world)
            != 0
        || world == nullptr)
        return false;
    A_u_long row_bytes = 0;
    PF_Pixel8* base = nullptr;
    if (worlds.AEGP_GetRowBytes(world, &row_bytes) != 0 || worlds.AEGP_GetBaseAddr8(world, &base) != 0
        || base == nullptr || row_bytes < picture.width * sizeof(PF_Pixel8)) {
        worlds.AEGP_Dispose(world);
        return false;
    }
    auto world_row = [&](std::int64_t y) {
        return reinterpret_cast<PF_Pixel8*>(reinterpret_cast<std::uint8_t*>(base) + y * row_bytes);
    };
    auto picture_row = [&](std::int64_t y) {
        return reinterpret_cast<float4*>(picture.row(picture.bottom_up ? picture.height - 1 - y : y));
    };
    for (std::int64_t y = 0; y < picture.height; ++y) {
        const float4* in = picture_row(y);
        PF_Pixel8* out = world_row(y);
        for (std::int64_t x = 0; x < picture.width; ++x)
            out[x] = {static_cast<A_u_char>(in[x].a * 255.0f), static_cast<A_u_char>(in[x].r * 255.0f),
                      static_cast<A_u_char>(in[x].g * 255.0f), static_cast<A_u_char>(in[x].b * 255.0f)};
    }
    const A_Err transformed = colours.AEGP_XformWorkingToViewColorSpace(grabber->item_view(), world, world);
    constexpr float scale = 1.0f / 255.0f;
    for (std::int64_t y = 0; y < picture.height; ++y) {
        const PF_Pixel8* in = world_row(y);
        float4* out = picture_row(y);
        for (std::int64_t x = 0; x < picture.width; ++x)
            out[x] = {in[x].alpha * scale, in[x].red * scale, in[x].green * scale, in[x].blue * scale};
    }
    worlds.AEGP_Dispose(world);
    return transformed == 0;
}

void aex_host_interface::on_event(component_event event)
{
    switch (event.type) {
    case event_attach:
        if (auto c = component.lock()) {
            const std::int32_t n = std::max<std::int32_t>(c->get_parameter_count(), 0);
            enabled_bits.assign(static_cast<std::size_t>(n), false);
            for (std::int32_t i = 0; i < n; ++i)
                if (auto p = c->get_parameter(i))
                    enabled_bits[static_cast<std::size_t>(i)] = p->is_enabled();
        }
        break;
    case event_parameter_changed:
        if (auto c = component.lock())
            changed_parameters.note(*c, event.id);
        break;
    case event_parameter_enabled_changed:
        if (auto c = component.lock()) {
            const std::int32_t n = c->get_parameter_count();
            for (std::int32_t i = 0; i < n; ++i) {
                auto p = c->get_parameter(i);
                if (p && p->get_id() == event.id) {
                    if (static_cast<std::size_t>(i) < enabled_bits.size())
                        enabled_bits[static_cast<std::size_t>(i)] = p->is_enabled();
                    break;
                }
            }
        }
        break;
    default: break;
    }
    chost_v1::on_event(std::move(event));
}

std::int32_t aex_host_interface::pop_changed_parameter() { return changed_parameters.pop(); }

void aex_host_interface::set_frame_grabber(aex::frame_grabber* g) { grabber = g; }

} // namespace kl1
