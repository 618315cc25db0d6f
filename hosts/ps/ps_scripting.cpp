#include "hosts/ps/ps_scripting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "core/framework/log.h"
#include "hosts/ps/ps_hex_text.h"
#include "hosts/ps/ps_keys.h"
#include "hosts/ps/ps_state.h"

namespace kl1::photoshop {

namespace {

constexpr ps::DescriptorClassID class_rgb_color = ps::four_cc("RGBC");
constexpr ps::DescriptorKeyID key_red = ps::four_cc("Rd  ");
constexpr ps::DescriptorKeyID key_green = ps::four_cc("Grn ");
constexpr ps::DescriptorKeyID key_blue = ps::four_cc("Bl  ");
// A host that reports keys without end is stopped here.
constexpr int max_keys = 4096;

bool is_hidden(iparameter_v1& p) { return (p.get_flags() & parameter_flag_hidden) != 0; }

bool is_scripted_type(std::int32_t type)
{
    return type == parameter_continuous || type == parameter_integral || type == parameter_boolean
           || type == parameter_color;
}

std::int64_t span_of(const parameter_value& v) { return std::int64_t{v.max_value.i} - v.min_value.i; }

// Closes a reader once; the destructor closes it on every other path. The
// host answers the close with errMissingParameter when keys of the key
// array never came: a script may give only some values, so that is no
// error.
class reader_scope {
public:
    reader_scope(const ps::ReadDescriptorProcs& procs, ps::PIReadDescriptor reader) : procs_(procs), reader_(reader) {}
    ~reader_scope() { close(); }
    reader_scope(const reader_scope&) = delete;
    reader_scope& operator=(const reader_scope&) = delete;
    ps::OSErr close()
    {
        if (reader_ == nullptr)
            return ps::noErr;
        const ps::OSErr e = procs_.closeReadDescriptorProc(reader_);
        reader_ = nullptr;
        return e == ps::errMissingParameter ? ps::noErr : e;
    }

private:
    const ps::ReadDescriptorProcs& procs_;
    ps::PIReadDescriptor reader_;
};

float clamp_to(double d, float lo, float hi)
{
    if (!(lo <= hi))
        return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    return static_cast<float>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
}

float channel_of(ps::int32 n) { return static_cast<float>(std::clamp<ps::int32>(n, 0, 255)) / 255.0f; }

ps::int32 truncated_255(float v)
{
    const float scaled = v * 255.0f;
    return scaled > 0.0f ? (scaled < 255.0f ? static_cast<ps::int32>(scaled) : 255) : 0;
}

// The red, green and blue integers of a colour object; 0 for each that is
// missing.
ps::int32 read_color_object(const ps::ReadDescriptorProcs& r, ps::Handle object, ps::int32 (&rgb)[3])
{
    if (object == nullptr)
        return ps::noErr;
    ps::DescriptorKeyID keys[] = {key_red, key_green, key_blue, 0};
    const ps::PIReadDescriptor sub = r.openReadDescriptorProc(object, keys);
    if (sub == nullptr)
        return ps::noErr;
    reader_scope scope(r, sub);
    ps::DescriptorKeyID key = 0;
    ps::DescriptorTypeID type = 0;
    ps::int32 flags = 0;
    for (int n = 0; n < max_keys && r.getKeyProc(sub, &key, &type, &flags); ++n) {
        const int lane = key == key_red ? 0 : key == key_green ? 1 : key == key_blue ? 2 : -1;
        if (lane < 0)
            continue;
        ps::int32 v = 0;
        if (const ps::OSErr e = r.getIntegerProc(sub, &v); e != ps::noErr)
            return e;
        rgb[lane] = v;
    }
    return scope.close();
}

// One scripted value into every parameter that has the key, read once by
// the type of the first of them.
ps::int32 read_parameter_value(const ps::ReadDescriptorProcs& r, ps::PIReadDescriptor reader,
                               const handle_procs& procs, const std::vector<std::shared_ptr<iparameter_v1>>& matches)
{
    const std::int32_t type = matches.front()->get_type();
    auto apply = [&](auto&& change) {
        for (const auto& p : matches) {
            if (p->get_type() != type)
                continue;
            parameter_value v = p->get_value();
            change(v);
            p->set_value(v, true);
        }
    };
    switch (type) {
    case parameter_continuous: {
        double d = 0.0;
        if (const ps::OSErr e = r.getFloatProc(reader, &d); e != ps::noErr)
            return e;
        if (!std::isfinite(d)) {
            log("The scripted value of {0} is not a number.", matches.front()->get_name());
            return ps::errPlugInPropertyUndefined;
        }
        apply([&](parameter_value& v) { v.value.f = clamp_to(d, v.min_value.f, v.max_value.f); });
        return ps::noErr;
    }
    case parameter_integral: {
        const parameter_value current = matches.front()->get_value();
        if (span_of(current) > enumeration_span) {
            ps::int32 n = 0;
            if (const ps::OSErr e = r.getIntegerProc(reader, &n); e != ps::noErr)
                return e;
            apply([&](parameter_value& v) { v.value.i = n; });
            return ps::noErr;
        }
        ps::DescriptorEnumID value = 0;
        if (const ps::OSErr e = r.getEnumeratedProc(reader, &value); e != ps::noErr)
            return e;
        const auto k = enumeration_index(value);
        if (!k) {
            log("The scripted value '{0}' of {1} is no value of its enumeration.", four_cc_text(value),
                matches.front()->get_name());
            return ps::errPlugInPropertyUndefined;
        }
        apply([&](parameter_value& v) {
            v.value.i = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t{v.min_value.i} + *k, v.min_value.i, v.max_value.i));
        });
        return ps::noErr;
    }
    case parameter_boolean: {
        ps::Boolean b = 0;
        if (const ps::OSErr e = r.getBooleanProc(reader, &b); e != ps::noErr)
            return e;
        apply([&](parameter_value& v) { v.value.b = b != 0 ? 1 : 0; });
        return ps::noErr;
    }
    case parameter_color: {
        ps::DescriptorTypeID class_id = 0;
        ps::Handle object = nullptr;
        const ps::OSErr e = r.getObjectProc(reader, &class_id, &object);
        owned_handle owned(procs, object);
        if (e != ps::noErr)
            return e;
        ps::int32 rgb[3] = {0, 0, 0};
        if (const ps::int32 c = read_color_object(r, object, rgb); c != ps::noErr)
            return c;
        apply([&](parameter_value& v) {
            v.value.color[1] = channel_of(rgb[0]);
            v.value.color[2] = channel_of(rgb[1]);
            v.value.color[3] = channel_of(rgb[2]);
        });
        return ps::noErr;
    }
    default: return ps::noErr;
    }
}

ps::int32 read_state_text(const ps::ReadDescriptorProcs& r, ps::PIReadDescriptor reader, const handle_procs& procs,
                          icomponent_v1& component)
{
    ps::Handle text = nullptr;
    const ps::OSErr e = r.getTextProc(reader, &text);
    owned_handle owned(procs, text);
    if (e != ps::noErr)
        return e;
    if (text == nullptr)
        return ps::noErr;
    state_bytes block;
    if (!HexTextToState(procs, text, block)) {
        log("The scripted state text does not decode.");
        return ps::errPlugInPropertyUndefined;
    }
    if (!apply_state(component, block)) {
        log("The scripted state is not a state of this plug-in.");
        return ps::errPlugInPropertyUndefined;
    }
    return ps::noErr;
}

} // namespace

ps::Handle StateToHexText(const handle_procs& procs, const state_bytes& bytes)
{
    if (bytes.empty() || bytes.size() > max_state_bytes)
        return nullptr;
    const std::string text = state_to_hex(bytes);
    const ps::Handle h = procs.make(static_cast<ps::int32>(text.size() + 1));
    if (h == nullptr)
        return nullptr;
    {
        locked_handle locked(procs, h);
        if (locked.data() == nullptr || procs.size(h) < static_cast<ps::int32>(text.size() + 1)) {
            procs.dispose(h);
            return nullptr;
        }
        std::memcpy(locked.data(), text.data(), text.size());
        locked.data()[text.size()] = '\0';
    }
    return h;
}

bool HexTextToState(const handle_procs& procs, ps::Handle text, state_bytes& out)
{
    const ps::int32 size = procs.size(text);
    if (size <= 0 || static_cast<std::size_t>(size) > 2 * max_state_bytes + 1)
        return false;
    locked_handle locked(procs, text);
    if (locked.data() == nullptr)
        return false;
    auto bytes = hex_to_state(locked.data(), static_cast<std::size_t>(size));
    if (!bytes)
        return false;
    out = std::move(*bytes);
    return true;
}

ps::Handle StateToHexText(const state_bytes& bytes)
{
    if (globals == nullptr || globals->filter_record == nullptr)
        return nullptr;
    return StateToHexText(handle_procs(globals->filter_record->handleProcs), bytes);
}

bool HexTextToState(ps::Handle text, state_bytes& out)
{
    if (globals == nullptr || globals->filter_record == nullptr)
        return false;
    return HexTextToState(handle_procs(globals->filter_record->handleProcs), text, out);
}

bool descriptor_parameters_complete(const ps::PIDescriptorParameters* p)
{
    if (p == nullptr || p->descriptorParametersVersion < ps::kCurrentDescriptorParametersVersion)
        return false;
    const ps::ReadDescriptorProcs* r = p->readDescriptorProcs;
    const ps::WriteDescriptorProcs* w = p->writeDescriptorProcs;
    if (r == nullptr || w == nullptr || r->readDescriptorProcsVersion < ps::kCurrentReadDescriptorProcsVersion
        || w->writeDescriptorProcsVersion < ps::kCurrentWriteDescriptorProcsVersion
        || r->numReadDescriptorProcs < ps::kCurrentReadDescriptorProcsCount
        || w->numWriteDescriptorProcs < ps::kCurrentWriteDescriptorProcsCount)
        return false;
    return r->openReadDescriptorProc && r->closeReadDescriptorProc && r->getKeyProc && r->getIntegerProc
           && r->getFloatProc && r->getBooleanProc && r->getTextProc && r->getEnumeratedProc && r->getObjectProc
           && w->openWriteDescriptorProc && w->closeWriteDescriptorProc && w->putIntegerProc && w->putFloatProc
           && w->putBooleanProc && w->putTextProc && w->putEnumeratedProc && w->putObjectProc;
}

ps::int32 read_script_params(icomponent_v1& component, ps::PIDescriptorParameters* parameters,
                             const handle_procs& procs, ps::uint8* show_editor)
{
    std::vector<ps::DescriptorKeyID> keys;
    for (std::int32_t i = 0; i < component.get_parameter_count(); ++i)
        if (const auto p = component.get_parameter(i); p && !is_hidden(*p) && is_scripted_type(p->get_type()))
            keys.push_back(ParameterKey(p->get_id()));
    keys.push_back(0);

    if (!descriptor_parameters_complete(parameters))
        return ps::noErr;
    const ps::ReadDescriptorProcs& r = *parameters->readDescriptorProcs;
    if (parameters->descriptor != nullptr) {
        const ps::PIReadDescriptor reader = r.openReadDescriptorProc(parameters->descriptor, keys.data());
        if (reader != nullptr) {
            reader_scope scope(r, reader);
            ps::DescriptorKeyID key = 0;
            ps::DescriptorTypeID type = 0;
            ps::int32 flags = 0;
            for (int n = 0; n < max_keys && r.getKeyProc(reader, &key, &type, &flags); ++n) {
                ps::int32 error = ps::noErr;
                if (key == state_key) {
                    error = read_state_text(r, reader, procs, component);
                } else {
                    std::vector<std::shared_ptr<iparameter_v1>> matches;
                    for (std::int32_t i = 0; i < component.get_parameter_count(); ++i)
                        if (auto p = component.get_parameter(i); p && ParameterKey(p->get_id()) == key)
                            matches.push_back(std::move(p));
                    if (!matches.empty())
                        error = read_parameter_value(r, reader, procs, matches);
                }
                if (error != ps::noErr) {
                    log("Reading the scripting values stopped at '{0}' with {1}.", four_cc_text(key), error);
                    return error;
                }
            }
            if (const ps::OSErr e = scope.close(); e != ps::noErr)
                return e;
            procs.dispose(parameters->descriptor);
            parameters->descriptor = nullptr;
        }
    }
    if (show_editor != nullptr)
        *show_editor = parameters->playInfo == ps::plugInDialogDisplay ? 1 : 0;
    return ps::noErr;
}

ps::int32 write_script_params(icomponent_v1& component, ps::PIDescriptorParameters* parameters,
                              const handle_procs& procs)
{
    if (!descriptor_parameters_complete(parameters))
        return ps::noErr;
    const ps::WriteDescriptorProcs& w = *parameters->writeDescriptorProcs;
    const ps::PIWriteDescriptor writer = w.openWriteDescriptorProc();
    if (writer == nullptr)
        return ps::noErr;

    for (std::int32_t i = 0; i < component.get_parameter_count(); ++i) {
        const auto p = component.get_parameter(i);
        if (!p || is_hidden(*p))
            continue;
        const ps::DescriptorKeyID key = ParameterKey(p->get_id());
        const parameter_value v = p->get_value();
        switch (p->get_type()) {
        case parameter_continuous: {
            const double d = v.value.f;
            w.putFloatProc(writer, key, &d);
            break;
        }
        case parameter_integral:
            if (span_of(v) > enumeration_span) {
                w.putIntegerProc(writer, key, v.value.i);
            } else {
                const auto k = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(std::int64_t{v.value.i} - v.min_value.i, 0, enumeration_span));
                w.putEnumeratedProc(writer, key, key, enumeration_value(k));
            }
            break;
        case parameter_boolean: w.putBooleanProc(writer, key, v.value.b != 0 ? 1 : 0); break;
        case parameter_color: {
            const ps::PIWriteDescriptor sub = w.openWriteDescriptorProc();
            if (sub == nullptr)
                break;
            w.putIntegerProc(sub, key_red, truncated_255(v.value.color[1]));
            w.putIntegerProc(sub, key_green, truncated_255(v.value.color[2]));
            const ps::OSErr blue = w.putIntegerProc(sub, key_blue, truncated_255(v.value.color[3]));
            ps::PIDescriptorHandle object = nullptr;
            const ps::OSErr closed = w.closeWriteDescriptorProc(sub, &object);
            owned_handle owned(procs, object);
            if (blue == ps::noErr && closed == ps::noErr && object != nullptr)
                w.putObjectProc(writer, key, class_rgb_color, object);
            break;
        }
        default: break;
        }
    }

    if (const ps::Handle text = StateToHexText(procs, component.get_state())) {
        owned_handle owned(procs, text);
        w.putTextProc(writer, state_key, text);
    }

    ps::PIDescriptorHandle written = nullptr;
    const ps::OSErr closed = w.closeWriteDescriptorProc(writer, &written);
    if (closed == ps::noErr && written != nullptr) {
        if (parameters->descriptor != nullptr && parameters->descriptor != written)
            procs.dispose(parameters->descriptor);
        parameters->descriptor = written;
        parameters->recordInfo = ps::plugInDialogOptional;
    } else {
        procs.dispose(written);
        log("The host did not take the scripting values ({0}).", closed);
    }
    return ps::noErr;
}

ps::int32 ReadScriptParams(Globals* g)
{
    icomponent_v1* component = GetComponent();
    if (component == nullptr)
        return ps::errPlugInPropertyUndefined;
    if (g == nullptr || g->filter_record == nullptr)
        return ps::noErr;
    ps::FilterRecord* record = g->filter_record;
    const handle_procs procs(record->handleProcs);
    ps::uint8 show = 0;
    const bool have_byte = read_show_editor(procs, record->parameters, show);
    const ps::int32 error = read_script_params(*component, record->descriptorParameters, procs, &show);
    if (have_byte)
        write_show_editor(procs, record->parameters, show);
    return error;
}

ps::int32 WriteScriptParams(Globals* g)
{
    icomponent_v1* component = GetComponent();
    if (component == nullptr)
        return ps::errPlugInPropertyUndefined;
    if (g == nullptr || g->filter_record == nullptr)
        return ps::noErr;
    return write_script_params(*component, g->filter_record->descriptorParameters,
                               handle_procs(g->filter_record->handleProcs));
}

bool read_show_editor(const handle_procs& procs, ps::Handle parameters, ps::uint8& value)
{
    if (parameters == nullptr || procs.size(parameters) < 1)
        return false;
    locked_handle locked(procs, parameters);
    if (locked.data() == nullptr)
        return false;
    value = static_cast<ps::uint8>(locked.data()[0]);
    return true;
}

bool write_show_editor(const handle_procs& procs, ps::Handle parameters, ps::uint8 value)
{
    if (parameters == nullptr || procs.size(parameters) < 1)
        return false;
    locked_handle locked(procs, parameters);
    if (locked.data() == nullptr)
        return false;
    locked.data()[0] = static_cast<char>(value);
    return true;
}

} // namespace kl1::photoshop
