// The editor's slider: a thin track with tick marks every minor and major
// interval, percent labels of the scale and the current value in percent.
#pragma once

#include <string>
#include <vector>

#include "editor/csimpleslider.h"

namespace kl1 {

class CFancySlider : public CSimpleSlider {
public:
    CFancySlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag,
                 std::int32_t iMinPos, std::int32_t iMaxPos, VSTGUI::CBitmap* handle);
    CFancySlider(const CFancySlider& other) = default;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CView* newCopy() const override { return new CFancySlider(*this); }

    // The values that get a scale label, in drawing order.
    std::vector<int> scaleLabelValues() const;
    // A value as the slider writes it: truncated toward zero, then "%".
    static std::string percentText(float value);

    bool show_ticks = true;
    bool show_labels = true;
    int major_tick_interval = 50;
    int minor_tick_interval = 10;
};

} // namespace kl1
