#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "core/framework/component_doubles.h"
#include "core/framework/state_block.h"
#include "core/component/velora.h"
#include "core/component/velora_parameters.h"
#include "core/component/velora_fixture.h"

namespace {

using kl1::float4;
using kl1::lut17;
using kl1::state_bytes;
using velora_test::host_event;
using velora_test::velora_fixture;

TEST(Velora, ParameterListInOrder)
{
    velora_test::attached<kl1::velora> c;
    struct row {
        const char* name;
        std::int32_t type;
        float min, max, def;   // integral ranges as floats
        std::int32_t flags;
    };
    const row rows[] = {
        {"Global Bypass", 2, 0, 0, 0, 3},
        {"LUT 1 Intensity", 0, 0, 150, 100, 0},     {"LUT 1 Enabled", 2, 0, 0, 1, 0},
        {"LUT 1 Mix Mode", 1, 0, 1, 0, 1},          {"LUT 2 Intensity", 0, 0, 150, 100, 0},
        {"LUT 2 Enabled", 2, 0, 0, 1, 0},           {"LUT 2 Mix Mode", 1, 0, 1, 0, 1},
        {"LUT 3 Intensity", 0, 0, 150, 100, 0},     {"LUT 3 Enabled", 2, 0, 0, 1, 0},
        {"LUT 3 Mix Mode", 1, 0, 1, 0, 1},          {"LUT 4 Intensity", 0, -150, 150, 100, 0},
        {"LUT 4 Enabled", 2, 0, 0, 1, 0},           {"LUT 4 Mix Mode", 1, 0, 1, 0, 1},
        {"LUT 5 Intensity", 0, -150, 150, 100, 0},  {"LUT 5 Enabled", 2, 0, 0, 1, 0},
        {"LUT 5 Mix Mode", 1, 0, 1, 0, 1},          {"Solo Selector", 1, -1, 4, -1, 1},
        {"Saved Mute State", 1, 0, 31, 0, 1},       {"Master Average", 0, 0, 150, 100, 0},
        {"Master All", 0, 0, 150, 100, 0},          {"Protect Skin Tones", 0, 0, 100, 0, 0},
        {"Boost Skin Tones", 0, -100, 100, 0, 0},   {"Skin Tone Hue", 0, -100, 100, 0, 0},
    };
    ASSERT_EQ(c.component->get_parameter_count(), 23);
    std::set<std::uint32_t> ids;
    for (int i = 0; i < 23; ++i) {
        const row& r = rows[i];
        const auto p = c.component->get_parameter(i);
        ASSERT_EQ(p->get_name(), r.name) << i;
        ids.insert(p->get_id());
        const auto v = p->get_value();
        EXPECT_EQ(v.type, r.type) << r.name;
        EXPECT_EQ(p->get_flags(), r.flags) << r.name;
        switch (r.type) {
        case kl1::parameter_continuous:
            EXPECT_EQ(v.min_value.f, r.min) << r.name;
            EXPECT_EQ(v.max_value.f, r.max) << r.name;
            EXPECT_EQ(v.default_value.f, r.def) << r.name;
            EXPECT_EQ(v.value.f, r.def) << r.name;
            break;
        case kl1::parameter_integral:
            EXPECT_EQ(v.min_value.i, static_cast<int>(r.min)) << r.name;
            EXPECT_EQ(v.max_value.i, static_cast<int>(r.max)) << r.name;
            EXPECT_EQ(v.value.i, static_cast<int>(r.def)) << r.name;
            break;
        default: EXPECT_EQ(v.value.b, static_cast<int>(r.def)) << r.name;
        }
    }
    EXPECT_EQ(ids.size(), 23u);
    EXPECT_NE(std::dynamic_pointer_cast<kl1::velora_bypass_parameter>(c.component->get_parameter(0)), nullptr);
}

// The names the editor finds the parameters by are those of the list.
TEST(Velora, ParameterNamesTableIsTheList)
{
    namespace names = kl1::velora_parameters;
    velora_test::attached<kl1::velora> c;
    EXPECT_EQ(names::slot_label(0), "LUT 1");
    EXPECT_EQ(names::slot_parameter(4, names::mix_mode), "LUT 5 Mix Mode");
    const auto at = [&](int index) { return c.component->get_parameter(index)->get_name(); };
    EXPECT_EQ(at(0), names::global_bypass);
    for (std::size_t n = 0; n < names::slot_count; ++n) {
        const int first = 1 + 3 * static_cast<int>(n);
        EXPECT_EQ(at(first), names::slot_parameter(n, names::intensity)) << n;
        EXPECT_EQ(at(first + 1), names::slot_parameter(n, names::enabled)) << n;
        EXPECT_EQ(at(first + 2), names::slot_parameter(n, names::mix_mode)) << n;
    }
    const char* const singles[] = {names::solo_selector,      names::saved_mute_state, names::master_average,
                                   names::master_all,         names::protect_skin_tones, names::boost_skin_tones,
                                   names::skin_tone_hue};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(at(16 + i), singles[i]) << i;
    const auto mode = c.component->get_parameter_by_name(names::slot_parameter(0, names::mix_mode))->get_value();
    EXPECT_EQ(mode.min_value.i, names::mix_sum);
    EXPECT_EQ(mode.max_value.i, names::mix_average);
    EXPECT_EQ(c.component->get_parameter_by_name(names::solo_selector)->get_value().value.i, names::no_solo);
}

TEST(Velora, NeedsToBeOwnedByASharedPointer)
{
    kl1::velora loose;
    EXPECT_THROW(loose.create_parameters(), std::bad_weak_ptr);
    EXPECT_THROW(loose.create_view(), std::bad_weak_ptr);
    EXPECT_EQ(loose.get_parameter_count(), 0);
}

TEST_F(velora_fixture, AttachedComponentStartsAtTheIdentity)
{
    EXPECT_EQ(component->get_state_size(), 395500u);
    const state_bytes blob = component->get_state();
    EXPECT_EQ(blob.size(), 395500u);
    EXPECT_EQ(component->initial(), blob);
    EXPECT_EQ(std::memcmp(blob.data() + 1112, "1vrv", 4), 0);
    for (std::size_t n = 0; n < 5; ++n) {
        EXPECT_FALSE(component->is_loaded(n));
        EXPECT_TRUE(component->get_file_name(n).empty());
        EXPECT_EQ(std::memcmp(blob.data() + 1120 + 78876 * n, "1vil", 4), 0);
    }
    EXPECT_EQ(*component->render_table(), kl1::lut17_identity());

    const float4 pixels[] = {{0.3f, 0.0f, 0.5f, 1.0f}, {1.0f, 0.123f, 0.777f, 0.031f}};
    for (const float4& in : pixels) {
        float4 out;
        component->process_pixel(3, 4, &in, &out);
        EXPECT_EQ(out, in);
    }
    float4 same = pixels[1];
    component->process_pixel(0, 0, &same, &same);
    EXPECT_EQ(same, pixels[1]);
}

TEST_F(velora_fixture, AnswersAsComponentAndAsLutExporter)
{
    void* out = nullptr;
    EXPECT_TRUE(component->query_interface("lut_exporter", &out));
    EXPECT_EQ(out, static_cast<kl1::lut_exporter*>(component.get()));
    EXPECT_TRUE(component->query_interface("ccomponent_v1", &out));
    EXPECT_EQ(out, static_cast<kl1::ccomponent_v1*>(component.get()));
    for (const char* name : {"icomponent_v1", "velora"}) {
        out = reinterpret_cast<void*>(1);
        EXPECT_FALSE(component->query_interface(name, &out));
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_FALSE(component->query_interface("lut_exporter", nullptr));

    kl1::lut_exporter* exporter = component.get();
    EXPECT_TRUE(exporter->query_interface("ccomponent_v1", &out));
    EXPECT_EQ(out, static_cast<kl1::ccomponent_v1*>(component.get()));
}

#ifdef VELORA_NATIVE_TESTS
TEST(Velora, WithoutAnEditorItMakesNoView)
{
    velora_test::attached<kl1::velora> c;
    EXPECT_EQ(c.component->create_view(), nullptr);
    EXPECT_EQ(c.component->get_view(), nullptr);
}
#else
// The Windows programs carry the editor, as the plug-in files do.
TEST(Velora, ItsViewIsTheEditorsView)
{
    velora_test::attached<kl1::velora> c;
    const auto view = c.component->create_view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(c.component->get_view(), view);
    EXPECT_NE(dynamic_cast<kl1::velora_view*>(view.get()), nullptr);
    EXPECT_FALSE(view->is_open());
}
#endif

// ---------------------------------------------------------------------------
// The mix

struct slot_setup {
    bool loaded = false;
    std::int32_t mode = 0;   // 0 sum, 1 average
    float intensity = 100.0f;
    bool enabled = true;
};

struct mix_row {
    const char* what;
    std::array<slot_setup, 5> slots;
    float master_average, master_all;
    std::array<float, 5> weights;
};

TEST_F(velora_fixture, MixWeighsEachSlotByItsModeIntensityAndTheMasters)
{
    constexpr slot_setup off{};
    constexpr slot_setup avg100{true, 1, 100.0f}, avg50{true, 1, 50.0f};
    constexpr slot_setup sum100{true, 0, 100.0f}, sum50{true, 0, 50.0f};
    const mix_row rows[] = {
        {"nothing loaded", {off, off, off, off, off}, 100, 100, {0, 0, 0, 0, 0}},
        {"one average slot", {avg100, off, off, off, off}, 100, 100, {1, 0, 0, 0, 0}},
        {"average divides by the intensities", {avg50, off, off, off, off}, 100, 100, {1, 0, 0, 0, 0}},
        {"sum takes the intensity", {sum50, off, off, off, off}, 100, 100, {0.5f, 0, 0, 0, 0}},
        {"two averages share", {avg100, avg50, off, off, off}, 100, 100, {2.0f / 3, 1.0f / 3, 0, 0, 0}},
        {"master average spares sums", {avg100, sum100, off, off, off}, 0, 100, {0, 1, 0, 0, 0}},
        {"master all removes all", {avg100, sum100, off, off, off}, 100, 0, {0, 0, 0, 0, 0}},
        {"both masters", {avg100, sum100, off, off, off}, 50, 150, {0.75f, 1.5f, 0, 0, 0}},
        {"negative sum subtracts", {off, off, off, {true, 0, -100.0f}, off}, 100, 100, {0, 0, 0, -1, 0}},
        {"negative average counts by magnitude",
         {avg100, off, off, {true, 1, -100.0f}, off}, 100, 100, {0.5f, 0, 0, -0.5f, 0}},
        {"disabled slot takes no part", {avg100, {true, 1, 100.0f, false}, off, off, sum50}, 100, 100,
         {1, 0, 0, 0, 0.5f}},
    };
    for (const mix_row& row : rows) {
        SCOPED_TRACE(row.what);
        state_bytes blob = component->get_state();
        for (std::size_t n = 0; n < 5; ++n)
            if (row.slots[n].loaded)
                velora_test::put_slot(blob, n, velora_test::shifted_lut(delta(n)), "slot.cube");
            else
                velora_test::put_unloaded_slot(blob, n);
        ASSERT_TRUE(component->set_state(blob, false));
        for (std::size_t n = 0; n < 5; ++n) {
            const auto slot = std::to_string(n + 1);
            param_as<kl1::cparameter_continuous_v1>("LUT " + slot + " Intensity")->set(row.slots[n].intensity, false);
            param_as<kl1::cparameter_integral_v1>("LUT " + slot + " Mix Mode")->set(row.slots[n].mode, false);
            param_as<kl1::cparameter_boolean_v1>("LUT " + slot + " Enabled")->set(row.slots[n].enabled, false);
        }
        param_as<kl1::cparameter_continuous_v1>("Master Average")->set(row.master_average, false);
        param_as<kl1::cparameter_continuous_v1>("Master All")->set(row.master_all, false);
        render_setup();

        const auto table = component->render_table();
        const int probe = kl1::lut17_index(8, 4, 12);
        float4 expected = kl1::lut17_identity()[probe];
        for (std::size_t n = 0; n < 5; ++n)
            expected = expected + delta(n) * row.weights[n];
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_NEAR((*table)[probe][lane], expected[lane], 2e-6f) << "lane " << lane;
    }
}

TEST_F(velora_fixture, MixLimitsEveryLaneToTheUnitRange)
{
    state_bytes blob = component->get_state();
    velora_test::put_slot(blob, 0, velora_test::shifted_lut({0.0f, 0.3f, -0.3f, 0.3f}), "up.cube");
    ASSERT_TRUE(component->set_state(blob, false));
    param_as<kl1::cparameter_continuous_v1>("LUT 1 Intensity")->set(150.0f, false);
    render_setup();
    const auto table = component->render_table();
    EXPECT_EQ((*table)[kl1::lut17_index(16, 0, 16)], (float4{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_NEAR((*table)[kl1::lut17_index(0, 16, 0)].g, 0.55f, 1e-6f);
}

TEST_F(velora_fixture, RenderSetupRebuildsOnlyAfterAChange)
{
    state_bytes blob = component->get_state();
    velora_test::put_slot(blob, 2, velora_test::shifted_lut(delta(2)), "three.cube");
    ASSERT_TRUE(component->set_state(blob, false));
    render_setup();
    const auto first = component->render_table();
    EXPECT_NE(*first, kl1::lut17_identity());
    render_setup();
    EXPECT_EQ(component->render_table(), first) << "nothing changed: the same table";

    param_as<kl1::cparameter_continuous_v1>("LUT 3 Intensity")->set(100.0f, true);   // same value
    render_setup();
    EXPECT_NE(component->render_table(), first) << "every accepted set marks the table dirty";
}

TEST_F(velora_fixture, GlobalBypassMakesTheRenderTableTheIdentity)
{
    state_bytes blob = component->get_state();
    velora_test::put_slot(blob, 0, velora_test::shifted_lut(delta(0)), "one.cube");
    ASSERT_TRUE(component->set_state(blob, false));
    render_setup();
    ASSERT_NE(*component->render_table(), kl1::lut17_identity());

    component->set_bypass(true);
    EXPECT_TRUE(component->get_bypass());
    render_setup();
    EXPECT_EQ(*component->render_table(), kl1::lut17_identity());
    component->set_bypass(false);
    render_setup();
    EXPECT_NE(*component->render_table(), kl1::lut17_identity());
}

TEST_F(velora_fixture, AttachResetsTheSlotTablesButNotTheirFlags)
{
    state_bytes blob = component->get_state();
    velora_test::put_slot(blob, 1, velora_test::shifted_lut(delta(1)), "two.cube");
    ASSERT_TRUE(component->set_state(blob, false));
    render_setup();
    component->on_event(kl1::component_event(kl1::event_attach, kl1::invalid_id));
    EXPECT_EQ(*component->render_table(), kl1::lut17_identity());
    EXPECT_TRUE(component->is_loaded(1));
    EXPECT_EQ(component->get_file_name(1), "two.cube");
    component->mix_luts();
    EXPECT_EQ(*component->render_table(), kl1::lut17_identity()) << "slot 2 holds the identity again";
}

TEST_F(velora_fixture, LutDeltaAddsTheDifferenceFromTheIdentity)
{
    const lut17 identity = kl1::lut17_identity();
    lut17 target = velora_test::shifted_lut({0.0f, 0.2f, -0.2f, 0.0f});
    const lut17 before = target;
    component->add_lut_delta(target, velora_test::shifted_lut(delta(3)), 0.0f, false);
    EXPECT_EQ(target, before);
    component->add_lut_delta(target, identity, 0.7f, false);
    EXPECT_EQ(target, before);
    component->add_lut_delta(target, identity, 1.0f, true);
    EXPECT_EQ(target[kl1::lut17_index(16, 0, 0)].r, 1.0f);
    EXPECT_EQ(target[kl1::lut17_index(16, 0, 0)].g, 0.0f);
    EXPECT_EQ(target[kl1::lut17_index(8, 8, 8)], before[kl1::lut17_index(8, 8, 8)]);
}

// ---------------------------------------------------------------------------
// The editor view

TEST_F(velora_fixture, RenderedPreviewsReachTheOpenViewOnly)
{
    auto result = std::make_shared<kl1::image>(2, 2, kl1::pixel_argb32f);
    const kl1::component_event render(kl1::event_render, kl1::invalid_id, nullptr, result);
    component->on_event(render);
    EXPECT_TRUE(view->previews.empty()) << "no view yet";
    component->create_view();
    component->on_event(render);
    EXPECT_TRUE(view->previews.empty()) << "view not open";
    view->open_now = true;
    component->on_event(render);
    ASSERT_EQ(view->previews.size(), 1u);
    EXPECT_EQ(view->previews[0], result);

    const kl1::component_event late = render;
    result.reset();
    view->previews.clear();
    component->on_event(late);
    EXPECT_TRUE(view->previews.empty()) << "the image has gone";
}

TEST_F(velora_fixture, RestoredSlotNamesReachTheOpenView)
{
    component->create_view();
    const state_bytes blob = component->get_state();
    ASSERT_TRUE(component->set_state(blob, false));
    EXPECT_TRUE(view->lut_names.empty());
    view->open_now = true;
    ASSERT_TRUE(component->set_state(blob, false));
    EXPECT_EQ(view->lut_names, (std::vector<int>{0, 1, 2, 3, 4}));
}

} // namespace
