// The editor over the document, modally on Photoshop's thread, and the
// user's language from the thread locale (Windows only).
#include <windows.h>

#include <exception>

#include "core/framework/log.h"
#include "editor/window.h"
#include "hosts/common/thread_language.h"
#include "hosts/ps/ps_host_interface.h"

namespace kl1::photoshop {

namespace {

// However the loop ends, the window leaves its modal state and the view is
// closed (which switches "Global Bypass" off).
class modal_run {
public:
    modal_run(std::shared_ptr<window> win, std::shared_ptr<iview_v1> view) : window_(std::move(win)), view_(std::move(view)) {}
    ~modal_run() { end_modal_editor(*window_, *view_); }
    modal_run(const modal_run&) = delete;
    modal_run& operator=(const modal_run&) = delete;

private:
    std::shared_ptr<window> window_;
    std::shared_ptr<iview_v1> view_;
};

} // namespace

bool PsOpenEditorModal(Globals* g)
{
    icomponent_v1* component = GetComponent();
    auto* host = component != nullptr ? dynamic_cast<ps_host_interface*>(component->get_host().get()) : nullptr;
    if (host == nullptr) {
        set_result(ps::nilHandleErr);
        return false;
    }
    const std::string title = component->get_vendor() + " - " + component->get_name();
    const std::shared_ptr<iview_v1> view = component->create_view();
    void* parent = nullptr;
    host->get_parent_window(&parent);
    if (!view) {
        log("No editor view.");
        set_result(ps::nilHandleErr);
        return false;
    }
    auto& registration = window::window_class("kl_icon");
    const std::shared_ptr<window> win = window::create(registration, view->get_size(), title, static_cast<HWND>(parent));
    if (!win || win->handle == nullptr) {
        log("No editor window.");
        set_result(ps::nilHandleErr);
        return false;
    }

    modal_run run(win, view);
    view->open(win);
    win->begin_modal();
    log("GUI window: begin modal.");

    if (!host->read_source(g, true)) {
        if (result_code() == 0)
            set_result(ps::errPlugInHostInsufficient);
        return false;
    }
    host->request_redraw();
    host->render(g, true);
    while (view->is_open()) {
        view->idle();
        host->render(g, true);
        // Between turns the thread sleeps until a message comes or 10 ms
        // pass, instead of spinning a processor core.
        if (view->is_open() && host->render_requests <= 0)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    log("GUI window: closed.");
    set_result(0);
    return true;
}

std::int32_t thread_language() { return kl1::thread_language(language_english); }

} // namespace kl1::photoshop
