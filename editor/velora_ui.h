// The editor view of the velora component: the preview on the left; on the
// right the header with the toolbar above a scrolling column of five LUT
// rows, the master section and the skin-tone section. Every control that
// edits a parameter carries the parameter's id as its tag.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/framework/image.h"
#include "core/component/velora_view.h"
#include "editor/cfancyslider.h"
#include "editor/cklbutton.h"
#include "editor/ckltextedit.h"
#include "editor/cview.h"
#include "widgets/cframe.h"
#include "widgets/cscrollview.h"
#include "widgets/cswitch.h"

namespace kl1 {

class CKLPluginToolbar;
class CKLScrollView;
class CKLImagePreview;

class velora_ui : public cview_v1, public velora_view, public VSTGUI::CBaseObject {
public:
    static constexpr std::size_t rows = 5;

    explicit velora_ui(std::weak_ptr<icomponent_v1> component);
    ~velora_ui() override;

    void close() override;
    bool idle() override;
    void build_ui() override;
    void on_parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) override;
    virtual void update_preview(const image& frame);

    // What the component calls: a rendered preview frame, and a slot whose
    // file name changed after its state was restored.
    void update_preview(std::shared_ptr<image> result) override;
    void update_lut_name(int slot) override;

    void valueChanged(VSTGUI::CControl* control) override;

    std::shared_ptr<iparameter_v1> row_parameter(std::uint64_t row, const std::string& suffix);
    void toggle_solo(const std::shared_ptr<icomponent_v1>& component, int row, bool pressed);
    void cancel_solo(const std::shared_ptr<icomponent_v1>& component);
    void update_lut_name(const std::shared_ptr<icomponent_v1>& component, int row);

    // The editor's frame (null before build_ui and after close): what a
    // test drives. The controls inside are the frame's; tests find them as
    // the view does, by their tags.
    VSTGUI::CFrame* get_frame() const { return frame.get(); }

    bool load_requested = false;
    std::int32_t load_row = -1;
    bool lut_loaded = false;
    // Set when the view opens: its first idle turn tells the user when the
    // host's stored state could not be read.
    bool unread_state_notice = false;

protected:
    // The display scale the frame is zoomed by.
    virtual double ui_scale();

private:
    VSTGUI::SharedPointer<VSTGUI::CFrame> frame;
    // The controls, owned by the frame's containers.
    std::array<CKLButton*, rows> load_buttons{};
    std::array<CKLTextEdit*, rows> name_fields{};
    std::array<VSTGUI::CHorizontalSwitch*, rows> mix_switches{};
    std::array<CKLButton*, rows> enable_buttons{};
    std::array<CKLButton*, rows> solo_buttons{};
    std::array<CFancySlider*, rows> intensity_sliders{};
    CFancySlider* master_average_slider = nullptr;
    CFancySlider* master_all_slider = nullptr;
    CFancySlider* protect_slider = nullptr;
    CFancySlider* boost_slider = nullptr;
    CFancySlider* hue_slider = nullptr;
    CKLImagePreview* preview = nullptr;
    CKLScrollView* preview_scroll = nullptr;
    VSTGUI::CScrollView* rows_scroll = nullptr;
    // The toolbar in the header; the view removes it from its listeners
    // before the frame that owns it closes.
    CKLPluginToolbar* toolbar = nullptr;

    // build_ui's parts, in the order it makes them.
    struct build_kit;
    build_kit make_kit() const;
    void build_preview(const VSTGUI::CRect& area);
    void build_column(const VSTGUI::CRect& area);
    void build_row(const build_kit& kit, const std::shared_ptr<icomponent_v1>& component, std::size_t n,
                   std::uint32_t solo_id);
    void build_master(const build_kit& kit, const std::shared_ptr<icomponent_v1>& component);
    void build_skin_tones(const build_kit& kit, const std::shared_ptr<icomponent_v1>& component);
    void build_header(const build_kit& kit, const VSTGUI::CRect& area);
    CFancySlider* make_slider(const build_kit& kit, const VSTGUI::CRect& r,
                              const std::shared_ptr<iparameter_v1>& parameter, const std::string& tooltip);
    CKLButton* make_button(const VSTGUI::CRect& r, VSTGUI::int32 tag, std::int32_t style, VSTGUI::CBitmap* icon,
                           const std::string& tip);
    void load_lut_file(const std::shared_ptr<icomponent_v1>& component);
    void tell_unread_state(const std::shared_ptr<icomponent_v1>& component);
    void apply_parameter_change(const std::shared_ptr<iparameter_v1>& parameter, bool from_host);
    void show_saving_warning(const std::shared_ptr<icomponent_v1>& component);
    // Work that reached the view on another thread, done by the next idle turn.
    void run_pending();
    bool on_editor_thread() const;
    void forget_controls();

    std::int32_t language = 0;
    std::atomic<std::uint32_t> editor_thread{0};
    std::mutex pending_mutex;
    struct pending_change {
        std::shared_ptr<iparameter_v1> parameter;
        bool from_host;
    };
    std::vector<pending_change> pending_changes;
    std::vector<int> pending_names;
    std::shared_ptr<image> pending_preview;
};

} // namespace kl1
