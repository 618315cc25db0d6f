// The suites the stand-in host offers, and its host record.
#pragma once

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "sdk/ofx/ofx_core.h"
#include "tools/velora-host/host_objects.h"

namespace velora_host {

// The host record handed to SetHost. Suites named in `withheld` are not
// offered (fetching them gives null), to show what a poorer host gets.
class suite_provider {
public:
    suite_provider();
    ~suite_provider();
    suite_provider(const suite_provider&) = delete;
    suite_provider& operator=(const suite_provider&) = delete;
    ofx::host_record* record() { return &record_; }
    std::set<std::string> withheld;
    // Property names the host refuses to the plug-in wherever they are set
    // or read, as a host whose reference lacks them would (kOfxStatErrUnknown).
    std::set<std::string> refused_properties;
    property_store host_properties;

private:
    static const void* fetch(ofx::property_set_handle host, const char* name, int version);
    ofx::host_record record_;
};

// The multi-thread suite, for every host of the process: the processors it
// reports (0: the machine's), whether it refuses to start threads, and how
// many threads it has started.
struct thread_suite_settings {
    std::atomic<unsigned> cpus{0};
    std::atomic<bool> refuse{false};
    std::atomic<unsigned> threads_run{0};
};
thread_suite_settings& thread_suite();

// Every property name the plug-in used on an object whose reference does not
// list it ("set OfxParamPropEvaluateOnChange on the OfxParamTypePushButton
// descriptor"), over all hosts of the process, in order.
std::vector<std::string> unlisted_property_uses();
void clear_unlisted_property_uses();

// Images handed out by clip_get_image and not yet released, over all effects.
int live_image_count();

} // namespace velora_host
