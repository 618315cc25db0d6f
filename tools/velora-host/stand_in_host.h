// The stand-in OpenFX host: loads a plug-in file, offers it the suites and
// drives it through its actions as an OpenFX host would.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/host-common/host_error.h"
#include "tools/velora-host/host_objects.h"
#include "tools/velora-host/host_suites.h"

namespace velora_host {

using stand_in::exit_bad_input;
using stand_in::exit_plugin_failed;
using stand_in::exit_usage;
using stand_in::host_error;
using stand_in::path_of;
using stand_in::utf8_of;

// "OK", "Failed", ... for a status number.
std::string status_name(ofx::status s);

// The plug-in file inside a bundle folder ("X.ofx.bundle/Contents/Win64/X.ofx"),
// or the given path when it names a file.
std::filesystem::path plugin_file_of(const std::filesystem::path& bundle_or_file);

class stand_in_host {
public:
    explicit stand_in_host(const std::filesystem::path& bundle_or_file);
    // A plug-in linked into this program, through its two entry functions
    // (tests that reach into the plug-in's objects while it runs).
    stand_in_host(ofx::get_number_of_plugins_fn* count, ofx::get_plugin_fn* get);
    ~stand_in_host();
    stand_in_host(const stand_in_host&) = delete;
    stand_in_host& operator=(const stand_in_host&) = delete;

    int plugin_count() const;
    ofx::plugin_record* plugin(int nth) const;

    // One action; statuses are returned as they come.
    ofx::status call(const char* action, const void* handle, property_store* in_args = nullptr,
                     property_store* out_args = nullptr);

    // The steps of a session: each returns the plug-in's status.
    ofx::status load();
    ofx::status describe();              // describe, then describe-in-context for the filter context
    std::unique_ptr<host_effect> new_instance() const;   // from the context descriptor, not created yet
    ofx::status create(host_effect& instance);
    ofx::status render(host_effect& instance, frame* source, frame* output, ofx::rect_i window, double time = 0.0);
    // The parameter changed for the reason given (the user's edit unless
    // told otherwise), in its begin/end bracket.
    ofx::status changed(host_effect& instance, const std::string& parameter, double time = 0.0,
                        const char* reason = ofx::change_user_edited);
    ofx::status destroy(host_effect& instance);
    ofx::status unload();

    suite_provider suites;
    host_effect descriptor;
    host_effect context;

private:
    void attach(const std::string& what);
    static property_store changed_arguments(const std::string& parameter, double time, const char* reason);
    void echo_plugin_edits(host_effect& instance, const std::vector<std::size_t>& before, double time);

    void* module_ = nullptr;
    ofx::get_number_of_plugins_fn* count_ = nullptr;
    ofx::get_plugin_fn* get_ = nullptr;
    ofx::plugin_record* plugin_ = nullptr;
    bool loaded_ = false;
};

// Throws host_error(exit_plugin_failed) unless s is OK (or, where
// `default_ok`, the reply-default status).
void expect_ok(ofx::status s, const std::string& what, bool default_ok = false);

} // namespace velora_host
