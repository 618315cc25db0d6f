#include "hosts/ae/ae_suites.h"

#include <cstring>

#include "core/framework/log.h"

namespace kl1::aex {

suite_cache::suite_cache(const SPBasicSuite* basic) : basic_(basic)
{
    if (basic_ == nullptr || basic_->AcquireSuite == nullptr || basic_->ReleaseSuite == nullptr)
        throw suite_error("the host handed no basic suite");
}

suite_cache::~suite_cache()
{
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
        basic_->ReleaseSuite(it->name, it->version);
}

const void* suite_cache::acquire(const char* name, std::int32_t version)
{
    for (const held& h : held_)
        if (h.version == version && std::strcmp(h.name, name) == 0)
            return h.suite;
    const void* suite = nullptr;
    if (basic_->AcquireSuite(name, version, &suite) != kSPNoError || suite == nullptr) {
        log("Missing suite: {0} version {1}", name, version);
        throw suite_error(std::string("the host does not supply ") + name);
    }
    held_.push_back({name, version, suite});
    return suite;
}

void put_message(PF_OutData* out_data, const std::string& text, bool as_error)
{
    if (out_data == nullptr)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), PF_MAX_EFFECT_MSG_LEN);
    std::memcpy(out_data->return_msg, text.data(), n);
    out_data->return_msg[n] = '\0';
    if (as_error)
        out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

reported_suite::reported_suite(const PF_InData* in_data, PF_OutData* out_data, const char* name,
                               std::int32_t version, const char* acquire_failure, const char* release_failure)
    : basic_(in_data != nullptr ? in_data->pica_basicP : nullptr), out_data_(out_data), name_(name),
      version_(version), release_failure_(release_failure)
{
    if (basic_ == nullptr || basic_->AcquireSuite == nullptr
        || basic_->AcquireSuite(name_, version_, &suite_) != kSPNoError || suite_ == nullptr) {
        suite_ = nullptr;
        put_message(out_data_, acquire_failure, true);
    }
}

reported_suite::~reported_suite()
{
    if (suite_ == nullptr)
        return;
    if (basic_->ReleaseSuite == nullptr || basic_->ReleaseSuite(name_, version_) != kSPNoError)
        put_message(out_data_, release_failure_, true);
}

} // namespace kl1::aex
