// The real Velora.8bf as Photoshop meets it: its resources byte for byte,
// its entry point found through its PiPL, its terminology against the
// component's keys, its About box, and whole runs through ps-host's session.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "core/component/lut_mixer.h"
#include "core/framework/chost.h"
#include "core/lut/lut17.h"
#include "core/framework/strings.h"
#include "core/component/velora.h"
#include "hosts/ps/ps_keys.h"
#include "support/win32_helpers.h"
#include "tools/host-common/host_error.h"
#include "tools/host-common/pipl.h"
#include "tools/ps-host/plugin_file.h"
#include "tools/ps-host/session.h"
#include "tools/ps-host/settings.h"

namespace {

using ps_host::code;

const std::string luts = VELORA_EXAMPLE_LUTS;

std::filesystem::path plugin_path() { return stand_in::path_of(VELORA_8BF); }

// The two resources as Photoshop reads them, built here on their own.
struct bytes {
    std::vector<std::uint8_t> b;
    void i16(int v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); }
    void i32(std::uint32_t v) { for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k))); }
    void raw(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    void cstr(const std::string& s) { raw(s); b.push_back(0); }
    void pstr(const std::string& s) { b.push_back(static_cast<std::uint8_t>(s.size())); raw(s); }
};

std::vector<std::uint8_t> expected_pipl()
{
    bytes p;
    p.i16(1);
    p.i32(0);
    p.i32(12);
    auto property = [&](const char (&key)[5], const bytes& data) {
        p.i32(code("8BIM"));
        p.i32(code(key));
        p.i32(0);
        p.i32(static_cast<std::uint32_t>(data.b.size()));
        p.b.insert(p.b.end(), data.b.begin(), data.b.end());
        // Padded to a multiple of four from the data's own start.
        for (std::size_t n = data.b.size(); n % 4 != 0; ++n)
            p.b.push_back(0);
    };
    bytes d;
    d.i32(code("8BFM"));
    property("kind", d);
    d = {};
    d.pstr("Velora...");
    property("name", d);
    d = {};
    d.pstr("Korvane Labs");
    property("catg", d);
    d = {};
    d.i32(0x00040000);
    property("vers", d);
    d = {};
    d.raw(std::string("\x02\x00\x16\x00", 4));
    d.cstr("Velora");
    property("cmpt", d);
    d = {};
    d.cstr("PluginMain");
    property("8664", d);
    d = {};
    d.i32(0);
    d.i32(code("klps"));
    d.i32(code("klps"));
    d.i16(16000);
    d.cstr("3F8A2C71-5D4E-4B9A-9C1F-7E2D6A0B5C84");
    property("hstm", d);
    d = {};
    d.raw(std::string("\x10\x00", 2));
    property("mode", d);
    d = {};
    d.cstr("in (PSHOP_ImageMode, RGBMode, RGB48Mode) ||PSHOP_ImageDepth == 16");
    property("enbl", d);
    d = {};
    d.raw(std::string("\x80\x00\x00\x00", 4));
    property("flly", d);
    d = {};
    d.i32(1);
    property("wnsc", d);
    d = {};
    for (int c = 1; c <= 7; ++c)
        d.raw(std::string(c == 1 || c == 4 || c == 6 ? "\x04\x04\x07\x00" : "\x04\x04\x0f\x00", 4));
    property("fici", d);
    return p.b;
}

const std::pair<const char*, const char*> aete_parameters[15] = {
    {"LUT 1 Intensity", "BLDF"}, {"LUT 1 Enabled", "LEKK"}, {"LUT 2 Intensity", "K6TO"}, {"LUT 2 Enabled", "UKF1"},
    {"LUT 3 Intensity", "FBTN"}, {"LUT 3 Enabled", "H1SJ"}, {"LUT 4 Intensity", "VUFN"}, {"LUT 4 Enabled", "SH6P"},
    {"LUT 5 Intensity", "4M8I"}, {"LUT 5 Enabled", "1JN0"}, {"Master Average", "54SL"}, {"Master All", "D2FQ"},
    {"Protect Skin Tones", "E62K"}, {"Boost Skin Tones", "TCAG"}, {"Skin Tone Hue", "R5Q3"}};

std::vector<std::uint8_t> expected_aete()
{
    bytes a;
    a.i16(1);
    a.b.push_back(1);
    a.b.push_back(0);
    a.i16(0);
    a.i16(0);
    a.i16(1);
    a.pstr("Korvane Labs");
    a.pstr("Korvane Labs plug-ins");
    a.i32(code("klps"));
    a.i16(1);
    a.i16(1);
    a.i16(1);
    a.pstr("Velora");
    a.pstr("Velora Plugin - Photoshop");
    a.i32(code("klps"));
    a.i32(code("klps"));
    a.i32(code("null"));
    a.pstr("");
    a.i16(0);
    a.i32(code("#ImR"));
    a.pstr("");
    a.i16(0xB000);
    a.i16(15);
    for (const auto& [name, key] : aete_parameters) {
        a.pstr(name);
        a.i32(ps_host::parse_code(std::string("'") + key + "'"));
        const std::string n = name;
        a.i32(n.find("Enabled") != std::string::npos ? code("bool") : code("doub"));
        a.pstr("");
        a.i16(0);
    }
    a.i16(0);
    a.i16(0);
    a.i16(0);
    return a.b;
}

struct loaded_file {
    HMODULE module = LoadLibraryW(plugin_path().wstring().c_str());
    ~loaded_file()
    {
        if (module)
            FreeLibrary(module);
    }
};

TEST(Velora8bf, ThePiPLAndTheAeteAreByteForByteThePartsResources)
{
    loaded_file f;
    ASSERT_NE(f.module, nullptr);
    const WORD us = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    EXPECT_EQ(stand_in::resource_bytes(f.module, L"PIPL", 16000, us), expected_pipl());
    EXPECT_EQ(stand_in::resource_bytes(f.module, L"AETE", 16000, us), expected_aete());
}

TEST(Velora8bf, PhotoshopFindsPluginMainThroughThePiPL)
{
    const ps_host::plugin_file filter(plugin_path());
    EXPECT_EQ(filter.entry_name, "PluginMain");
    loaded_file f;
    EXPECT_EQ(reinterpret_cast<void*>(filter.entry), reinterpret_cast<void*>(GetProcAddress(f.module, "PluginMain")));
    EXPECT_EQ(filter.menu_name, "Velora...");
    EXPECT_EQ(filter.category, "Korvane Labs");
    EXPECT_EQ(filter.scope, "3F8A2C71-5D4E-4B9A-9C1F-7E2D6A0B5C84");
    EXPECT_EQ(filter.terms.class_id, code("klps"));
}

TEST(Velora8bf, TheAeteKeysAreTheKeysOfTheComponentsVisibleParameters)
{
    const ps_host::plugin_file filter(plugin_path());
    std::shared_ptr<kl1::icomponent_v1> c(new kl1::velora());
    c->set_host(std::make_shared<kl1::chost_v1>(c));
    std::vector<std::pair<std::string, std::uint32_t>> visible;
    for (std::int32_t i = 0; i < c->get_parameter_count(); ++i)
        if (auto p = c->get_parameter(i); (p->get_flags() & kl1::parameter_flag_hidden) == 0)
            visible.emplace_back(p->get_name(), kl1::photoshop::ParameterKey(p->get_id()));
    ASSERT_EQ(filter.terms.parameters.size(), visible.size());
    for (std::size_t k = 0; k < visible.size(); ++k) {
        EXPECT_EQ(filter.terms.parameters[k].name, visible[k].first);
        EXPECT_EQ(filter.terms.parameters[k].key, visible[k].second) << visible[k].first;
    }
    EXPECT_EQ(filter.terms.find("LUT 1 Intensity")->key, code("BLDF"));
}

TEST(Velora8bf, ItRunsOnRgbDocumentsOfEightAndSixteenBitsOnly)
{
    const ps_host::plugin_file filter(plugin_path());
    EXPECT_NO_THROW(filter.check_runs_on(ps::plugInModeRGBColor, 8));
    EXPECT_NO_THROW(filter.check_runs_on(ps::plugInModeRGB48, 16));
    EXPECT_THROW(filter.check_runs_on(ps::plugInModeRGB96, 32), stand_in::host_error);
    EXPECT_THROW(filter.check_runs_on(ps::plugInModeGrayScale, 8), stand_in::host_error);
    EXPECT_THROW(filter.check_runs_on(ps::plugInModeCMYKColor, 8), stand_in::host_error);
}

std::wstring about_box(ps_host::session& host)
{
    std::wstring text;
    velora_test::dialog_answerer answer([&](HWND box) {
        text = velora_test::window_text(box) + L"|" + velora_test::box_message(box);
        velora_test::press_first(box);
    });
    EXPECT_EQ(host.about(), ps_host::session::about_untouched);
    return text;
}

TEST(Velora8bf, AboutShowsVersionOneBeforeAnyRunAndThenTheVersionStartRead)
{
    ASSERT_TRUE(velora_test::have_display());
    const ps_host::plugin_file filter(plugin_path());
    ps_host::session host(filter.entry);
    EXPECT_EQ(about_box(host),
              L"Korvane Labs - Velora|Velora v3.2.0.0\nCopyright (c) Korvane Labs\n\nHost name: ps\nHost version: v1.0.0.0");
    auto doc = ps_host::document::make(4, 4, 8);
    ASSERT_EQ(host.run(doc, {}).result, 0);
    const std::wstring after = about_box(host);
    EXPECT_NE(after.find(L"Host version: v25.0.0.0"), std::wstring::npos) << kl1::utf16_to_utf8(after);
}

TEST(Velora8bf, WithoutTheBufferSuiteEverySelectorButAboutGivesMinus30900)
{
    const ps_host::plugin_file filter(plugin_path());
    ps_host::session_options o;
    o.offer_buffer_suite = false;
    ps_host::session host(filter.entry, o);
    auto doc = ps_host::document::make(4, 4, 16);
    host.begin(doc, {});
    for (std::int16_t s : {ps::filterSelectorParameters, ps::filterSelectorPrepare, ps::filterSelectorStart,
                           ps::filterSelectorFinish})
        EXPECT_EQ(host.call(s), ps::errPlugInHostInsufficient) << s;
    host.end();
}

TEST(Velora8bf, ARunFiltersEveryPixelThroughTheLookTheScriptGives)
{
    const ps_host::plugin_file filter(plugin_path());
    ps_host::session host(filter.entry);
    // The look: the example LUT at 75 %, made by a component of this program.
    std::shared_ptr<kl1::icomponent_v1> c(new kl1::velora());
    c->set_host(std::make_shared<kl1::chost_v1>(c));
    ASSERT_TRUE(kl1::load_lut(*c, luts + "/teal-orange.3dl", 0));
    auto p = c->get_parameter_by_name("LUT 1 Intensity");
    kl1::parameter_value value = p->get_value();
    value.value.f = 75.0f;
    p->set_value(value, true);
    const kl1::state_bytes state = c->get_state();
    c->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    const auto table = kl1::published_render_table(*c);

    auto doc = ps_host::document::make(40, 30, 16, 16);
    for (int ch = 0; ch < 3; ++ch)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                doc.channels[ch].set(x, y, static_cast<std::uint16_t>((x * 800 + y * 1100 + ch * 9000) % 32769));
    const auto before = doc;
    ps_host::run_request request;
    request.script = ps_host::descriptor{};
    request.script->put(ps_host::state_text_key,
                        ps_host::value::of_text(ps_host::hex_of(std::string(state.begin(), state.end()))));
    const auto r = host.run(doc, request);
    ASSERT_EQ(r.result, 0) << ps_host::result_name(r.result);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto read = [&](int ch) { return (static_cast<float>(before.channels[ch].get(x, y)) - 0.5f) / 32767.5f; };
            const kl1::float4 in{1.0f, std::max(read(0), -1.0f / 65535.0f), std::max(read(1), -1.0f / 65535.0f),
                                 std::max(read(2), -1.0f / 65535.0f)};
            const kl1::float4 out = kl1::lut17_lookup(*table, in);
            const float lanes[3] = {out.r, out.g, out.b};
            for (int ch = 0; ch < 3; ++ch) {
                const float s = lanes[ch] * 32767.5f + 0.5f;
                const int want = s > 0 ? (s < 32768 ? static_cast<int>(s) : 32768) : 0;
                if (doc.channels[ch].get(x, y) != want)
                    ++wrong;
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(host.live_buffers(), 0);
    EXPECT_EQ(host.live_descriptors(), 0);
    EXPECT_EQ(host.misuse, 0);
}

} // namespace
