// The filter's settings in actions and scripts: each visible parameter under
// its key, and the whole state block as hexadecimal text under 'KlSt'.
#pragma once

#include <cstdint>
#include <vector>

#include "core/framework/icomponent.h"
#include "hosts/ps/ps_globals.h"
#include "hosts/ps/ps_host_calls.h"

namespace kl1::photoshop {

// The state block as a handle of 2n + 1 bytes (digits and a NUL); null for
// an empty block or when the host gives no handle.
ps::Handle StateToHexText(const handle_procs& procs, const state_bytes& bytes);
// The block a text handle holds, with or without the terminating NUL.
// False for a text that is empty, of odd length, holds anything but
// hexadecimal digits, or is larger than any state.
bool HexTextToState(const handle_procs& procs, ps::Handle text, state_bytes& out);

// The same through the current call's filter record.
ps::Handle StateToHexText(const state_bytes& bytes);
bool HexTextToState(ps::Handle text, state_bytes& out);

// Whether a record offers the descriptor procedures in full: a version the
// adapter knows and every read and write procedure present.
bool descriptor_parameters_complete(const ps::PIDescriptorParameters* parameters);

// The scripting values of `parameters` into the component, in the host's
// key order; show_editor (when given) follows the play mode afterwards.
// 0, or the first error of the reading (a host error, or -30901 for a value
// the filter cannot take: a text that does not decode, a block the
// component refuses, an unknown enumeration value, a float that is not a
// number).
ps::int32 read_script_params(icomponent_v1& component, ps::PIDescriptorParameters* parameters,
                             const handle_procs& procs, ps::uint8* show_editor);
// The component's visible parameters and its state as the new scripting
// descriptor. Nothing is written when the procedures are not complete.
ps::int32 write_script_params(icomponent_v1& component, ps::PIDescriptorParameters* parameters,
                              const handle_procs& procs);

// The filter's named operations on the current call's globals.
ps::int32 ReadScriptParams(Globals* g);
ps::int32 WriteScriptParams(Globals* g);

// The parameters handle's show-editor byte, through the handle procedures;
// false when there is no such byte.
bool read_show_editor(const handle_procs& procs, ps::Handle parameters, ps::uint8& value);
bool write_show_editor(const handle_procs& procs, ps::Handle parameters, ps::uint8 value);

} // namespace kl1::photoshop
