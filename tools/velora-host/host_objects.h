// The objects behind the handles that the stand-in host gives the plug-in:
// property sets, parameters, clips, images and effects. The plug-in sees
// only opaque pointers to them; no C++ object crosses into the plug-in.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "sdk/ofx/ofx_core.h"

namespace velora_host {

class property_schema;

// One property: a kind and one or more values of that kind.
struct property {
    enum kind_t { pointer, string, real, integer } kind = integer;
    std::vector<void*> pointers;
    std::vector<std::string> strings;
    std::vector<double> reals;
    std::vector<int> integers;

    int dimension() const;
};

// A property set. One made with a schema (the properties the standard lists
// for its kind of object) knows those and no others: the plug-in hears
// kOfxStatErrUnknown for any other name, and the host itself cannot set one
// (std::logic_error), so the stand-in never hands out more than a strict
// host would. One made without a schema takes any name.
class property_store {
public:
    property_store() = default;
    explicit property_store(const property_schema& schema) : schema_(&schema) {}
    const property_schema* schema() const { return schema_; }

    ofx::property_set_handle handle() { return reinterpret_cast<ofx::property_set_handle>(this); }
    static property_store* from(ofx::property_set_handle h) { return reinterpret_cast<property_store*>(h); }

    void set(const std::string& name, int value, int index = 0);
    void set(const std::string& name, double value, int index = 0);
    void set(const std::string& name, const std::string& value, int index = 0);
    void set(const std::string& name, const char* value, int index = 0) { set(name, std::string(value), index); }
    void set(const std::string& name, void* value, int index = 0);
    void set_ints(const std::string& name, const std::vector<int>& values);
    void set_reals(const std::string& name, const std::vector<double>& values);
    void erase(const std::string& name) { values_.erase(name); }

    const property* find(const std::string& name) const;
    property* find(const std::string& name);
    // For the host's own reading; defaults when absent or of another kind.
    int get_int(const std::string& name, int index = 0, int fallback = 0) const;
    double get_real(const std::string& name, int index = 0, double fallback = 0.0) const;
    std::string get_string(const std::string& name, int index = 0) const;
    void* get_pointer(const std::string& name, int index = 0) const;

    // What the property suite answers the plug-in for (name, kind, index)
    // before it touches a value: OK, or what a strict host says of a name it
    // does not list here (ErrUnknown), of another type or one the plug-in may
    // not write (ErrValue), or of an index past the property's dimension
    // (ErrBadIndex).
    ofx::status plugin_access(const std::string& name, property::kind_t kind, int index, bool writing) const;

    // Storage for the property suite: the slot of (name, index), made when
    // absent; null when the property holds another kind.
    property* slot(const std::string& name, property::kind_t kind, int index);

    // The properties of `from` that this set's schema lists, copied.
    void copy_listed(const property_store& from);

    const std::map<std::string, property>& all() const { return values_; }

private:
    // The host's own writes: std::logic_error for a name or type that the
    // schema does not list.
    property* host_slot(const std::string& name, property::kind_t kind, int index);

    const property_schema* schema_ = nullptr;
    std::map<std::string, property> values_;
};

// What the plug-in wrote into a parameter, in order: tests tell keys from
// plain values by it.
struct parameter_write {
    bool keyed;
    double time;
    std::vector<double> numbers;
    std::string text;
};

struct host_parameter_object {
    std::string name;
    std::string type;
    property_store props;
    std::vector<double> value;        // doubles, ints and booleans; RGBA as four
    std::string text;                 // custom parameters
    std::map<double, std::vector<double>> keys;
    std::vector<parameter_write> writes;

    ofx::param_handle handle() { return reinterpret_cast<ofx::param_handle>(this); }
    static host_parameter_object* from(ofx::param_handle h) { return reinterpret_cast<host_parameter_object*>(h); }

    std::size_t arity() const;                 // numbers in one value: 1 or 4; 0 for text or none
    bool is_text() const;
    std::vector<double> value_at(double time) const;
};

struct host_parameter_set {
    host_parameter_set();
    property_store props;
    std::vector<std::unique_ptr<host_parameter_object>> parameters;

    ofx::param_set_handle handle() { return reinterpret_cast<ofx::param_set_handle>(this); }
    static host_parameter_set* from(ofx::param_set_handle h) { return reinterpret_cast<host_parameter_set*>(h); }

    host_parameter_object* find(const std::string& name);
    host_parameter_object& define(const std::string& type, const std::string& name);
    // A set of instance parameters copied from a descriptor set.
    void copy_from(const host_parameter_set& descriptor);
};

// A frame buffer in the layout the host hands over: rows from bounds.y1
// upward, `row_bytes` apart (negative: the rows run down in memory).
struct frame {
    std::string depth;                 // "OfxBitDepthByte", "OfxBitDepthShort", "OfxBitDepthFloat"
    std::string components = "OfxImageComponentRGBA";
    ofx::rect_i bounds{0, 0, 0, 0};
    std::int64_t row_bytes = 0;
    std::vector<std::uint8_t> storage;
    std::uint8_t* data = nullptr;      // the pixel at (bounds.x1, bounds.y1)
    bool give_row_bytes = true;        // false: the property is left out

    static int pixel_bytes(const std::string& depth);
    // A zero-filled frame; padding bytes per row are added to the packed size,
    // negative row bytes store the rows top down.
    static frame make(const std::string& depth, ofx::rect_i bounds, std::int64_t padding = 0, bool upside_down = false);
    std::int64_t width() const { return std::int64_t{bounds.x2} - bounds.x1; }
    std::int64_t height() const { return std::int64_t{bounds.y2} - bounds.y1; }
    std::uint8_t* pixel(std::int64_t x, std::int64_t y)
    {
        return data + (y - bounds.y1) * row_bytes + (x - bounds.x1) * pixel_bytes(depth);
    }
};

struct host_image_object {
    property_store props;
};

struct host_clip {
    std::string name;
    property_store props;
    frame* current = nullptr;          // what clip_get_image hands out; null: no image
    bool refuse_images = false;

    ofx::image_clip_handle handle() { return reinterpret_cast<ofx::image_clip_handle>(this); }
    static host_clip* from(ofx::image_clip_handle h) { return reinterpret_cast<host_clip*>(h); }
};

struct host_effect {
    property_store props;
    host_parameter_set parameters;
    std::map<std::string, std::unique_ptr<host_clip>> clips;
    bool aborted = false;
    double current_time = 0.0;

    ofx::image_effect_handle handle() { return reinterpret_cast<ofx::image_effect_handle>(this); }
    static host_effect* from(ofx::image_effect_handle h) { return reinterpret_cast<host_effect*>(h); }
    static host_effect* from(const void* h) { return static_cast<host_effect*>(const_cast<void*>(h)); }

    host_clip* clip(const std::string& name);
};

} // namespace velora_host
