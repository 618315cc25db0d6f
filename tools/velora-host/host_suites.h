// The suites the stand-in host offers, and its host record.
#pragma once

#include <set>
#include <string>

#include "sdk/ofx/ofx_core.h"
#include "tools/velora-host/host_objects.h"

namespace velora_host {

// The host record handed to SetHost. Suites named in `withheld` are not
// offered (fetching them gives null), to show what a poorer host gets.
class suite_provider {
public:
    suite_provider();
    ofx::host_record* record() { return &record_; }
    std::set<std::string> withheld;
    property_store host_properties;

private:
    static const void* fetch(ofx::property_set_handle host, const char* name, int version);
    ofx::host_record record_;
};

// Images handed out by clip_get_image and not yet released, over all effects.
int live_image_count();

} // namespace velora_host
