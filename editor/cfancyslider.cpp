#include "editor/cfancyslider.h"

#include <algorithm>
#include <cmath>

#include "widgets/cdrawcontext.h"

namespace kl1 {

using namespace VSTGUI;

CFancySlider::CFancySlider(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t iMinPos,
                           std::int32_t iMaxPos, CBitmap* handle)
    : CSimpleSlider(size, listener, tag, iMinPos, iMaxPos, handle)
{
}

std::string CFancySlider::percentText(float value) { return std::to_string(static_cast<int>(value)) + "%"; }

std::vector<int> CFancySlider::scaleLabelValues() const
{
    std::vector<int> values;
    const int min = static_cast<int>(getMin()), max = static_cast<int>(getMax());
    if (min < -100) {
        values.push_back(-100);
        values.push_back(min);
    } else if (min != 0) {
        values.push_back(min);
    }
    if (max != 100)
        values.push_back(max);
    values.push_back(0);
    values.push_back(100);
    return values;
}

void CFancySlider::draw(CDrawContext* context)
{
    const CRect& r = getViewSize();
    // A text centred on the first or last tick reaches past the view, which
    // cuts it ("-150%" would lose its minus): it moves in as far as it must.
    const auto fitted = [&](double x, double text_width) {
        return std::max(r.left, std::min(x, r.right - text_width));
    };
    const double min = getMin(), max = getMax(), range = max - min;
    const double handle_half = (getHandle() ? getHandle()->getHeight() : 0) / 2 - 2;

    const double left = std::floor(r.left + 16 + 0.5), right = std::floor(r.right - 16 + 0.5);
    const double g = (r.getHeight() - 4) / 2;
    const double top = std::floor(r.top + g + 0.5), bottom = std::floor(r.bottom - g + 0.5);
    const double width = right - left;
    context->setDrawMode(kAliasing);
    context->setFillColor(CColor(0, 0, 0, 255));
    context->drawRect(CRect(left, top, right, bottom), kDrawFilled);

    context->setFrameColor(CColor(85, 85, 85, 255));
    context->setLineWidth(1);
    context->setFontColor(CColor(155, 155, 155, 255));
    const double x0 = std::floor(left + 0.5), y0 = std::floor(bottom + 0.5);

    if (show_ticks && range > 0) {
        for (int v = static_cast<int>(min); v <= max; ++v) {
            double length = 0;
            if (major_tick_interval > 0 && v % major_tick_interval == 0)
                length = 8;
            else if (minor_tick_interval > 0 && v % minor_tick_interval == 0)
                length = 4;
            if (length == 0)
                continue;
            const double x = (v - min) / range * width + x0;
            context->drawLine(CPoint(std::floor(x + 0.5), std::floor(y0 + 0.5)),
                              CPoint(std::floor(x + 0.5), std::floor(y0 + length + 0.5)));
        }
    }
    if (show_labels && range > 0) {
        const double baseline = y0 + 10 + context->getFont()->getSize();
        for (int v : scaleLabelValues()) {
            const std::string text = percentText(float(v));
            const double w = context->getStringWidth(text);
            context->drawString(text, CPoint(fitted((v - min) / range * width - w / 2 + x0, w), baseline), true);
        }
    }
    const std::string value = percentText(getValue());
    const double vw = context->getStringWidth(value);
    const double vx = fitted(getValueNormalized() * width - vw / 2 + left, vw);
    context->drawString(value, CPoint(vx, top - (handle_half + 2)), true);

    CSlider::draw(context);
}

} // namespace kl1
