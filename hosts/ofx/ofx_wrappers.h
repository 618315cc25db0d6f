// A thin typed layer over the host's suites. Every host call that does not
// answer OK becomes a host_call_failed exception here, so the actions read
// straight through; MainEntry turns it back into the host's status.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "sdk/ofx/ofx_core.h"
#include "sdk/ofx/ofx_image_effect.h"

namespace kl1::openfx {

// A status thrown as itself. Deliberately not a std::exception: the
// handlers that catch std::exception must let it pass on to MainEntry,
// which answers the host with it.
struct host_call_failed {
    ofx::status status;
    const char* call;
};

// Throws host_call_failed unless s is OK.
void check(ofx::status s, const char* call);

// A host call whose failure is itself an answer (a property the host does
// not keep, a parameter it does not know): its result, or nothing.
template <typename Call>
auto host_answer(Call&& call) -> std::optional<decltype(call())>
{
    try {
        return call();
    } catch (const host_call_failed&) {
        return std::nullopt;
    }
}

// The operations whose result is a status (the parameter sync's): the
// body's status, or that of the host call that failed in it. Everything
// else runs on to MainEntry, which makes the action's status of it.
template <typename Body>
ofx::status status_of(Body&& body)
{
    try {
        return body();
    } catch (const host_call_failed& e) {
        return e.status;
    }
}

class property_set {
public:
    explicit property_set(ofx::property_set_handle handle) : handle_(handle) {}
    ofx::property_set_handle handle() const { return handle_; }

    int get_int(const char* name, int index = 0) const;
    double get_double(const char* name, int index = 0) const;
    // The host's text, copied; an absent text reads as empty.
    std::string get_string(const char* name, int index = 0) const;
    void* get_pointer(const char* name, int index = 0) const;
    ofx::rect_i get_rect_i(const char* name) const;

    void set_int(const char* name, int value, int index = 0) const;
    void set_double(const char* name, double value, int index = 0) const;
    void set_string(const char* name, const char* value, int index = 0) const;
    void set_pointer(const char* name, void* value, int index = 0) const;

private:
    ofx::property_set_handle handle_;
};

// One parameter instance of the host. A time that is NaN means the current
// value: read with get-value, written with set-value.
class host_parameter {
public:
    host_parameter(ofx::param_handle handle, ofx::property_set_handle props) : handle_(handle), props_(props) {}

    double get_double(double time) const;
    int get_int(double time) const;
    // red, green, blue, alpha
    std::array<double, 4> get_rgba(double time) const;
    // The text of a custom parameter; null when the host has none.
    const char* get_text() const;

    void set_double(double value, double time) const;
    void set_int(int value, double time) const;
    void set_rgba(const std::array<double, 4>& value, double time) const;
    void set_text(const char* text) const;

    unsigned int key_count() const;
    property_set properties() const { return property_set(props_); }

private:
    ofx::param_handle handle_;
    ofx::property_set_handle props_;
};

class parameter_set {
public:
    explicit parameter_set(ofx::param_set_handle handle) : handle_(handle) {}

    // Defines a parameter (describe-in-context) and returns its descriptor.
    property_set define(const char* type, const char* name) const;
    host_parameter get(const char* name) const;

private:
    ofx::param_set_handle handle_;
};

// The effect handle of an action with the calls made on it.
class image_effect {
public:
    explicit image_effect(const void* handle)
        : handle_(static_cast<ofx::image_effect_handle>(const_cast<void*>(handle)))
    {
    }

    property_set properties() const;
    parameter_set parameters() const;
    // Defines a clip (describe-in-context) and returns its descriptor.
    property_set define_clip(const char* name) const;
    ofx::image_clip_handle clip(const char* name) const;
    bool aborted() const;

private:
    ofx::image_effect_handle handle_;
};

// An image fetched from a clip, released when it goes.
class clip_image {
public:
    // Throws host_call_failed when the host delivers no image.
    clip_image(ofx::image_clip_handle clip, double time);
    ~clip_image();
    clip_image(const clip_image&) = delete;
    clip_image& operator=(const clip_image&) = delete;

    property_set properties() const { return property_set(handle_); }

private:
    ofx::property_set_handle handle_ = nullptr;
};

} // namespace kl1::openfx
