#include "tools/velora-host/host_objects.h"

#include <cfloat>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "tools/velora-host/property_reference.h"

namespace velora_host {

int property::dimension() const
{
    switch (kind) {
    case pointer: return static_cast<int>(pointers.size());
    case string: return static_cast<int>(strings.size());
    case real: return static_cast<int>(reals.size());
    default: return static_cast<int>(integers.size());
    }
}

property* property_store::slot(const std::string& name, property::kind_t kind, int index)
{
    if (index < 0)
        return nullptr;
    auto [it, fresh] = values_.try_emplace(name);
    property& p = it->second;
    if (fresh)
        p.kind = kind;
    if (p.kind != kind)
        return nullptr;
    const auto need = static_cast<std::size_t>(index) + 1;
    switch (kind) {
    case property::pointer: if (p.pointers.size() < need) p.pointers.resize(need, nullptr); break;
    case property::string: if (p.strings.size() < need) p.strings.resize(need); break;
    case property::real: if (p.reals.size() < need) p.reals.resize(need, 0.0); break;
    case property::integer: if (p.integers.size() < need) p.integers.resize(need, 0); break;
    }
    return &p;
}

ofx::status property_store::plugin_access(const std::string& name, property::kind_t kind, int index,
                                          bool writing) const
{
    if (index < 0)
        return ofx::stat_err_bad_index;
    if (schema_ == nullptr)
        return ofx::stat_ok;
    const property_entry* entry = schema_->find(name);
    if (entry == nullptr)
        return ofx::stat_err_unknown;
    if (entry->kind != kind || (writing && !entry->plugin_writes))
        return ofx::stat_err_value;
    if (entry->dimension > 0 && index >= entry->dimension)
        return ofx::stat_err_bad_index;
    return ofx::stat_ok;
}

property* property_store::host_slot(const std::string& name, property::kind_t kind, int index)
{
    if (schema_ != nullptr) {
        const property_entry* entry = schema_->find(name);
        if (entry == nullptr || entry->kind != kind || (entry->dimension > 0 && index >= entry->dimension))
            throw std::logic_error("velora-host sets " + name + ", which the reference does not list on the "
                                   + schema_->what() + " in that type and dimension");
    }
    return slot(name, kind, index);
}

void property_store::set(const std::string& name, int value, int index)
{
    if (property* p = host_slot(name, property::integer, index))
        p->integers[index] = value;
}

void property_store::set(const std::string& name, double value, int index)
{
    if (property* p = host_slot(name, property::real, index))
        p->reals[index] = value;
}

void property_store::set(const std::string& name, const std::string& value, int index)
{
    if (property* p = host_slot(name, property::string, index))
        p->strings[index] = value;
}

void property_store::set(const std::string& name, void* value, int index)
{
    if (property* p = host_slot(name, property::pointer, index))
        p->pointers[index] = value;
}

void property_store::set_ints(const std::string& name, const std::vector<int>& values)
{
    host_slot(name, property::integer, values.empty() ? 0 : static_cast<int>(values.size()) - 1);
    property& p = values_[name];
    p = property{};
    p.kind = property::integer;
    p.integers = values;
}

void property_store::set_reals(const std::string& name, const std::vector<double>& values)
{
    host_slot(name, property::real, values.empty() ? 0 : static_cast<int>(values.size()) - 1);
    property& p = values_[name];
    p = property{};
    p.kind = property::real;
    p.reals = values;
}

void property_store::copy_listed(const property_store& from)
{
    for (const auto& [name, value] : from.values_)
        if (schema_ == nullptr || schema_->find(name) != nullptr)
            values_[name] = value;
}

const property* property_store::find(const std::string& name) const
{
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

property* property_store::find(const std::string& name)
{
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

int property_store::get_int(const std::string& name, int index, int fallback) const
{
    const property* p = find(name);
    if (!p || p->kind != property::integer || index < 0 || index >= p->dimension())
        return fallback;
    return p->integers[index];
}

double property_store::get_real(const std::string& name, int index, double fallback) const
{
    const property* p = find(name);
    if (!p || p->kind != property::real || index < 0 || index >= p->dimension())
        return fallback;
    return p->reals[index];
}

std::string property_store::get_string(const std::string& name, int index) const
{
    const property* p = find(name);
    if (!p || p->kind != property::string || index < 0 || index >= p->dimension())
        return {};
    return p->strings[index];
}

void* property_store::get_pointer(const std::string& name, int index) const
{
    const property* p = find(name);
    if (!p || p->kind != property::pointer || index < 0 || index >= p->dimension())
        return nullptr;
    return p->pointers[index];
}

std::size_t host_parameter_object::arity() const
{
    if (type == "OfxParamTypeRGBA")
        return 4;
    if (type == "OfxParamTypeDouble" || type == "OfxParamTypeInteger" || type == "OfxParamTypeBoolean"
        || type == "OfxParamTypeChoice")
        return 1;
    return 0;
}

bool host_parameter_object::is_text() const { return type == "OfxParamTypeCustom" || type == "OfxParamTypeString"; }

std::vector<double> host_parameter_object::value_at(double time) const
{
    if (keys.empty())
        return value;
    auto after = keys.lower_bound(time);
    if (after == keys.end())
        return std::prev(after)->second;
    if (after == keys.begin() || after->first == time)
        return after->second;
    auto before = std::prev(after);
    // Integers and booleans hold until the next key; doubles run linearly.
    if (type != "OfxParamTypeDouble" && type != "OfxParamTypeRGBA")
        return before->second;
    const double t = (time - before->first) / (after->first - before->first);
    std::vector<double> v(before->second.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = before->second[i] + (after->second[i] - before->second[i]) * t;
    return v;
}

host_parameter_set::host_parameter_set() : props(reference::parameter_set()) {}

host_parameter_object* host_parameter_set::find(const std::string& name)
{
    for (auto& p : parameters)
        if (p->name == name)
            return p.get();
    return nullptr;
}

host_parameter_object& host_parameter_set::define(const std::string& type, const std::string& name)
{
    const property_schema* schema = reference::parameter(type, true);
    if (schema == nullptr)
        throw std::logic_error("velora-host defines a parameter of the unknown type " + type);
    auto p = std::make_unique<host_parameter_object>();
    p->name = name;
    p->type = type;
    p->props = property_store(*schema);
    p->props.set("OfxPropType", "OfxTypeParameter");
    p->props.set("OfxPropName", name);
    p->props.set("OfxPropLabel", name);
    p->props.set("OfxParamPropType", type);
    p->props.set("OfxParamPropScriptName", name);
    p->props.set("OfxParamPropSecret", 0);
    p->props.set("OfxParamPropEnabled", 1);
    // Only parameters that hold a value have the properties of one.
    if (schema->find("OfxParamPropDefault") != nullptr) {
        p->props.set("OfxParamPropPersistant", 1);
        p->props.set("OfxParamPropEvaluateOnChange", 1);
        p->props.set("OfxParamPropCanUndo", 1);
    }
    const std::size_t n = p->arity();
    if (n > 0) {
        p->props.set("OfxParamPropAnimates", 1);
        if (type == "OfxParamTypeDouble" || type == "OfxParamTypeRGBA") {
            p->props.set_reals("OfxParamPropDefault", std::vector<double>(n, 0.0));
        } else {
            p->props.set_ints("OfxParamPropDefault", std::vector<int>(n, 0));
        }
        if (type == "OfxParamTypeDouble") {
            p->props.set("OfxParamPropMin", -DBL_MAX);
            p->props.set("OfxParamPropMax", DBL_MAX);
            p->props.set("OfxParamPropDisplayMin", -DBL_MAX);
            p->props.set("OfxParamPropDisplayMax", DBL_MAX);
        } else if (type == "OfxParamTypeInteger") {
            p->props.set("OfxParamPropMin", INT32_MIN);
            p->props.set("OfxParamPropMax", INT32_MAX);
            p->props.set("OfxParamPropDisplayMin", INT32_MIN);
            p->props.set("OfxParamPropDisplayMax", INT32_MAX);
        }
        p->value.assign(n, 0.0);
    } else if (p->is_text()) {
        p->props.set("OfxParamPropDefault", std::string());
    }
    parameters.push_back(std::move(p));
    return *parameters.back();
}

void host_parameter_set::copy_from(const host_parameter_set& descriptor)
{
    parameters.clear();
    props = property_store(reference::parameter_set());
    props.copy_listed(descriptor.props);
    for (const auto& d : descriptor.parameters) {
        auto p = std::make_unique<host_parameter_object>();
        p->name = d->name;
        p->type = d->type;
        p->props = property_store(*reference::parameter(d->type, false));
        p->props.copy_listed(d->props);
        p->props.set("OfxPropType", "OfxTypeParameterInstance");
        const std::size_t n = d->arity();
        p->value.assign(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const property* def = p->props.find("OfxParamPropDefault");
            if (def && def->kind == property::real && i < def->reals.size())
                p->value[i] = def->reals[i];
            else if (def && def->kind == property::integer && i < def->integers.size())
                p->value[i] = def->integers[i];
        }
        if (p->is_text())
            p->text = p->props.get_string("OfxParamPropDefault");
        parameters.push_back(std::move(p));
    }
}

int frame::pixel_bytes(const std::string& depth)
{
    if (depth == "OfxBitDepthByte")
        return 4;
    if (depth == "OfxBitDepthShort")
        return 8;
    if (depth == "OfxBitDepthFloat")
        return 16;
    return 0;
}

frame frame::make(const std::string& depth, ofx::rect_i bounds, std::int64_t padding, bool upside_down)
{
    frame f;
    f.depth = depth;
    f.bounds = bounds;
    const std::int64_t w = std::max<std::int64_t>(f.width(), 0);
    const std::int64_t h = std::max<std::int64_t>(f.height(), 0);
    const std::int64_t row = w * pixel_bytes(depth) + padding;
    f.storage.assign(static_cast<std::size_t>(row * h), 0);
    f.row_bytes = upside_down ? -row : row;
    f.data = f.storage.data() + (upside_down && h > 0 ? (h - 1) * row : 0);
    return f;
}

host_clip* host_effect::clip(const std::string& name)
{
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second.get();
}

} // namespace velora_host
