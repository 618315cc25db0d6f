#include "hosts/ofx/ofx_suites.h"

namespace kl1::openfx {

ofx::host_record* ofx_host = nullptr;
host_suites suites;
std::uint32_t host_process_id = 0;

namespace {

template <typename Suite>
const Suite* fetch(const char* name)
{
    if (ofx_host == nullptr || ofx_host->fetch_suite == nullptr)
        return nullptr;
    return static_cast<const Suite*>(ofx_host->fetch_suite(ofx_host->host, name, 1));
}

} // namespace

ofx::status fetch_suites()
{
    suites.image_effect = fetch<ofx::image_effect_suite_v1>(ofx::image_effect_suite_name);
    suites.property = fetch<ofx::property_suite_v1>(ofx::property_suite_name);
    suites.parameter = fetch<ofx::parameter_suite_v1>(ofx::parameter_suite_name);
    suites.memory = fetch<ofx::memory_suite_v1>(ofx::memory_suite_name);
    suites.multi_thread = fetch<ofx::multi_thread_suite_v1>(ofx::multi_thread_suite_name);
    suites.message = fetch<ofx::message_suite_v1>(ofx::message_suite_name);
    suites.interact = fetch<ofx::interact_suite_v1>(ofx::interact_suite_name);
    if (suites.image_effect == nullptr || suites.property == nullptr || suites.parameter == nullptr)
        return ofx::stat_err_missing_host_feature;
    return ofx::stat_ok;
}

} // namespace kl1::openfx
