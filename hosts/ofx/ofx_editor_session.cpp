#include "hosts/ofx/ofx_editor_session.h"

#include <windows.h>

#include <exception>

#include "core/framework/log.h"
#include "editor/window.h"
#include "hosts/ofx/ofx_render.h"
#include "hosts/ofx/ofx_wrappers.h"

namespace kl1::openfx {

namespace {

// The end of a modal run, however the loop ends: the worker is joined (and
// its queued pictures dropped) before the view closes, so the view never
// receives a picture after it closed.
class modal_run {
public:
    modal_run(editor_state& state, std::shared_ptr<window> win, std::shared_ptr<iview_v1> view)
        : worker_(state), window_(std::move(win)), view_(std::move(view))
    {
    }
    ~modal_run()
    {
        worker_.stop();
        end_modal_editor(*window_, *view_);
    }
    modal_run(const modal_run&) = delete;
    modal_run& operator=(const modal_run&) = delete;

private:
    preview_worker worker_;
    std::shared_ptr<window> window_;
    std::shared_ptr<iview_v1> view_;
};

} // namespace

void RunEditorModal(const source_description& source, const std::shared_ptr<icomponent_v1>& component,
                    const std::shared_ptr<ihost_v1>& host)
{
    const std::string title = component->get_vendor() + " - " + component->get_name();

    void* parent = nullptr;
    if (!host->get_parent_window(&parent) || parent == nullptr) {
        log("No parent window handle.");
        return;
    }
    const std::shared_ptr<iview_v1> view = component->create_view();
    if (!view) {
        log("No view window handle.");
        return;
    }
    const view_size size = view->get_size();
    log("Obtained size: {0}, {1}", size.width, size.height);

    auto& registration = window::window_class("kl_icon");
    const std::shared_ptr<window> win = window::create(registration, size, title, static_cast<HWND>(parent));
    if (!win || win->handle == nullptr) {
        log("No window created.");
        return;
    }

    editor_state state(source, host, component);
    modal_run run(state, win, view);

    log("GUI window: before open.");
    view->open(win);
    log("GUI window: open.");
    win->begin_modal();
    log("GUI window: begin modal.");

    for (bool first = true; view->is_open(); first = false) {
        WakePreviewWorker(state, first, view->is_editing());
        RunQueuedUiCallback(state.ui_callbacks, state.display_mutex);
        view->idle();
    }
}

void OpenEditorModal(ofx::property_set_handle source_image, const std::shared_ptr<icomponent_v1>& component)
{
    if (!component)
        return;
    const std::shared_ptr<ihost_v1> host = component->get_host();
    if (!host)
        return;

    const std::optional<source_description> source =
        host_answer([&] { return preview_source_of(describe_image(source_image)); }).value_or(std::nullopt);
    if (!source) {
        log("Unsupported source image type!");
        return;
    }
    RunEditorModal(*source, component, host);
}

} // namespace kl1::openfx
