// The stand-in Photoshop itself: the records and suites a filter gets, over
// a document, a descriptor registry and the scripting descriptors of its
// runs. One session at a time (the SDK's callbacks carry no context, so
// they reach the session through one process-wide pointer). Portable: the
// plug-in's entry point comes from the caller (a loaded file or a linked
// adapter).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/ps/ps_filter.h"
#include "tools/ps-host/descriptor.h"
#include "tools/ps-host/document.h"
#include "tools/ps-host/host_files.h"

namespace ps_host {

struct session_options {
    // What the property suite answers for Photoshop's version: 25.0.0.
    std::uint32_t host_version = 0x00190000;
    // Suites and records a test may withhold.
    bool offer_channel_ports = true;
    bool offer_buffer_suite = true;
    bool offer_property_suite = true;
    bool offer_color_space_suite = true;
    bool offer_descriptor_suites = true;
    bool offer_descriptor_parameters = true;
    // Whether a text keeps the NUL the plug-in put at its end when it is
    // handed back (Photoshop's texts are strings: by default the NUL goes).
    bool keep_text_nul = false;
    // The main window handed in the platform data (an HWND), or 0.
    std::intptr_t main_window = 0;
    // Buffers come filled with 0xA5, so that a filter that takes their bytes
    // for zeros shows it (off for timings).
    bool poison_buffers = true;
    // The most the buffer suite gives at once.
    std::uint64_t buffer_budget = std::uint64_t{16} << 30;
    // Told of every progress call.
    std::function<void(std::int32_t done, std::int32_t total)> on_progress;
    // The abort procedure answers yes once this many progress calls came
    // (-1: never).
    int abort_after_progress = -1;
};

struct run_request {
    // From the Filter menu: Parameters comes first and the dialog shows.
    bool from_menu = false;
    // The play mode handed with the scripting descriptor.
    std::int16_t play_info = ps::plugInDialogDontDisplay;
    // The scripting descriptor handed in: a replayed action, a script, or
    // the filter's last values.
    std::optional<descriptor> script;
};

struct run_result {
    std::int16_t result = 0;
    // The selector that failed, or -1.
    std::int16_t failed_selector = -1;
    std::vector<std::int16_t> selectors;
    // The scripting descriptor the filter left after Finish.
    std::optional<descriptor> recorded;
    std::vector<std::pair<std::int32_t, std::int32_t>> progress;
};

// A scaled read the filter asked for.
struct scaled_read {
    int plane;                 // 0 to 2 colour, 3 selection
    ps::VRect source;
    ps::VRect destination;
    int depth;
};

class session {
public:
    explicit session(ps::PluginMainProc entry, session_options options = {});
    ~session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // The About selector; returns the result cell, which the filter must
    // leave alone (it starts as about_untouched).
    static constexpr std::int16_t about_untouched = 0x5A5A;
    std::int16_t about();

    // One filter run over the document: [Parameters,] Prepare, Start, the
    // Continue calls the filter asks for, and Finish when all went well.
    run_result run(document& doc, const run_request& request);

    // A run by hand: begin sets the records up for a document, call sends
    // one selector and returns its result cell, end drops the records.
    void begin(document& doc, const run_request& request);
    std::int16_t call(std::int16_t selector);
    void end();

    session_options options;
    registry reg;

    // The records while a run is set up, for tests that damage them.
    ps::FilterRecord& record() { return record_; }
    ps::ReadImageDocumentDesc& document_info() { return document_info_; }
    ps::ReadChannelDesc* target_channels() { return target_; }
    ps::PIDescriptorParameters& descriptor_parameters() { return descriptor_parameters_; }

    // What the filter did, for tests.
    std::vector<scaled_read> scaled_reads;
    int full_reads = 0;
    int plane_writes = 0;
    int color_conversions = 0;
    // Calls with handles, buffers, descriptors or ports the session never
    // gave out (or already took back).
    int misuse = 0;
    int live_handles() const { return static_cast<int>(handles_.size()); }
    int live_buffers() const { return static_cast<int>(buffers_.size()); }
    int live_descriptors() const
    {
        return static_cast<int>(writers_.size() + readers_.size() + action_descriptors_.size());
    }
    // Suites acquired and not released, by name.
    std::map<std::string, int> suites_held;

    // Handles as the host makes them, for tests and the hosts' own use.
    ps::Handle make_handle(const std::string& bytes);
    std::string handle_bytes(ps::Handle h) const;
    void dispose_handle(ps::Handle h);

    struct handle_block;
    struct reader;
    struct port;
    struct callbacks;

private:
    friend struct callbacks;

    void fill_records(document& doc);

    ps::PluginMainProc entry_;
    // The filter's data cell lives as long as the filter is loaded in the
    // process, as in Photoshop: a later session of the same filter finds
    // what the filter kept there.
    std::intptr_t& data_cell_;
    ps::Handle parameters_ = nullptr;
    document* document_ = nullptr;

    ps::FilterRecord record_{};
    ps::ReadImageDocumentDesc document_info_{};
    ps::ReadChannelDesc target_[3]{};
    ps::ReadChannelDesc merged_[3]{};
    ps::ReadChannelDesc selection_{};
    ps::PIDescriptorParameters descriptor_parameters_{};
    ps::PlatformData platform_{};
    std::vector<std::pair<std::int32_t, std::int32_t>> progress_;

    std::unordered_map<ps::Handle, std::unique_ptr<handle_block>> handles_;
    std::unordered_map<void*, std::uint64_t> buffers_;
    // Disposed buffers kept for the next ones of their size, as Photoshop
    // serves buffers from memory it keeps (fresh pages from the system for
    // every buffer would cost more than the filter's work).
    std::multimap<std::uint64_t, void*> spare_buffers_;
    std::uint64_t spare_bytes_ = 0;
    std::unordered_map<void*, std::unique_ptr<descriptor>> writers_;
    std::unordered_map<void*, std::unique_ptr<reader>> readers_;
    std::unordered_map<void*, std::unique_ptr<descriptor>> action_descriptors_;
};

// Result codes by name, for messages: "-30901 (errPlugInPropertyUndefined)".
std::string result_name(int code);

} // namespace ps_host
