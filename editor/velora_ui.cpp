#include "editor/velora_ui.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/framework/chost.h"
#include "core/framework/id.h"
#include "core/framework/iutils.h"
#include "core/framework/log.h"
#include "core/component/lut_mixer.h"
#include "core/component/velora_parameters.h"
#include "editor/ccachednineparttiledbitmap.h"
#include "editor/cklbitmap.h"
#include "editor/cklimagepreview.h"
#include "editor/cklplugintoolbar.h"
#include "editor/cklscrollview.h"
#include "editor/window.h"
#include "widgets/ccontrol.h"
#include "widgets/cfileselector.h"
#include "widgets/ctextlabel.h"

namespace kl1 {

using namespace VSTGUI;

namespace {

namespace names = velora_parameters;

static_assert(velora_ui::rows == names::slot_count);

// The tags of the rows' load buttons and name fields: the ids of the row
// labels, which no parameter has.
const std::array<id, velora_ui::rows> row_ids = [] {
    std::array<id, velora_ui::rows> ids;
    for (std::size_t n = 0; n < ids.size(); ++n)
        ids[n] = id(names::slot_label(n));
    return ids;
}();

constexpr CCoord column_width = 494;   // 482 of content and a 12-point scrollbar
constexpr CCoord content_width = 482;
constexpr CCoord header_height = 64;
constexpr CCoord row_height = 120;
constexpr CCoord label_font_size = 14;
// The top of a row's second line (buttons, name field, switch): below the
// row's label and a gap.
constexpr CCoord row_top = label_font_size + 5 + 10;

const CColor background_colour(47, 47, 47, 255);
const CColor label_colour(155, 155, 155, 255);
const CColor invisible(255, 255, 255, 0);

int32 tag_of(const std::shared_ptr<iparameter_v1>& p) { return p ? static_cast<int32>(p->get_id()) : -1; }

std::shared_ptr<iparameter_v1> by_name(const std::shared_ptr<icomponent_v1>& c, const char* name)
{
    return c ? c->get_parameter_by_name(name) : nullptr;
}

float value_as_float(const parameter_value& v)
{
    switch (v.type) {
    case parameter_continuous: return v.value.f;
    case parameter_integral: return static_cast<float>(v.value.i);
    case parameter_boolean: return v.value.b != 0 ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

std::int32_t get_int(const std::shared_ptr<iparameter_v1>& p)
{
    const parameter_value v = p->get_value();
    return v.type == parameter_integral ? v.value.i : static_cast<std::int32_t>(value_as_float(v));
}

bool get_bool(const std::shared_ptr<iparameter_v1>& p) { return value_as_float(p->get_value()) != 0.0f; }

// Typed sets as the editor makes them: never from the host, and only of the
// parameter's own type (a set of another type would be refused anyway).
void set_float(const std::shared_ptr<iparameter_v1>& p, float x)
{
    parameter_value v = p->get_value();
    if (v.type != parameter_continuous)
        return;
    v.value.f = x;
    p->set_value(v, false);
}

void set_int(const std::shared_ptr<iparameter_v1>& p, std::int32_t x)
{
    parameter_value v = p->get_value();
    if (v.type != parameter_integral)
        return;
    v.value.i = x;
    p->set_value(v, false);
}

void set_bool(const std::shared_ptr<iparameter_v1>& p, bool x)
{
    if (!p)
        return;
    parameter_value v = p->get_value();
    if (v.type != parameter_boolean)
        return;
    v.value.b = x ? 1 : 0;
    p->set_value(v, false);
}

SharedPointer<CCachedNinePartTiledBitmap> panel_bitmap(const char* name)
{
    auto nine = makeOwned<CNinePartTiledBitmap>(CResourceDescription(name), CNinePartTiledDescription(3, 3, 3, 3));
    return make_cached_nine_part(nine);
}

SharedPointer<CBitmap> plain_bitmap(const char* name) { return makeOwned<CBitmap>(CResourceDescription(name)); }

void colour_scrollbar(CScrollbar* bar, float value)
{
    bar->setBackgroundColor(kBlackCColor);
    bar->setFrameColor(kBlackCColor);
    bar->setScrollerColor(background_colour);
    bar->setValue(value);
}

CViewContainer* section(CFrame* frame, CCachedNinePartTiledBitmap* background, const CRect& r)
{
    auto* c = new CViewContainer(r);
    background->prepare(frame, r.getWidth(), r.getHeight());
    c->setBackground(background);
    return c;
}

CTextLabel* section_label(const std::string& text, const CRect& r, CFontDesc* font)
{
    auto* l = new CTextLabel(r, text.c_str());
    l->setAntialias(true);
    l->setFont(font);
    l->setFontColor(label_colour);
    l->setBackColor(invisible);
    l->setFrameColor(invisible);
    l->setHoriAlign(kLeftText);
    l->setBackground(nullptr);
    return l;
}

CTextLabel* picture_label(const CRect& r, CBitmap* picture)
{
    auto* l = new CTextLabel(r, "", picture);
    l->setHoriAlign(kLeftText);
    return l;
}

} // namespace

velora_ui::velora_ui(std::weak_ptr<icomponent_v1> owner) : cview_v1(std::move(owner)) {}

velora_ui::~velora_ui()
{
    // A view dropped while its editor was still open: the frame holds the
    // toolbar, which holds the frame; closing it breaks that circle.
    if (frame) {
        if (toolbar)
            remove_parameter_listener(toolbar);
        editor_thread = 0;
        frame->close();
        forget_controls();
    }
    frame = nullptr;
}

double velora_ui::ui_scale()
{
    iutils* utils = get_utils();
    const double scale = utils ? utils->get_ui_scale() : 1.0;
    return scale > 0 ? scale : 1.0;
}

bool velora_ui::on_editor_thread() const
{
    const std::uint32_t t = editor_thread.load();
    return t != 0 && t == GetCurrentThreadId();
}

void velora_ui::forget_controls()
{
    load_buttons = {};
    name_fields = {};
    mix_switches = {};
    enable_buttons = {};
    solo_buttons = {};
    intensity_sliders = {};
    master_average_slider = master_all_slider = protect_slider = boost_slider = hue_slider = nullptr;
    preview = nullptr;
    preview_scroll = nullptr;
    rows_scroll = nullptr;
    toolbar = nullptr;
}

std::shared_ptr<iparameter_v1> velora_ui::row_parameter(std::uint64_t row, const std::string& suffix)
{
    const auto c = component.lock();
    if (!c)
        return {};
    return c->get_parameter_by_name(names::slot_label(row) + " " + suffix);
}

// ---------------------------------------------------------------------------
// Layout

// What the sections of the layout share: the skin bitmaps, the label font
// and the row tooltips, each made once per build.
struct velora_ui::build_kit {
    SharedPointer<CCachedNinePartTiledBitmap> panel, panel_first, panel_top;
    SharedPointer<CBitmap> open_icon, eye_icon, star_icon, average_sum, switch_picture, handle;
    SharedPointer<CFontDesc> label_font;
    std::string tip_load, tip_mix, tip_enable, tip_solo, tip_intensity, no_lut;
};

void velora_ui::build_ui()
{
    lut_loaded = false;
    unread_state_notice = true;
    CControl::kDefaultValueModifier = kAlt;
    editor_thread = GetCurrentThreadId();

    const double scale = ui_scale();
    const view_size size = get_size();
    const CCoord W = size.width / scale, H = size.height / scale;

    if (frame) {
        if (toolbar)
            remove_parameter_listener(toolbar);
        frame->close();
        forget_controls();
    }
    frame = new CFrame(CRect(0, 0, W, H), nullptr);   // ours and the frame's own reference
    if (!window || !frame->open(window->frame_parent, PlatformType::kDefaultNative))
        return;
    frame->setBackgroundColor(background_colour);
    frame->enableTooltips(true, 4000);
    frame->setZoom(scale);

    const auto c = component.lock();
    build_preview(CRect(0, 0, W - column_width, H));
    build_column(CRect(W - column_width, header_height, W, H));

    language = 0;
    if (c)
        if (const auto host = c->get_host())
            language = host->get_language();
    const build_kit kit = make_kit();

    const std::uint32_t solo_id = [&] {
        const auto p = by_name(c, names::solo_selector);
        return p ? p->get_id() : 0xffffffffu;
    }();
    for (std::size_t n = 0; n < rows; ++n)
        build_row(kit, c, n, solo_id);
    build_master(kit, c);
    build_skin_tones(kit, c);
    build_header(kit, CRect(W - column_width, 0, W, header_height));
}

velora_ui::build_kit velora_ui::make_kit() const
{
    build_kit kit;
    kit.panel = panel_bitmap("panel.png");
    kit.panel_first = panel_bitmap("panel_first.png");
    kit.panel_top = panel_bitmap("panel_top.png");
    kit.open_icon = plain_bitmap("open.png");
    kit.eye_icon = plain_bitmap("auge.png");
    kit.star_icon = plain_bitmap("star.png");
    kit.average_sum = plain_bitmap("average_sum.png");
    kit.switch_picture = plain_bitmap("switch.png");
    kit.handle = plain_bitmap("slider_handle.png");
    kit.label_font = make_font("Arial", label_font_size, kBoldFace);
    kit.tip_load = localize(language, "{en:Loads a LUT.}{de:Lädt eine LUT.}");
    kit.tip_mix = localize(language, "{en:Changes LUT mixing mode between average and sum.}"
                                     "{de:Schaltet LUT-Mischmodus zwischen Durchschnitt und Summe um.}");
    kit.tip_enable = localize(language, "{en:Disables/Enables this LUT.}{de:Deaktiviert/Aktiviert diese LUT.}");
    kit.tip_solo =
        localize(language, "{en:Deactivates all other LUTs (Solo).}{de:Alle anderen LUTs deaktivieren (Solo).}");
    kit.tip_intensity = localize(language, "{en:Changes the LUT intensity.}{de:Regelt die Intensität der LUT.}");
    kit.no_lut = localize(language, "{en:No LUT loaded}{de:Keine LUT geladen}");
    return kit;
}

// The preview, zoomed and scrolled, fills the left of the frame.
void velora_ui::build_preview(const CRect& area)
{
    preview = new CKLImagePreview(area, component);
    preview_scroll = new CKLScrollView(area, area,
                                       CScrollView::kHorizontalScrollbar | CScrollView::kVerticalScrollbar |
                                           CScrollView::kAutoHideScrollbars,
                                       16, nullptr);
    preview_scroll->setBackgroundColor(kBlackCColor);
    preview_scroll->setScrollbarWidth(12);
    for (CScrollbar* bar : {preview_scroll->getHorizontalScrollbar(), preview_scroll->getVerticalScrollbar()})
        if (bar)
            colour_scrollbar(bar, 0.5f);
    preview_scroll->addView(preview);
    frame->addView(preview_scroll);
}

// The scrolling column of the rows, the master and the skin-tone sections.
void velora_ui::build_column(const CRect& area)
{
    rows_scroll = new CScrollView(area, CRect(0, 0, column_width, 960),
                                  CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame, 16, nullptr);
    rows_scroll->setBackgroundColor(background_colour);
    rows_scroll->setScrollbarWidth(12);
    if (CScrollbar* bar = rows_scroll->getVerticalScrollbar())
        colour_scrollbar(bar, 0);
    frame->addView(rows_scroll);
}

CFancySlider* velora_ui::make_slider(const build_kit& kit, const CRect& r, const std::shared_ptr<iparameter_v1>& p,
                                     const std::string& tooltip)
{
    auto* s = new CFancySlider(r, this, tag_of(p), static_cast<int32>(r.left),
                               static_cast<int32>(r.right - kit.handle->getWidth()), kit.handle);
    s->setOffsetHandle(CPoint(0, 13));
    s->reset_on_right_click = true;
    // A slider's range and default are its parameter's own.
    if (const parameter_value v = p ? p->get_value() : parameter_value{parameter_unfilled, {}, {}, {}, {}};
        v.type == parameter_continuous) {
        s->setMin(v.min_value.f);
        s->setMax(v.max_value.f);
        s->setDefaultValue(v.default_value.f);
    }
    if (!tooltip.empty())
        s->setTooltipText(tooltip.c_str());
    return s;
}

CKLButton* velora_ui::make_button(const CRect& r, int32 tag, std::int32_t style, CBitmap* icon, const std::string& tip)
{
    auto* b = new CKLButton(r, this, tag, style, "button.png");
    b->setIcon(icon);
    b->setTooltipText(tip.c_str());
    return b;
}

void velora_ui::build_row(const build_kit& kit, const std::shared_ptr<icomponent_v1>& c, std::size_t n,
                          std::uint32_t solo_id)
{
    const CCoord top = row_height * static_cast<CCoord>(n);
    auto* row = section(frame, n == 0 ? kit.panel_first : kit.panel, CRect(0, top, content_width, top + row_height));
    const int32 row_tag = static_cast<int32>(row_ids[n].value());
    // The second line's controls are 22 points high; the switch is 24.
    const CCoord bottom = row_top + 22;

    row->addView(section_label(names::slot_label(n), CRect(47, 10, 147, 10 + label_font_size), kit.label_font));
    const CCoord symbols_left = 330 - kit.average_sum->getWidth() / 2;
    row->addView(picture_label(
        CRect(symbols_left, 10, symbols_left + kit.average_sum->getWidth(), 10 + kit.average_sum->getHeight()),
        kit.average_sum));
    load_buttons[n] = make_button(CRect(20, row_top, 43, bottom), row_tag, CKLButton::kKickStyle, kit.open_icon,
                                  kit.tip_load);
    row->addView(load_buttons[n]);

    auto* name = new CKLTextEdit(CRect(47, row_top, 297, bottom), this, row_tag);
    name->setAntialias(true);
    name->setBackColor(CColor(38, 38, 38, 255));
    name->setFrameColor(CColor(99, 99, 99, 255));
    name->setFont(kNormalFont);
    name->setFontColor(CColor(143, 143, 143, 255));
    name->setHoriAlign(kLeftText);
    name->setTextInset(CPoint(2, 2));
    name->setText(kit.no_lut);
    name->setReadOnly(true);
    name_fields[n] = name;
    row->addView(name);

    auto* mix = new CHorizontalSwitch(CRect(307, row_top - 1, 353, bottom + 1), this,
                                      tag_of(row_parameter(n, names::mix_mode)), 2, 24, 2, kit.switch_picture,
                                      CPoint(0, 0));
    mix->setTooltipText(kit.tip_mix.c_str());
    mix_switches[n] = mix;
    row->addView(mix);

    enable_buttons[n] = make_button(CRect(386, row_top, 409, bottom), tag_of(row_parameter(n, names::enabled)),
                                    CKLButton::kOnOffStyle, kit.eye_icon, kit.tip_enable);
    row->addView(enable_buttons[n]);
    solo_buttons[n] = make_button(CRect(419, row_top, 442, bottom), static_cast<int32>(solo_id),
                                  CKLButton::kOnOffStyle, kit.star_icon, kit.tip_solo);
    row->addView(solo_buttons[n]);

    intensity_sliders[n] = make_slider(kit, CRect(15, row_top + 30, 457, row_top + 80),
                                       row_parameter(n, names::intensity), kit.tip_intensity);
    row->addView(intensity_sliders[n]);

    rows_scroll->addView(row);
    update_lut_name(c, static_cast<int>(n));
}

void velora_ui::build_master(const build_kit& kit, const std::shared_ptr<icomponent_v1>& c)
{
    auto* master = section(frame, kit.panel, CRect(0, 600, content_width, 770));
    auto* label = section_label("Master ", CRect(20, 14, 220, 28), kit.label_font);
    label->sizeToFit();
    master->addView(label);
    const CCoord w = std::trunc(label->getViewSize().getWidth());
    master->addView(picture_label(CRect(20 + w, 14, 33 + w, 27), kit.average_sum));
    master_average_slider = make_slider(
        kit, CRect(15, label_font_size + 2 + 14, 457, label_font_size + 66), by_name(c, names::master_average),
        localize(language,
                 "{en:The summed intensity of all LUTs in \"Average\" mode gets scaled to 100% which can be "
                 "reduced with this slider.}{de:Alle verrechneten LUTs, die auf \"Durchschnitt\" stehen, ergeben "
                 "zusammen eine Intensität von 100%, welche über diesen Regler reduziert werden kann.}"));
    master->addView(master_average_slider);
    master->addView(section_label("Master", CRect(20, 90, 220, 104), kit.label_font));
    master_all_slider = make_slider(
        kit, CRect(15, 106, 457, 156), by_name(c, names::master_all),
        // The misspellings ("loeaded", "Gesammtintensität", "angewengeten")
        // are the shipped text's own; kept on purpose.
        localize(language, "{en:Changes the intensity of all loeaded LUTs.}{de:Regelt die Gesammtintensität "
                           "aller in Velora angewengeten LUTs.}"));
    master->addView(master_all_slider);
    rows_scroll->addView(master);
}

void velora_ui::build_skin_tones(const build_kit& kit, const std::shared_ptr<icomponent_v1>& c)
{
    auto* skin = section(frame, kit.panel, CRect(0, 770, content_width, 960));
    // The capitalised German verbs are the shipped labels' own; kept on purpose.
    skin->addView(section_label(localize(language, "{en:Protect Skin Tones}{de:Hauttöne Schützen}"),
                                CRect(20, 20, 220, 34), kit.label_font));
    skin->addView(section_label(localize(language, "{en:Boost Skin Tones}{de:Hauttöne Verstärken}"),
                                CRect(262, 20, 462, 34), kit.label_font));
    protect_slider = make_slider(kit, CRect(15, 36, 215, 86), by_name(c, names::protect_skin_tones), "");
    skin->addView(protect_slider);
    boost_slider = make_slider(kit, CRect(257, 36, 457, 86), by_name(c, names::boost_skin_tones), "");
    skin->addView(boost_slider);
    skin->addView(section_label(localize(language, "{en:Skin Tone Hue}{de:Farbton Haut}"), CRect(262, 106, 462, 120),
                                kit.label_font));
    hue_slider = make_slider(kit, CRect(257, 122, 457, 172), by_name(c, names::skin_tone_hue), "");
    skin->addView(hue_slider);
    rows_scroll->addView(skin);
}

// The logo under the toolbar, which covers it with its panels.
void velora_ui::build_header(const build_kit& kit, const CRect& area)
{
    auto* header = section(frame, kit.panel_top, area);
    header->addView(new CTextLabel(CRect(20, 8, 456, 56), "", make_kl_bitmap("logo_small.png", 1)));
    frame->addView(header);

    toolbar = new CKLPluginToolbar(area, frame, component, window);
    add_parameter_listener(toolbar);
    toolbar->setUndoRedo(true, {}, {});
    frame->addView(toolbar);
}

// ---------------------------------------------------------------------------
// Controls to parameters

void velora_ui::valueChanged(CControl* ctl)
{
    const auto c = component.lock();
    if (!c || !ctl)
        return;
    const float x = ctl->getValue();

    if (x > 0.5f) {
        for (std::size_t i = 0; i < rows; ++i) {
            if (ctl == load_buttons[i]) {
                // The dialog opens at the next idle turn, outside the mouse handling.
                load_row = static_cast<std::int32_t>(i);
                load_requested = true;
                return;
            }
        }
    }
    for (std::size_t i = 0; i < rows; ++i) {
        if (ctl == enable_buttons[i]) {
            cancel_solo(c);
            break;
        }
        if (ctl == solo_buttons[i]) {
            toggle_solo(c, static_cast<int>(i), x > 0.5f);
            break;
        }
    }

    const auto p = c->get_parameter_by_id(static_cast<std::uint32_t>(ctl->getTag()));
    if (!p)
        return;
    for (std::size_t j = 0; j < rows; ++j) {
        if (ctl == intensity_sliders[j]) {
            set_float(p, x);
            return;
        }
        if (ctl == enable_buttons[j]) {
            set_bool(p, x > 0.5f);
            return;
        }
        if (ctl == mix_switches[j]) {
            // Left (0) is average, right (1) is sum.
            set_int(p, x <= 0.5f ? names::mix_average : names::mix_sum);
            return;
        }
    }
    for (CControl* slider : std::initializer_list<CControl*>{master_average_slider, master_all_slider, protect_slider,
                                                             boost_slider, hue_slider}) {
        if (ctl == slider) {
            set_float(p, x);
            return;
        }
    }
}

void velora_ui::cancel_solo(const std::shared_ptr<icomponent_v1>& c)
{
    const auto solo = by_name(c, names::solo_selector);
    if (!solo)
        return;
    const std::int32_t k = get_int(solo);
    if (k == names::no_solo)
        return;
    set_int(solo, names::no_solo);
    if (k >= 0 && k < static_cast<std::int32_t>(rows) && solo_buttons[static_cast<std::size_t>(k)])
        solo_buttons[static_cast<std::size_t>(k)]->setValue(0);
}

void velora_ui::toggle_solo(const std::shared_ptr<icomponent_v1>& c, int n, bool pressed)
{
    const auto solo = by_name(c, names::solo_selector);
    const auto saved = by_name(c, names::saved_mute_state);
    if (solo && saved) {
        const std::int32_t current = get_int(solo);
        if (current == names::no_solo && pressed) {
            set_int(solo, n);
            std::int32_t mask = 0;
            for (std::size_t i = 0; i < rows; ++i) {
                const auto enabled = row_parameter(i, names::enabled);
                if (!enabled)
                    continue;
                if (get_bool(enabled))
                    mask |= 1 << i;
                set_bool(enabled, static_cast<int>(i) == n);
            }
            set_int(saved, mask);
        } else if (current == n || pressed) {
            if (pressed) {
                // The solo moves on; the mask of the first solo stays.
                const std::int32_t k = current;
                set_int(solo, n);
                if (k >= 0 && k < static_cast<std::int32_t>(rows)) {
                    if (auto* button = solo_buttons[static_cast<std::size_t>(k)])
                        button->setValue(0);
                    set_bool(row_parameter(static_cast<std::uint64_t>(k), names::enabled), false);
                }
                set_bool(row_parameter(static_cast<std::uint64_t>(n), names::enabled), true);
            } else {
                const std::int32_t mask = get_int(saved);
                for (std::size_t i = 0; i < rows; ++i)
                    set_bool(row_parameter(i, names::enabled), (mask >> i) & 1);
                set_int(solo, names::no_solo);
            }
        }
    }
    if (c)
        if (const auto host = c->get_host())
            host->request_redraw();
}

// ---------------------------------------------------------------------------
// Parameters to controls

void velora_ui::on_parameter_changed(std::shared_ptr<iparameter_v1> p, bool from_host)
{
    const std::uint32_t thread = editor_thread.load();
    if (!p || thread == 0)
        return;   // no editor: nothing shows the change
    if (thread != GetCurrentThreadId()) {
        // The controls belong to the editor's thread; the next idle turn shows
        // the parameter's value as it is then.
        std::lock_guard lock(pending_mutex);
        for (auto& queued : pending_changes)
            if (queued.parameter == p) {
                queued.from_host = queued.from_host || from_host;
                return;
            }
        pending_changes.push_back({std::move(p), from_host});
        return;
    }
    apply_parameter_change(p, from_host);
}

void velora_ui::apply_parameter_change(const std::shared_ptr<iparameter_v1>& p, bool from_host)
{
    cview_v1::on_parameter_changed(p, from_host);
    if (!frame)
        return;
    const parameter_value v = p->get_value();
    const int32 tag = static_cast<int32>(p->get_id());
    auto show = [](CControl* control, float value) {
        control->setValue(value);
        control->invalid();
    };
    for (std::size_t i = 0; i < rows; ++i) {
        if (intensity_sliders[i] && intensity_sliders[i]->getTag() == tag) {
            show(intensity_sliders[i], value_as_float(v));
            break;
        }
        if (enable_buttons[i] && enable_buttons[i]->getTag() == tag) {
            show(enable_buttons[i], value_as_float(v) != 0.0f ? 1.f : 0.f);
            break;
        }
        if (mix_switches[i] && mix_switches[i]->getTag() == tag) {
            show(mix_switches[i], v.value.i == names::mix_average ? 0.f : 1.f);
            break;
        }
        // Every row's solo button carries the solo selector: all five follow.
        if (solo_buttons[i] && solo_buttons[i]->getTag() == tag)
            show(solo_buttons[i], static_cast<std::int32_t>(i) == v.value.i ? 1.f : 0.f);
    }
    for (CControl* slider : std::initializer_list<CControl*>{master_average_slider, master_all_slider, protect_slider,
                                                             boost_slider, hue_slider}) {
        if (slider && slider->getTag() == tag) {
            show(slider, value_as_float(v));
            break;
        }
    }
    if (from_host) {
        frame->invalidRect(frame->getViewSize());
        frame->setDirty(false);
    }
}

void velora_ui::update_lut_name(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(rows) || editor_thread.load() == 0)
        return;
    if (!on_editor_thread()) {
        std::lock_guard lock(pending_mutex);
        if (std::find(pending_names.begin(), pending_names.end(), slot) == pending_names.end())
            pending_names.push_back(slot);
        return;
    }
    update_lut_name(component.lock(), slot);
}

void velora_ui::update_lut_name(const std::shared_ptr<icomponent_v1>& c, int n)
{
    if (!frame || n < 0 || n >= static_cast<int>(rows))
        return;
    CKLTextEdit* field = name_fields[static_cast<std::size_t>(n)];
    if (!field || !c || !is_lut_mixer(*c))
        return;
    const std::string name = lut_file_name(*c, static_cast<std::size_t>(n));
    if (name.empty()) {
        field->setText("");
        field->invalid();
        return;
    }
    std::size_t pos = name.rfind('/');
    if (pos == std::string::npos)
        pos = name.rfind('\\');
    if (pos == std::string::npos)
        return;
    field->setText(name.substr(pos + 1));
    field->invalid();
}

void velora_ui::update_preview(std::shared_ptr<image> result)
{
    if (!result)
        return;
    if (on_editor_thread()) {
        update_preview(*result);
        return;
    }
    if (editor_thread.load() == 0)
        return;
    // Copied now: the sender may reuse its image as soon as we return.
    auto copy = std::make_shared<image>();
    image::copy_from(*copy, *result);
    std::lock_guard lock(pending_mutex);
    pending_preview = std::move(copy);
}

void velora_ui::update_preview(const image& picture)
{
    if (preview)
        preview->setImage(picture);
}

void velora_ui::run_pending()
{
    std::vector<pending_change> changes;
    std::vector<int> names;
    std::shared_ptr<image> picture;
    {
        std::lock_guard lock(pending_mutex);
        changes.swap(pending_changes);
        names.swap(pending_names);
        picture = std::move(pending_preview);
    }
    for (const auto& change : changes)
        apply_parameter_change(change.parameter, change.from_host);
    if (!names.empty()) {
        const auto c = component.lock();
        for (int n : names)
            update_lut_name(c, n);
    }
    if (picture)
        update_preview(*picture);
}

// ---------------------------------------------------------------------------
// Idle turns and the LUT file dialog

bool velora_ui::idle()
{
    if (!cview_v1::idle())
        return false;
    run_pending();
    if (preview)
        preview->updateBitmap();
    if (frame) {
        if (unread_state_notice)
            tell_unread_state(component.lock());
        if (load_requested)
            load_lut_file(component.lock());
        frame->idle();
    }
    return true;
}

void velora_ui::tell_unread_state(const std::shared_ptr<icomponent_v1>& c)
{
    unread_state_notice = false;
    const auto host = c ? std::dynamic_pointer_cast<chost_v1>(c->get_host()) : nullptr;
    const std::string reason = host ? host->unread_state() : std::string();
    iutils* utils = get_utils();
    if (reason.empty() || !utils)
        return;
    const std::int32_t lang = host->get_language();
    // Our own texts, localised one by one.
    const std::string message =
        localize(lang, "{en:The settings stored with this effect could not be read: }"
                       "{de:Die mit diesem Effekt gespeicherten Einstellungen konnten nicht gelesen werden: }") +
        localize(lang, reason) +
        localize(lang, "{en:. The editor shows the default settings. The stored settings are kept until you change "
                       "something here.}"
                       "{de:. Der Editor zeigt die Standardeinstellungen. Die gespeicherten Einstellungen bleiben "
                       "erhalten, bis du hier etwas änderst.}");
    utils->show_message(window ? window->handle : nullptr, c->get_name(), message, "");
}

void velora_ui::load_lut_file(const std::shared_ptr<icomponent_v1>& c)
{
    load_requested = false;
    if (!c)
        return;
    const auto host = c->get_host();
    language = host ? host->get_language() : 0;

    auto selector = owned(CNewFileSelector::create(frame, CNewFileSelector::kSelectFile));
    selector->setAllowMultiFileSelection(false);
    // "Laden" capitalised is the shipped title's own; kept on purpose.
    selector->setTitle(localize(language, "{en:Load LUT}{de:LUT Laden}"));
    selector->addFileExtension(CFileExtension("3DL LUT", "3dl"));
    selector->addFileExtension(CFileExtension("Cube LUT", "cube"));
    if (!selector->runModal() || selector->getNumSelectedFiles() == 0)
        return;
    const std::string path = selector->getSelectedFile(0);
    const int row = load_row;
    if (is_lut_mixer(*c)) {
        // A damaged file leaves the slot as it was; the user hears why.
        std::string error;
        try {
            load_lut(*c, path, static_cast<std::size_t>(row));
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = localize(language, "{en:unknown error}{de:unbekannter Fehler}");
        }
        if (!error.empty()) {
            log("Cannot load LUT file {}: {}", path, error);
            if (iutils* utils = get_utils()) {
                const std::string message = localize(language, "{en:Cannot load the LUT file \"}{de:Die LUT-Datei \"}") +
                                            path +
                                            localize(language, "{en:\": }{de:\" kann nicht geladen werden: }") + error;
                utils->show_message(window ? window->handle : nullptr, c->get_name(), message, "");
            }
        }
    }
    update_lut_name(c, row);
    if (host)
        host->request_redraw();
    lut_loaded = true;
}

// ---------------------------------------------------------------------------
// Closing

void velora_ui::close()
{
    editor_thread = 0;
    if (frame) {
        // The toolbar dies with the frame: it must hear of no more changes.
        if (toolbar)
            remove_parameter_listener(toolbar);
        frame->close();
        frame = nullptr;
        forget_controls();
    }
    {
        std::lock_guard lock(pending_mutex);
        pending_changes.clear();
        pending_names.clear();
        pending_preview.reset();
    }
    if (const auto c = component.lock()) {
        if (const auto bypass = c->get_parameter_by_id(id(names::global_bypass)))
            set_bool(bypass, false);
        show_saving_warning(c);
    }
    cview_v1::close();
}

void velora_ui::show_saving_warning(const std::shared_ptr<icomponent_v1>& c)
{
    const auto host = c->get_host();
    iutils* utils = get_utils();
    if (!lut_loaded || !host || host->get_host_kind() != host_premiere_pro || !utils)
        return;
    static const std::string value_name = "ppro_lut_saving_message";
    std::vector<std::uint8_t> value;
    if (!utils->get_binary_value(value_name, value) || value.empty()) {
        value = {1};
        utils->set_binary_value(value_name, value);
    }
    if (value[0] != 1)
        return;
    const std::int32_t lang = host->get_language();
    void* parent = nullptr;
    if (!host->get_parent_window(&parent))
        parent = nullptr;
    const bool ok = utils->show_message(
        static_cast<HWND>(parent), c->get_vendor() + " " + c->get_name(),
        localize(lang, "{en:You changed at least one LUT. Please wait at least 5 seconds after closing the Plugin-GUI "
                       "(and this warning) before saving the Premiere Pro project. Otherwise it can happen that the "
                       "new LUT(s) are not saved within the project.}{de:Du hast wenigstens eine LUT neu geladen. "
                       "Bitte warte nach dem Schließen der Plugin-GUI (und dieser Warnmeldung) wenigstens 5 Sekunden "
                       "bevor du das Premiere Projekt speicherst. Anderenfalls kann es sein, dass die neu geladene(n) "
                       "LUT(s) nicht mit im Projekt gespeichert werden.}"),
        localize(lang, "{en:OK and don't show again}{de:OK und Warnung nicht erneut zeigen}"));
    if (!ok)
        utils->set_binary_value(value_name, {0});
}

} // namespace kl1
