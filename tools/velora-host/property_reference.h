// The property sets of the OpenFX objects as the standard's property
// reference lists them: for each kind of object every property it has, with
// its type, its dimension and whether the plug-in may write it. The stand-in
// host's objects hold these and no others, so a plug-in that sets a property
// where the reference lists none hears kOfxStatErrUnknown here as it does in
// a strict host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/velora-host/host_objects.h"

namespace velora_host {

struct property_entry {
    std::string name;
    property::kind_t kind;
    int dimension;        // 0: any number of values
    bool plugin_writes;
};

class property_schema {
public:
    property_schema(std::string what, std::vector<property_entry> entries);
    // The kind of object, for messages ("effect descriptor").
    const std::string& what() const { return what_; }
    const property_entry* find(std::string_view name) const;
    const std::vector<property_entry>& entries() const { return entries_; }

private:
    std::string what_;
    std::vector<property_entry> entries_;
};

namespace reference {

const property_schema& host();
const property_schema& effect_descriptor();
const property_schema& effect_instance();
const property_schema& clip_descriptor();
const property_schema& clip_instance();
const property_schema& image();
const property_schema& parameter_set();
// A parameter of the type (one of the OfxParamType names); null for a type
// the reference does not know.
const property_schema* parameter(const std::string& type, bool descriptor);
// The arguments the host passes to an action; empty for an action that
// takes none.
const property_schema& action_arguments(const std::string& action);

} // namespace reference

} // namespace velora_host
