// Drawing on a Direct2D render target in view units: colours, lines,
// rectangles, text (DirectWrite) and bitmaps, with a clip and an offset.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "widgets/cbitmap.h"
#include "widgets/ccolor.h"
#include "widgets/cfont.h"
#include "widgets/crect.h"

struct ID2D1RenderTarget;
struct ID2D1SolidColorBrush;

namespace VSTGUI {

enum CDrawModeFlags : uint32 { kAliasing = 0, kAntiAliasing = 1 };

class CDrawMode {
public:
    constexpr CDrawMode(uint32 mode = kAliasing) : mode_(mode) {}
    uint32 modeIgnoringIntegralMode() const { return mode_ & 0xff; }
    bool operator==(const CDrawMode& o) const { return mode_ == o.mode_; }

private:
    uint32 mode_;
};

enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

class CDrawContext : public CBaseObject {
public:
    // surface: the drawable area in units; scale: device pixels per unit.
    CDrawContext(ID2D1RenderTarget* target, std::uint64_t target_serial, const CRect& surface, double scale);
    ~CDrawContext() override;

    virtual void beginDraw();
    virtual void endDraw();

    void setLineWidth(CCoord width) { state_.line_width = width; }
    CCoord getLineWidth() const { return state_.line_width; }
    void setDrawMode(CDrawMode mode) { state_.draw_mode = mode; }
    CDrawMode getDrawMode() const { return state_.draw_mode; }
    void setFillColor(const CColor& c) { state_.fill = c; }
    CColor getFillColor() const { return state_.fill; }
    void setFrameColor(const CColor& c) { state_.frame = c; }
    CColor getFrameColor() const { return state_.frame; }
    void setFontColor(const CColor& c) { state_.font_color = c; }
    CColor getFontColor() const { return state_.font_color; }
    void setFont(const CFontDesc* font, CCoord size = 0, int32 style = -1);
    const CFontDesc* getFont() const { return &state_.font; }
    void setGlobalAlpha(float alpha) { state_.alpha = alpha; }
    float getGlobalAlpha() const { return state_.alpha; }

    // Clip rectangle in the current (offset) coordinates.
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();

    // Offset of the current coordinates from the surface's.
    void setOffset(const CPoint& offset);
    CPoint getOffset() const { return state_.offset; }

    void saveGlobalState();
    void restoreGlobalState();

    void drawLine(const CPoint& start, const CPoint& end);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    // Makes the area transparent (offscreen drawing).
    void clearRect(const CRect& rect);

    void drawString(const UTF8String& text, const CPoint& baseline, bool antialias = true);
    // Vertically centred in rect, aligned horizontally as asked, clipped to rect.
    void drawString(const UTF8String& text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    CCoord getStringWidth(const UTF8String& text);

    // Draws the part of the bitmap that starts at offset (units) into rect.
    void drawBitmap(CBitmap* bitmap, const CRect& rect, const CPoint& offset = CPoint(0, 0), float alpha = 1.f);
    // Fills dst with copies of the bitmap's src part.
    void fillRectWithBitmap(CBitmap* bitmap, const CRect& src, const CRect& dst, float alpha);

    double getScaleFactor() const { return scale_; }
    const CRect& getSurfaceRect() const { return surface_; }
    ID2D1RenderTarget* getRenderTarget() const { return target_; }

    // Moves the origin for the life of the object (containers draw their
    // children with it).
    class Translate {
    public:
        Translate(CDrawContext& context, const CPoint& by) : context_(context), old_(context.getOffset())
        {
            context_.setOffset(old_ + by);
        }
        ~Translate() { context_.setOffset(old_); }

    private:
        CDrawContext& context_;
        CPoint old_;
    };

protected:
    void setTarget(ID2D1RenderTarget* target, std::uint64_t serial);

private:
    struct state {
        CColor fill = kWhiteCColor;
        CColor frame = kBlackCColor;
        CColor font_color = kWhiteCColor;
        CCoord line_width = 1;
        CDrawMode draw_mode = kAliasing;
        CFontDesc font{"Arial", 12, 0};
        float alpha = 1.f;
        CPoint offset;
        CRect clip;   // in surface coordinates
    };
    void draw_text(const UTF8String& text, bool antialias,
                   const std::function<CPoint(double width, double height, double baseline)>& origin);
    void apply_transform();
    void apply_clip();
    void pop_clip();
    void apply_antialias();
    ID2D1SolidColorBrush* brush(const CColor& c);

    ID2D1RenderTarget* target_ = nullptr;
    std::uint64_t serial_ = 0;
    ID2D1SolidColorBrush* brush_ = nullptr;
    CRect surface_;
    double scale_ = 1;
    bool drawing_ = false;
    bool clip_pushed_ = false;
    state state_;
    std::vector<state> saved_;
};

} // namespace VSTGUI
