// What a component may ask of its host, and how it reports events to it.
#pragma once

#include <cstdint>
#include <string>

#include "core/framework/component_event.h"
#include "core/framework/image.h"
#include "core/framework/iobject.h"

namespace kl1 {

enum host_kind : std::int32_t {
    host_default = 0,
    host_after_effects = 1,
    host_premiere_pro = 2,
    host_photoshop = 5,
    host_openfx = 6,
};

enum language : std::int32_t {
    language_english = 0,
    language_german = 1,
};

struct version_info {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t third = 0;
    std::int32_t fourth = 0;
};

struct display_info {
    void* handle = nullptr;
    std::int32_t bits = 24;
};

class ihost_v1 : public iobject {
public:
    virtual std::int32_t get_host_kind() = 0;
    virtual std::string get_vendor() = 0;
    virtual std::string get_name() = 0;
    virtual version_info get_version() = 0;
    virtual std::int32_t get_language() = 0;
    // Stores the host's main window (an HWND) in *out and returns true.
    virtual bool get_parent_window(void** out) = 0;
    virtual display_info get_display_info() = 0;
    virtual bool has_display_transform() = 0;
    // colour: alpha, red, green, blue
    virtual bool from_display_color(float colour[4]) = 0;
    // Converts a float image (pixel type 3) in place to display colours.
    virtual bool to_display_colors(image& picture) = 0;
    virtual bool request_redraw() = 0;
    virtual void on_event(component_event event) = 0;
    virtual bool is_render_needed() = 0;
    virtual bool has_unconverted_parameters() = 0;
};

} // namespace kl1
