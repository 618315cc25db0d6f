// The root of a view tree, shown in a child window of the host's window.
// Events of that window become view events; invalidated areas are collected
// and drawn at the next idle step (or when the system asks for a paint).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "widgets/cgenericoptionmenu.h"
#include "widgets/cviewcontainer.h"
#include "widgets/ikeyboardhook.h"

namespace VSTGUI {

class VSTGUIEditorInterface;

enum class PlatformType { kHWND, kDefaultNative = kHWND };

// Settings of the frame's window system part.
class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;
    // The editor's menus always use the generic popup; this picks its theme
    // (use false brings back the default one).
    virtual void setupGenericOptionMenu(bool use, GenericOptionMenuTheme* theme = nullptr) = 0;
    virtual const GenericOptionMenuTheme& getGenericOptionMenuTheme() const = 0;
};

class CFrame : public CViewContainer {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Makes the frame's window as a child of parent (an HWND).
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative);
    // Removes every view, destroys the window and gives up the creator's
    // reference (the frame is deleted when nobody else holds it).
    void close();
    bool isOpen() const { return window_ != nullptr; }
    void* getSystemWindow() const { return window_; }
    IPlatformFrame* getPlatformFrame() const { return platform_.get(); }

    // Draws what was invalidated since the last step.
    void idle();
    bool setZoom(double zoom);
    double getZoom() const { return zoom_; }
    void enableTooltips(bool state, uint32 delayTimeInMs = 1000);
    bool tooltipsEnabled() const { return tooltips_; }
    uint32 getTooltipDelay() const { return tooltip_delay_; }

    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);

    void setFocusView(CView* view);
    CView* getFocusView() const { return focus_view_; }
    // A view that takes every mouse and key event while set (popups).
    bool setModalView(CView* view);
    CView* getModalView() const { return modal_view_.get(); }

    void invalidRect(const CRect& rect) override;
    void invalid() override { invalidRect(size_); }
    void setViewSize(const CRect& rect, bool invalid = true) override;
    CRect getInvalidRegion() const { return invalid_; }

    // Draws everything inside updateRect (frame coordinates) into context.
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    // Event entry points of the window; where is in frame coordinates.
    CMouseEventResult dispatchMouseDown(CPoint where, const CButtonState& buttons);
    CMouseEventResult dispatchMouseUp(CPoint where, const CButtonState& buttons);
    CMouseEventResult dispatchMouseMoved(CPoint where, const CButtonState& buttons);
    void dispatchMouseCancel();
    void dispatchMouseExited();
    bool dispatchWheel(CPoint where, CMouseWheelAxis axis, float distance, const CButtonState& buttons);
    int32 dispatchKeyDown(VstKeyCode code);
    int32 dispatchKeyUp(VstKeyCode code);

    // Forgets pointers to a view that leaves the tree.
    void onViewRemoved(CView* view);
    CView* getHoverView() const { return hover_view_; }

    CView* newCopy() const override { return nullptr; }

    // Messages of the frame's window (called by its window procedure).
    std::intptr_t onWindowMessage(void* hwnd, unsigned message, std::uintptr_t wp, std::intptr_t lp);

    struct platform;

private:
    void paint_now();
    void update_hover(const CPoint& where, const CButtonState& buttons);
    // onWindowMessage's handlers.
    void mouse_pressed(void* window, unsigned message, std::uintptr_t wp, std::intptr_t lp);
    void mouse_released(void* window, unsigned message, std::uintptr_t wp, std::intptr_t lp);
    void mouse_moved(void* window, std::uintptr_t wp, std::intptr_t lp);
    void wheel_turned(void* window, unsigned message, std::uintptr_t wp, std::intptr_t lp);
    bool timer_fired(void* window, std::uintptr_t timer);
    void window_destroyed(void* window);
    CPoint client_point(std::intptr_t lp) const;

    std::unique_ptr<platform> window_state_;
    std::unique_ptr<IPlatformFrame> platform_;
    void* window_ = nullptr;
    double zoom_ = 1;
    bool tooltips_ = false;
    uint32 tooltip_delay_ = 1000;
    CRect invalid_;
    std::vector<IKeyboardHook*> hooks_;
    CView* focus_view_ = nullptr;
    CView* hover_view_ = nullptr;
    SharedPointer<CView> modal_view_;
    bool mouse_down_ = false;
};

} // namespace VSTGUI
