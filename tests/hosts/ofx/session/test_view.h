// An editor view for tests: it opens a real kl1::window with a child window
// of its own and takes its orders as window messages, so a test plays the
// user from another thread exactly as the modal loop would meet one: the
// messages arrive while the loop's idle step pumps. It records the preview
// pictures the component hands it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/framework/icomponent.h"
#include "core/component/velora_view.h"

namespace velora_test {

// Messages to the view's child window (class test_view_class).
enum : UINT {
    // wParam: a parameter id; lParam: the value's float bits. Set as the
    // plug-in's own change (an integral value is truncated, a boolean is
    // the value != 0).
    view_set_parameter = WM_APP + 1,
    view_begin_edit,
    view_end_edit,
    // Answer the number of previews received, and the size of the last one
    // as (width << 32) | height.
    view_preview_count,
    view_preview_size,
    // The next idle step throws std::runtime_error("the view broke").
    view_break,
};

inline constexpr const char* test_view_class = "velora_test_view";

class test_view : public kl1::iview_v1, public kl1::velora_view {
public:
    explicit test_view(std::weak_ptr<kl1::icomponent_v1> component, kl1::view_size size = {480, 270});
    ~test_view() override;

    bool query_interface(const std::string& name, void** out) override;
    kl1::view_size get_size() override { return size_; }
    bool open(std::shared_ptr<kl1::window> win) override;
    void close() override;
    bool is_open() override;
    bool is_editing() override { return editing_; }
    bool idle() override;
    void build_ui() override;
    void on_parameter_changed(std::shared_ptr<kl1::iparameter_v1>, bool) override { ++changes; }

    void update_preview(std::shared_ptr<kl1::image> result) override;
    void update_lut_name(int) override {}

    // Run at every idle step on the editor's thread, before the messages,
    // and when the view is closed.
    std::function<void(test_view&)> on_idle;
    std::function<void(test_view&)> on_close;

    // What happened, for the test to look at after the run (the counters
    // also while it runs).
    std::atomic<int> previews{0};
    std::atomic<int> previews_after_close{0};
    std::atomic<int> changes{0};
    std::atomic<bool> closed{false};
    std::vector<kl1::view_size> preview_sizes;      // editor thread
    kl1::image last_preview;                         // editor thread
    HWND child() const { return child_; }
    std::shared_ptr<kl1::window> window() const { return window_; }
    void set_editing(bool on) { editing_ = on; }

private:
    static LRESULT CALLBACK child_procedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    std::weak_ptr<kl1::icomponent_v1> component_;
    kl1::view_size size_;
    std::shared_ptr<kl1::window> window_;
    HWND child_ = nullptr;
    bool editing_ = false;
    bool broken_ = false;
    std::atomic<std::int64_t> last_size_{0};
};

} // namespace velora_test
