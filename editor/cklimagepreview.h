// The editor's preview picture: keeps its own copy of the latest rendered
// frame, turns it into an 8-bit bitmap on the next idle turn (through the
// host's display colour transform when the host has one) and draws it
// centred and fitted into its rectangle. Inside a CKLScrollView the first
// frame sets the zoom; zooming resizes this view.
#pragma once

#include <memory>

#include "core/framework/icomponent.h"
#include "core/framework/image.h"
#include "editor/cklscrollview.h"
#include "widgets/cview.h"

namespace kl1 {

class CKLImagePreview : public VSTGUI::CView, public CKLScrollViewContentView {
public:
    CKLImagePreview(const VSTGUI::CRect& size, std::weak_ptr<icomponent_v1> component);
    CKLImagePreview(const CKLImagePreview& other);

    void draw(VSTGUI::CDrawContext* context) override;
    // Keeps the bitmap filling the new rectangle.
    void setViewSize(const VSTGUI::CRect& rect, bool invalid = true) override;

    // Copies the frame (it is only read during the call) and marks it for
    // the next updateBitmap. Frames of pixel types other than 0 to 3 and
    // frames without readable pixels are refused with a log line.
    virtual void setImage(const kl1::image& frame);
    // Turns a pending frame into the shown bitmap; the editor's idle step.
    virtual void updateBitmap();

    VSTGUI::CRect getContentSize() const override;
    void setDisplayTransform(bool on) override;

    bool getDisplayTransform() const { return display_transform; }
    bool isFramePending() const { return frame_pending; }
    // The preview's own copy of the last frame (pixel type -1 before one).
    const kl1::image& getImage() const { return image; }

    VSTGUI::CView* newCopy() const override { return new CKLImagePreview(*this); }

protected:
    bool display_transform = true;
    bool frame_pending = false;
    kl1::image image;
    std::weak_ptr<icomponent_v1> component;
};

} // namespace kl1
