// The preview's scroll view: it zooms its only view (the content) with the
// mouse wheel and Ctrl + '+', '-', '0', and pans it with the left button.
// The content tells it its natural size through CKLScrollViewContentView;
// zooming resizes the content, which makes the scroll range follow.
#pragma once

#include "widgets/cframe.h"
#include "widgets/cscrollview.h"
#include "widgets/ikeyboardhook.h"

namespace kl1 {

class CKLScrollViewContentView {
public:
    // (0, 0, natural width, natural height); empty while there is nothing
    // to show.
    virtual VSTGUI::CRect getContentSize() const = 0;
    // Whether frames go through the host's display colour transform.
    virtual void setDisplayTransform(bool on) = 0;

    // The scale that fits a w × h picture into a bw × bh box keeping its
    // aspect; 0 for a picture without size.
    static double fitScale(double w, double h, double bw, double bh);

protected:
    ~CKLScrollViewContentView() = default;
};

class CKLScrollView : public VSTGUI::CScrollView, public VSTGUI::IKeyboardHook {
public:
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 10.0;
    // Share of the box a fitted picture fills.
    static constexpr double kFitShare = 0.91;

    CKLScrollView(const VSTGUI::CRect& size, const VSTGUI::CRect& containerSize, VSTGUI::int32 style,
                  VSTGUI::CCoord scrollbarWidth = 16, VSTGUI::CBitmap* background = nullptr);
    CKLScrollView(const CKLScrollView& other);

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using VSTGUI::CScrollView::onWheel;
    bool attached(VSTGUI::CView* parent) override;
    bool removed(VSTGUI::CView* parent) override;
    // The frame's keyboard hook while attached: sees the editor's keys first.
    VSTGUI::int32 onKeyDown(const VSTGUI::VstKeyCode& code, VSTGUI::CFrame* frame) override;
    VSTGUI::int32 onKeyUp(const VSTGUI::VstKeyCode& code, VSTGUI::CFrame* frame) override;
    using VSTGUI::CScrollView::onKeyDown;
    using VSTGUI::CScrollView::onKeyUp;
    VSTGUI::CView* newCopy() const override { return new CKLScrollView(*this); }

    // Re-lays the content for the current zoom: centred in the visible part
    // where it is smaller, else scrolled to where it was before (the anchor).
    // The point is not used.
    virtual void applyZoom(const VSTGUI::CPoint& where);

    // Content scale; 0 until the first picture set it.
    double getZoom() const { return zoom; }
    // Only stores the zoom; applyZoom shows it.
    void setZoom(double value) { zoom = value; }
    // Fits the content into the scroll view at kFitShare; false (nothing
    // changed) while the content has no size.
    bool fitZoom();

protected:
    double zoom = 0;
    float anchor_x = 0.5f;
    float anchor_y = 0.5f;
    float drag_start_h = 0;
    float drag_start_v = 0;
    VSTGUI::CPoint drag_start;
    // The left-button drag began on the content (not on a scrollbar).
    bool panning = false;

private:
    CKLScrollViewContentView* contentView() const;
    // Scrolls one scrollbar to value and the content with it.
    void scrollTo(VSTGUI::CScrollbar* bar, float value);
};

} // namespace kl1
