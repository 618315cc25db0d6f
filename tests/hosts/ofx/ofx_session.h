// A plug-in file loaded into the stand-in host, described and ready to make
// instances; and small helpers the OpenFX tests share.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/velora-host/host_objects.h"
#include "tools/host-common/plugin_log.h"
#include "tools/velora-host/stand_in_host.h"

namespace velora_test {

class ofx_session {
public:
    explicit ofx_session(const char* bundle, std::set<std::string> withheld = {});

    // Load, describe and describe-in-context; false when any was not OK.
    bool start();
    // A created instance (status OK); `prepare` runs on it before the create
    // action, as a host sets up the values it restores.
    std::unique_ptr<velora_host::host_effect> create(const std::function<void(velora_host::host_effect&)>& prepare = {});

    stand_in::plugin_log_tap log;
    velora_host::stand_in_host host;
};

velora_host::host_parameter_object& param(velora_host::host_effect& effect, const std::string& name);

// The whole frame as render window.
ofx::rect_i window_of(const velora_host::frame& f);

// The tokens of the "New component token is N" log lines, in order.
std::vector<std::string> logged_tokens(const stand_in::plugin_log_tap& log);

std::string base64(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> unbase64(const std::string& text);

} // namespace velora_test
