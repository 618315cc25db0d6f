// The base of a component's editor view: sizes the editor for the host's
// monitor, owns the editor window while it is open, pumps its messages on
// the window's own thread, passes parameter changes on to its listeners (the
// toolbar) and makes every control edit one undo step of the component.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/framework/icomponent.h"
#include "core/framework/iview.h"
#include "widgets/icontrollistener.h"

namespace kl1 {

struct window;

// The preferred client size of the editor on a monitor of the given pixel
// size: nine tenths of the width (at least 1024) and a height that keeps the
// layout's proportions within nine tenths of the monitor's height (528 for
// narrow editors).
view_size editor_size_for_monitor(std::int32_t monitor_width, std::int32_t monitor_height);

class cview_v1 : public iview_v1, public VSTGUI::IControlListener {
public:
    explicit cview_v1(std::weak_ptr<icomponent_v1> component);
    ~cview_v1() override;

    cview_v1(const cview_v1&) = delete;
    cview_v1& operator=(const cview_v1&) = delete;

    bool query_interface(const std::string& name, void** out) override;
    view_size get_size() override;
    // Refused (false, with a log line) when the view is open already or the
    // window has no frame parent.
    bool open(std::shared_ptr<kl1::window> win) override;
    void close() override;
    bool is_open() override;
    bool is_editing() override;
    // Only on the window's creating thread; false elsewhere and without a window.
    bool idle() override;
    void build_ui() override;
    void on_parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) override;

    // Calls on_parameter_changed for every parameter of the component.
    virtual void refresh_parameters(bool from_host);
    // Listeners are not owned; one that is added twice is told once.
    virtual void add_parameter_listener(iparameter_change_listener_v1* listener);
    virtual void remove_parameter_listener(iparameter_change_listener_v1* listener);

    void valueChanged(VSTGUI::CControl* control) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;

protected:
    // Records an undo step when the control edits a parameter.
    void record_edit(VSTGUI::CControl* control, bool advance);

    std::weak_ptr<icomponent_v1> component;
    std::shared_ptr<kl1::window> window;
    std::set<iparameter_change_listener_v1*> listeners;
    bool editing = false;
};

} // namespace kl1
