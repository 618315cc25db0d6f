#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/component/lut_mixer.h"
#include "core/lut/lut_data.h"
#include "core/framework/state_block.h"
#include "support/fake_component.h"
#include "core/component/velora_fixture.h"

namespace {

using kl1::float4;
using kl1::state_bytes;
using velora_test::temp_folder;
using velora_test::velora_fixture;

constexpr int probe = kl1::lut17_index(8, 4, 12);

struct lut_fixture : velora_fixture {
    temp_folder folder;

    float4 probe_value() { return (*component->render_table())[probe]; }
    static float4 expected_probe(float4 shift) { return kl1::lut17_identity()[probe] + float4{0, shift.r, shift.g, shift.b}; }
};

void expect_near(const float4& got, const float4& want, float tolerance)
{
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(got[lane], want[lane], tolerance) << "lane " << lane;
}

TEST_F(lut_fixture, LoadsCubeAnd3dlFilesByTheirExtensionInAnyCase)
{
    struct row {
        const char* name;
        bool cube;
        float tolerance;
    };
    const row rows[] = {{"warm.cube", true, 1e-6f}, {"WARM.CUBE", true, 1e-6f}, {"teal.3dl", false, 2e-4f},
                        {"Teal.3Dl", false, 2e-4f}};
    for (std::size_t n = 0; n < 4; ++n) {
        const std::string path = folder.file(rows[n].name);
        const float4 shift = delta(n);
        rows[n].cube ? velora_test::write_cube(path, shift) : velora_test::write_3dl(path, shift);
        // Only this slot takes part, in sum mode at 100.
        for (std::size_t other = 0; other < n; ++other)
            param_as<kl1::cparameter_boolean_v1>("LUT " + std::to_string(other + 1) + " Enabled")->set(false, false);
        c.host->events.clear();

        ASSERT_TRUE(component->load_lut(path, n)) << path;
        EXPECT_TRUE(component->is_loaded(n));
        EXPECT_EQ(component->get_file_name(n), path);
        expect_near(probe_value(), expected_probe(shift), rows[n].tolerance);
        EXPECT_TRUE(c.host->events.empty()) << "loading mixes at once, without events";
    }
}

// What the editor and the stand-in hosts reach through icomponent_v1 alone.
TEST_F(lut_fixture, TheMixersOwnOperationsThroughTheComponentInterface)
{
    kl1::icomponent_v1& plain = *component;
    const std::string path = folder.file("warm.cube");
    velora_test::write_cube(path, delta(0));
    ASSERT_TRUE(kl1::is_lut_mixer(plain));
    EXPECT_FALSE(kl1::lut_slot_loaded(plain, 2));

    ASSERT_TRUE(kl1::load_lut(plain, path, 2));
    EXPECT_TRUE(kl1::lut_slot_loaded(plain, 2));
    EXPECT_TRUE(component->is_loaded(2));
    EXPECT_EQ(kl1::lut_file_name(plain, 2), path);
    EXPECT_EQ(kl1::published_render_table(plain), component->render_table()) << "the published table, not a copy";

    EXPECT_FALSE(kl1::load_lut(plain, folder.file("warm.cube.txt"), 0));
    EXPECT_FALSE(kl1::load_lut(plain, path, 5));
    EXPECT_FALSE(kl1::lut_slot_loaded(plain, 5));
    EXPECT_EQ(kl1::lut_file_name(plain, 5), "");
    velora_test::write_cube(folder.file("short.cube"), delta(1), 10);
    EXPECT_THROW(kl1::load_lut(plain, folder.file("short.cube"), 1), std::logic_error) << "the reader's error passes";
    EXPECT_FALSE(kl1::lut_slot_loaded(plain, 1));
}

TEST(LutMixer, AnotherComponentHasNoSlotsAndNoTable)
{
    velora_test::fake_component other;
    EXPECT_FALSE(kl1::is_lut_mixer(other));
    EXPECT_FALSE(kl1::load_lut(other, "any.cube", 0));
    EXPECT_FALSE(kl1::lut_slot_loaded(other, 0));
    EXPECT_EQ(kl1::lut_file_name(other, 0), "");
    EXPECT_EQ(kl1::published_render_table(other), nullptr);
}

// Every look is folded into one 17-point table. A LUT on a finer grid loses
// what lies between the 17 points: little for a smooth look, most where a
// curve is steep. Measured against the file's own grid at 65 points per
// axis (off both grids), red, green and blue.
struct fold_error {
    double largest = 0;
    double mean = 0;
};

fold_error fold_error_of(velora_fixture& f, const std::string& path)
{
    bool ok = false;
    const kl1::lut_data file = kl1::lut_file_format(path) == "3dl" ? kl1::read_3dl_lut(path, &ok)
                                                                    : kl1::read_cube_lut(path, &ok);
    EXPECT_TRUE(ok) << path;
    EXPECT_TRUE(f.component->load_lut(path, 0)) << path;
    const auto table = f.component->render_table();
    constexpr std::size_t probes = 65;
    fold_error e;
    double sum = 0;
    for (std::size_t r = 0; r < probes; ++r)
        for (std::size_t g = 0; g < probes; ++g)
            for (std::size_t b = 0; b < probes; ++b) {
                const float4 want = file.sample_grid(probes, r, g, b);
                const float4 in{1.0f, r / 64.0f, g / 64.0f, b / 64.0f};
                const float4 got = kl1::lut17_lookup(*table, in);
                for (int lane = 1; lane < 4; ++lane) {
                    const double d = std::abs(static_cast<double>(got[lane]) - want[lane]);
                    e.largest = std::max(e.largest, d);
                    sum += d;
                }
            }
    e.mean = sum / (3.0 * probes * probes * probes);
    return e;
}

TEST_F(lut_fixture, FoldingIntoSeventeenPointsCostsLittleEvenOnASteepLut)
{
    struct row {
        const char* file;
        double largest, mean;   // bounds, a little above what is measured
    };
    const row rows[] = {
        {"warm-film.cube", 2e-6, 1e-6},         // on the 17-point grid already: exact
        {"teal-orange.3dl", 2e-6, 1e-6},
        {"log-to-display.cube", 0.02, 0.0015},   // 33 points, steep near black
    };
    for (const row& r : rows) {
        const fold_error e = fold_error_of(*this, std::string(VELORA_EXAMPLE_LUTS) + "/" + r.file);
        std::printf("%s: largest %.6f, mean %.6f (%.2f and %.3f of 255)\n", r.file, e.largest, e.mean,
                    e.largest * 255, e.mean * 255);
        EXPECT_LE(e.largest, r.largest) << r.file;
        EXPECT_LE(e.mean, r.mean) << r.file;
    }
}

TEST_F(lut_fixture, OtherExtensionsSlotsAndMissingFilesChangeNothing)
{
    const std::string good = folder.file("good.cube");
    velora_test::write_cube(good, delta(0));
    const std::string wrong_extension = folder.file("good.cube.txt");
    velora_test::write_cube(wrong_extension, delta(0));
    const std::string no_dot = folder.file("goodcube");
    velora_test::write_cube(no_dot, delta(0));

    const state_bytes before = component->get_state();
    const auto table = component->render_table();
    EXPECT_FALSE(component->load_lut(wrong_extension, 0));
    EXPECT_FALSE(component->load_lut(no_dot, 0));
    EXPECT_FALSE(component->load_lut(folder.file("absent.cube"), 0));
    EXPECT_FALSE(component->load_lut(folder.file("absent.3dl"), 0));
    EXPECT_FALSE(component->load_lut(good, 5));
    EXPECT_EQ(component->get_state(), before);
    EXPECT_EQ(component->render_table(), table);
}

TEST_F(lut_fixture, DamagedFilesRaiseTheReadersErrorAndChangeNothing)
{
    const std::string kept = folder.file("kept.cube");
    velora_test::write_cube(kept, delta(1));
    ASSERT_TRUE(component->load_lut(kept, 1));

    const std::string short_cube = folder.file("short.cube");
    velora_test::write_cube(short_cube, delta(2), 4912);
    const std::string short_3dl = folder.file("short.3dl");
    velora_test::write_3dl(short_3dl, delta(2), 4912);

    const state_bytes before = component->get_state();
    const auto table = component->render_table();
    for (const std::string& damaged : {short_cube, short_3dl}) {
        for (std::size_t slot : {std::size_t{1}, std::size_t{3}}) {
            EXPECT_THROW(component->load_lut(damaged, slot), std::logic_error) << damaged;
        }
    }
    EXPECT_EQ(component->get_state(), before);
    EXPECT_EQ(component->render_table(), table);
    EXPECT_EQ(component->get_file_name(1), kept);
}

TEST_F(lut_fixture, LoadingUnderGlobalBypassStillShowsTheMix)
{
    component->set_bypass(true);
    render_setup();
    const std::string path = folder.file("look.cube");
    velora_test::write_cube(path, delta(0));
    ASSERT_TRUE(component->load_lut(path, 0));
    expect_near(probe_value(), expected_probe(delta(0)), 1e-6f);
    render_setup();
    expect_near(probe_value(), expected_probe(delta(0)), 1e-6f);   // nothing changed since the last set-up
    param_as<kl1::cparameter_continuous_v1>("Master All")->set(100.0f, false);
    render_setup();
    EXPECT_EQ(*component->render_table(), kl1::lut17_identity());
}

TEST_F(lut_fixture, LongPathsKeepTheirFullLengthAndTheirFirst254Bytes)
{
    velora_test::write_cube(folder.file("deep.cube"), delta(3));
    std::string path = folder.file("");
    while (path.size() < 300)
        path += "./";
    path += "deep.cube";
    ASSERT_TRUE(component->load_lut(path, 3));
    EXPECT_EQ(component->get_file_name(3), path);

    const state_bytes blob = component->get_state();
    const std::size_t block = velora_test::slot_block(3);
    EXPECT_EQ(kl1::state_block::read<std::int32_t>(blob, block + velora_test::slot_name_length_at),
              static_cast<std::int32_t>(path.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data() + block + velora_test::slot_name_at)),
              path.substr(0, 254));

    velora_test::attached<kl1::velora> other;
    ASSERT_TRUE(other.component->set_state(blob, false));
    EXPECT_TRUE(other.component->is_loaded(3));
    EXPECT_EQ(other.component->get_file_name(3), path.substr(0, 254));
    other.component->mix_luts();
    EXPECT_EQ(*other.component->render_table(), *component->render_table());
}

TEST_F(lut_fixture, ExportCopiesTheRenderTable)
{
    EXPECT_FALSE(component->export_lut(nullptr));
    kl1::lut_data identity(17);
    identity.set_identity();
    kl1::lut_data out(2);
    ASSERT_TRUE(component->export_lut(&out));
    EXPECT_EQ(out.edge_length, 17u);
    EXPECT_EQ(out.points, identity.points);

    const std::string path = folder.file("look.cube");
    velora_test::write_cube(path, delta(4));
    ASSERT_TRUE(component->load_lut(path, 4));
    void* exporter = nullptr;
    ASSERT_TRUE(component->query_interface("lut_exporter", &exporter));
    ASSERT_TRUE(static_cast<kl1::lut_exporter*>(exporter)->export_lut(&out));
    EXPECT_EQ(out.points, *component->render_table());
}

TEST_F(lut_fixture, UndoTakesBackALoadedFile)
{
    component->create_view();
    view->open_now = true;
    component->store_saved_state();
    component->clear_undo();

    const std::string path = folder.file("look.3dl");
    velora_test::write_3dl(path, delta(2));
    component->record_undo_step(true);
    ASSERT_TRUE(component->load_lut(path, 2));
    component->record_undo_step(false);

    component->undo();
    EXPECT_FALSE(component->is_loaded(2));
    render_setup();
    EXPECT_EQ(*component->render_table(), kl1::lut17_identity());
    component->redo();
    EXPECT_TRUE(component->is_loaded(2));
    EXPECT_EQ(component->get_file_name(2), path);
    render_setup();
    expect_near(probe_value(), expected_probe(delta(2)), 2e-4f);
}

// The whole road through the exported factory: attach, load both formats,
// mix at a render set-up, process pixels, save and restore the state.
TEST(VeloraEndToEnd, FactoryComponentLoadsMixesRendersAndRestores)
{
    temp_folder folder;
#ifdef VELORA_NATIVE_TESTS
    std::shared_ptr<kl1::icomponent_v1> component(new kl1::velora());
#else
    std::shared_ptr<kl1::icomponent_v1> component(create_ccomponent());
#endif
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    auto* mixer = dynamic_cast<kl1::velora*>(component.get());
    ASSERT_NE(mixer, nullptr);

    const float4 warm{0.0f, 0.04f, 0.0f, -0.04f}, green{0.0f, 0.0f, 0.03f, 0.0f};
    velora_test::write_cube(folder.file("warm.cube"), warm);
    velora_test::write_3dl(folder.file("green.3dl"), green);
    ASSERT_TRUE(mixer->load_lut(folder.file("warm.cube"), 0));
    ASSERT_TRUE(mixer->load_lut(folder.file("green.3dl"), 1));
    auto half = component->get_parameter_by_name("LUT 2 Intensity")->get_value();
    half.value.f = 50.0f;
    component->get_parameter_by_name("LUT 2 Intensity")->set_value(half, true);
    component->get_host()->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));

    const float4 in{0.7f, 0.5f, 0.5f, 0.5f};
    float4 out;
    component->process_pixel(10, 20, &in, &out);
    expect_near(out, in + warm + green * 0.5f, 2e-4f);
    EXPECT_EQ(out.a, 0.7f);

    const state_bytes saved = component->get_state();
    std::shared_ptr<kl1::icomponent_v1> restored(new kl1::velora());
    restored->set_host(std::make_shared<kl1::chost_v1>(restored));
    ASSERT_TRUE(restored->set_state(saved, true));
    restored->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    float4 again;
    restored->process_pixel(10, 20, &in, &again);
    EXPECT_EQ(again, out);
    EXPECT_EQ(restored->get_state(), saved);
}

} // namespace
