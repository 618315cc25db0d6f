// The editor's preview column in a test frame: the preview inside its
// zooming scroll view, set up as the editor lays them out, with a component
// whose host may convert colours for display.
#pragma once

#include <array>
#include <cstring>
#include <memory>

#include "core/framework/chost.h"
#include "editor/cklimagepreview.h"
#include "editor/cklscrollview.h"
#include "support/fake_component.h"
#include "support/widget_fixture.h"

namespace velora_test {

// A host with a display transform that counts its calls and turns each
// colour channel v into 1 - v (alpha stays).
class display_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    bool transform = false;
    int conversions = 0;
    bool has_display_transform() override { return transform; }
    bool to_display_colors(kl1::image& picture) override
    {
        ++conversions;
        for (std::int64_t y = 0; y < picture.height; ++y) {
            auto* p = reinterpret_cast<float*>(picture.row(y));
            for (std::int64_t x = 0; x < picture.width; ++x)
                for (int c = 1; c < 4; ++c)
                    p[x * 4 + c] = 1.f - p[x * 4 + c];
        }
        return true;
    }
};

// Channels alpha, red, green, blue in the units of the pixel type.
using channels = std::array<double, 4>;

inline void put(kl1::image& picture, std::int64_t x, std::int64_t y, const channels& v)
{
    std::uint8_t* p = picture.row(y) + x * kl1::bytes_per_pixel(picture.pixel_type);
    for (int k = 0; k < 4; ++k) {
        switch (picture.pixel_type) {
        case kl1::pixel_argb8: p[k] = static_cast<std::uint8_t>(v[k]); break;
        case kl1::pixel_argb16:
        case kl1::pixel_argb16_ae: {
            const auto u = static_cast<std::uint16_t>(v[k]);
            std::memcpy(p + 2 * k, &u, 2);
            break;
        }
        default: {
            const auto f = static_cast<float>(v[k]);
            std::memcpy(p + 4 * k, &f, 4);
        }
        }
    }
}

// A float frame filled with one colour.
inline std::shared_ptr<kl1::image> solid_frame(std::int64_t w, std::int64_t h, const channels& v)
{
    auto frame = std::make_shared<kl1::image>(w, h, kl1::pixel_argb32f);
    for (std::int64_t y = 0; y < h; ++y)
        for (std::int64_t x = 0; x < w; ++x)
            put(*frame, x, y, v);
    return frame;
}

class preview_fixture : public widget_fixture {
protected:
    void SetUp() override
    {
        widget_fixture::SetUp();
        host = std::make_shared<display_host>(component);
        component->host = host;
    }

    // The preview column of w × h points, laid out as the editor does it.
    void open_column(double w, double h)
    {
        using namespace VSTGUI;
        open_frame(w, h);
        const CRect column(0, 0, w, h);
        preview = new kl1::CKLImagePreview(column, component);
        scroll = new kl1::CKLScrollView(column, column,
                                        CScrollView::kHorizontalScrollbar | CScrollView::kVerticalScrollbar |
                                            CScrollView::kAutoHideScrollbars,
                                        16);
        scroll->setBackgroundColor(CColor(0, 0, 0, 255));
        scroll->setScrollbarWidth(12);
        for (CScrollbar* bar : {scroll->getHorizontalScrollbar(), scroll->getVerticalScrollbar()}) {
            bar->setBackgroundColor(CColor(0, 0, 0, 255));
            bar->setFrameColor(CColor(0, 0, 0, 255));
            bar->setScrollerColor(CColor(47, 47, 47, 255));
            bar->setValue(0.5f);
        }
        scroll->addView(preview);
        frame->addView(scroll);
    }

    VSTGUI::CRect content() const { return preview->getViewSize(); }

    std::shared_ptr<fake_component> component = std::make_shared<fake_component>();
    std::shared_ptr<display_host> host;
    kl1::CKLScrollView* scroll = nullptr;
    kl1::CKLImagePreview* preview = nullptr;
};

} // namespace velora_test
