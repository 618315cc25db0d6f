// The Photoshop file's process-wide values: the globals record kept in the
// host's data cell, the host's basic suite of the current call, the host
// version, the module handle, and the file's one component.
#pragma once

#include <memory>

#include "core/framework/icomponent.h"
#include "core/framework/id.h"
#include "sdk/ps/ps_filter.h"

namespace kl1::photoshop {

// Lives from the first selector other than About to the end of the process
// (malloc'd, never freed); its address is kept in the host's data cell.
struct Globals {
    ps::int16* result;                 // null once the call returned
    ps::FilterRecord* filter_record;   // null once the call returned
    ps::ReadImageDocumentDesc* document_info;
    const ps::PSChannelPortsSuite1* channel_ports;
    const ps::PSBufferSuite2* buffer;
};

// The filter's identifier: the registry key of its state and the scope of
// its terminology.
inline constexpr const char* filter_identifier = "3F8A2C71-5D4E-4B9A-9C1F-7E2D6A0B5C84";
// The registry entry's one key, raw data.
inline constexpr ps::uint32 registry_state_key = 0x70736331;   // 'psc1'

// The basic suite of the current call (the About record's or the filter
// record's).
extern const ps::SPBasicSuite* sp_basic;
// The globals of the current call; null before the first selector other
// than About.
extern Globals* globals;
// {1, 0, 0, 0} until Start reads the host's version.
extern version_info host_version;
// The file's own module handle as its DLL entry recorded it; Prepare hands
// it to the editor (set_module_handle).
extern void* file_module;

extern const id ps_host_interface_id;

// The file's one component, made when the file is loaded; the host object
// is attached at the first selector that needs the component.
struct component_holder_type {
    component_holder_type();
    ~component_holder_type();
    std::shared_ptr<icomponent_v1> component;
    bool host_attached = false;
};
extern component_holder_type component_holder;

// The component, with its Photoshop host object attached on first use.
icomponent_v1* GetComponent();

// Writes code to the current call's result cell, when there is one.
void set_result(ps::int16 code);
// The current call's result cell; 0 without one.
ps::int16 result_code();

} // namespace kl1::photoshop
