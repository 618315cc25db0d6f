#include <gtest/gtest.h>

#include <cstring>

#include "core/framework/component_doubles.h"
#include "core/framework/state_block.h"
#include "core/framework/version.h"

#ifdef VELORA_NATIVE_TESTS
#include "support/native_utils.h"
#else
#include "core/framework/cutils_win32.h"
#include "core/framework/strings.h"
#endif

namespace {

using kl1::state_bytes;
using velora_test::host_event;
using velora_test::small_component;

struct component_fixture : ::testing::Test {
    velora_test::attached<small_component> c;
    std::shared_ptr<small_component>& component = c.component;
    std::shared_ptr<kl1::cparameter_continuous_v1> gain = c.param_as<kl1::cparameter_continuous_v1>("Gain");
    std::shared_ptr<kl1::cparameter_integral_v1> steps = c.param_as<kl1::cparameter_integral_v1>("Steps");
};

TEST(ComponentBase, UnattachedComponentHasNothing)
{
    auto component = std::make_shared<small_component>();
    EXPECT_EQ(component->get_parameter_count(), 0);
    EXPECT_EQ(component->get_parameter(0), nullptr);
    EXPECT_EQ(component->get_host(), nullptr);
    EXPECT_EQ(component->get_view(), nullptr);
    EXPECT_FALSE(component->has_bypass());
    EXPECT_FALSE(component->get_bypass());
    EXPECT_TRUE(component->get_state().empty());
    EXPECT_EQ(component->get_state_size(), 8u);
    EXPECT_FALSE(component->set_state(state_bytes{'s', '1', 'v', 'c', 0, 0, 0, 0, 0}, false));
    component->set_host(nullptr);
    component->detach_host();
    EXPECT_EQ(component->get_parameter_count(), 0);
}

TEST_F(component_fixture, NamesItselfAfterTheProductAndTheFile)
{
    EXPECT_EQ(component->get_name(), "Velora");
    EXPECT_EQ(component->get_vendor(), "Korvane Labs");
    EXPECT_EQ(component->get_identifier(), std::string("com.korvanelabs.") + kl1::identifier_part);
    const auto v = component->get_version();
    EXPECT_EQ((std::vector<int>{v.major, v.minor, v.third, v.fourth}), (std::vector<int>{3, 2, 0, 0}));

    void* out = nullptr;
    EXPECT_TRUE(component->query_interface("ccomponent_v1", &out));
    EXPECT_EQ(out, static_cast<kl1::ccomponent_v1*>(component.get()));
    EXPECT_FALSE(component->query_interface("icomponent_v1", &out));
    EXPECT_EQ(out, nullptr);

    std::string reason = "full";
    EXPECT_FALSE(component->reject_preset_state(component->get_state(), true, reason));
    EXPECT_TRUE(reason.empty());
}

TEST_F(component_fixture, AttachingBuildsTheParametersAnnouncesItAndTakesTheInitialState)
{
    EXPECT_EQ(component->get_parameter_count(), 5);
    EXPECT_EQ(component->get_host(), c.host);
    EXPECT_EQ(c.host->events, (std::vector<host_event>{{kl1::event_attach, kl1::invalid_id}}));
    EXPECT_EQ(component->initial(), component->get_state());
    EXPECT_EQ(component->get_state().size(), component->get_state_size());
    EXPECT_EQ(component->get_state_size(), 8u + 48u * 5u);
}

TEST_F(component_fixture, LooksParametersUpByIndexIdAndName)
{
    EXPECT_EQ(component->get_parameter(-1), nullptr);
    EXPECT_EQ(component->get_parameter(5), nullptr);
    EXPECT_EQ(component->get_parameter(1), steps);
    EXPECT_EQ(component->get_parameter_by_name("Gain"), component->get_parameter_by_id(kl1::id("Gain")));
    EXPECT_EQ(component->get_parameter_by_name("Gain"), gain);
    EXPECT_EQ(component->get_parameter_by_name("gain"), nullptr);
    EXPECT_EQ(component->get_parameter_by_id(kl1::invalid_id), nullptr);
}

TEST_F(component_fixture, BypassIsTheFirstParameterWithTheBypassFlag)
{
    EXPECT_TRUE(component->has_bypass());
    EXPECT_FALSE(component->get_bypass());
    c.host->events.clear();
    component->set_bypass(true);
    EXPECT_TRUE(component->get_bypass());
    EXPECT_FALSE(c.param_as<kl1::cparameter_boolean_v1>("Hidden")->get());
    EXPECT_EQ(c.host->events, (std::vector<host_event>{{kl1::event_parameter_changed, kl1::id("Bypass")}}));

    auto bare = std::make_shared<kl1::ccomponent_v1>();
    bare->set_host(std::make_shared<kl1::chost_v1>(bare));
    EXPECT_FALSE(bare->has_bypass());
    bare->set_bypass(true);
    EXPECT_FALSE(bare->get_bypass());
}

TEST_F(component_fixture, DetachingDropsViewParametersAndHost)
{
    component->create_view();
    c.host->events.clear();
    component->detach_host();
    EXPECT_EQ(c.host->events, (std::vector<host_event>{{kl1::event_detach, kl1::invalid_id}}));
    EXPECT_EQ(component->get_parameter_count(), 0);
    EXPECT_EQ(component->get_host(), nullptr);
    EXPECT_EQ(component->get_view(), nullptr);
    EXPECT_EQ(gain.use_count(), 1) << "only the test still holds the parameter";
}

#ifndef VELORA_NATIVE_TESTS
std::wstring opened_url;
#endif

TEST_F(component_fixture, ManualOpensTheTutorialPageOverHttps)
{
#ifdef VELORA_NATIVE_TESTS
    auto& urls = velora_test::utils().opened_urls;
    urls.clear();
    component->open_manual();
    ASSERT_EQ(urls.size(), 1u);
    const std::string url = urls[0];
#else
    kl1::cutils_win32::set_url_opener([](const wchar_t* u) { opened_url = u; });
    component->open_manual();
    kl1::cutils_win32::set_url_opener(nullptr);
    const std::string url = kl1::utf16_to_utf8(opened_url);
#endif
    const std::string scheme = "https://", page = "/products/tutorials.php?id=18";
    ASSERT_GT(url.size(), scheme.size() + page.size());
    EXPECT_EQ(url.substr(0, scheme.size()), scheme);
    EXPECT_EQ(url.substr(url.size() - page.size()), page);
    const std::string host = url.substr(scheme.size(), url.size() - scheme.size() - page.size());
    EXPECT_EQ(host.find_first_of("/?#@:"), std::string::npos) << host;
}

// ---------------------------------------------------------------------------
// Parameter section of the state block

TEST_F(component_fixture, StateWritesEveryRecordWithItsIdAndReadsItBack)
{
    gain->set(42.0f, false);
    steps->set(-1, false);
    const state_bytes blob = component->get_state();
    ASSERT_EQ(blob.size(), 8u + 48u * 5u);
    EXPECT_EQ(std::memcmp(blob.data(), "s1vc", 4), 0);
    EXPECT_EQ(kl1::state_block::read<std::int32_t>(blob, 4), 5);
    const auto first = kl1::state_block::read<kl1::parameter_value>(blob, 8);
    EXPECT_EQ(first.type, kl1::parameter_continuous);
    EXPECT_EQ(first.value.f, 42.0f);
    EXPECT_EQ(kl1::state_block::read<std::uint32_t>(blob, 8 + 44), kl1::id("Gain").value());
    EXPECT_EQ(kl1::state_block::read<std::uint32_t>(blob, 8 + 48 + 44), kl1::id("Steps").value());

    gain->reset();
    steps->reset();
    c.host->events.clear();
    ASSERT_TRUE(component->set_state(blob, true));
    EXPECT_EQ(gain->get(), 42.0f);
    EXPECT_EQ(steps->get(), -1);
    EXPECT_EQ(c.host->events.size(), 5u);
    EXPECT_EQ(c.host->count(kl1::event_parameter_changed_by_host), 5u) << "one event per entry, changed or not";
}

TEST_F(component_fixture, DamagedParameterSectionsAreRefusedWholly)
{
    gain->set(42.0f, false);
    const state_bytes good = component->get_state();
    gain->set(7.0f, false);
    c.host->events.clear();

    state_bytes wrong_magic = good;
    wrong_magic[0] = 'S';
    const state_bytes short_by_one(good.begin(), good.end() - 1);
    state_bytes count_too_high = good;
    kl1::state_block::write<std::int32_t>(count_too_high, 4, 6);
    state_bytes huge_count = good;
    kl1::state_block::write<std::int32_t>(huge_count, 4, 0x7fffffff);
    const state_bytes cases[] = {{}, state_bytes(good.begin(), good.begin() + 8), wrong_magic, short_by_one,
                                 count_too_high, huge_count};
    for (const auto& blob : cases) {
        EXPECT_FALSE(component->set_state(blob, false)) << blob.size();
    }
    EXPECT_EQ(gain->get(), 7.0f);
    EXPECT_TRUE(c.host->events.empty());

    state_bytes no_entries = good;
    kl1::state_block::write<std::int32_t>(no_entries, 4, -3);
    EXPECT_TRUE(component->set_state(no_entries, false));
    EXPECT_TRUE(c.host->events.empty());
}

TEST_F(component_fixture, StoredEntriesMeetTheLiveParameters)
{
    state_bytes blob = component->get_state();
    // Entry 0 ("Gain"): 500 with wider stored bounds; entry 1 gets an id that
    // no parameter has; entry 2 ("Hidden", a boolean) gets an integral record.
    auto gain_entry = kl1::state_block::read<kl1::parameter_value>(blob, 8);
    gain_entry.value.f = 500.0f;
    gain_entry.max_value.f = 1000.0f;
    kl1::state_block::write(blob, 8, gain_entry);
    kl1::state_block::write<std::uint32_t>(blob, 8 + 48 + 44, 0x12345678u);
    auto hidden_entry = kl1::state_block::read<kl1::parameter_value>(blob, 8 + 96);
    hidden_entry.type = kl1::parameter_integral;
    kl1::state_block::write(blob, 8 + 96, hidden_entry);
    c.host->events.clear();

    ASSERT_TRUE(component->set_state(blob, false));
    EXPECT_EQ(gain->get(), 150.0f);
    EXPECT_EQ(gain->get_value().max_value.f, 150.0f) << "the live bounds stay";
    EXPECT_EQ(c.host->events, (std::vector<host_event>{{kl1::event_parameter_changed, kl1::id("Gain")},
                                                       {kl1::event_parameter_not_converted, 0x12345678u},
                                                       {kl1::event_parameter_changed, kl1::id("Tint")},
                                                       {kl1::event_parameter_changed, kl1::id("Bypass")}}));
    EXPECT_TRUE(c.host->has_unconverted_parameters());
}

// ---------------------------------------------------------------------------
// Undo ring and snapshots

struct undo_fixture : component_fixture {
    std::shared_ptr<velora_test::fake_view> view = component->next_view;

    void SetUp() override
    {
        component->create_view();
        view->open_now = true;
        component->store_saved_state();
        component->clear_undo();
    }
    // One control edit: the view records before and after the change.
    void edit(float value)
    {
        component->record_undo_step(true);
        gain->set(value, false);
        component->record_undo_step(false);
    }
};

TEST_F(undo_fixture, NothingToUndoOrRedoAfterClearing)
{
    gain->set(5.0f, false);
    component->undo();
    component->redo();
    EXPECT_EQ(gain->get(), 5.0f);
    EXPECT_EQ(component->position(), 0);
}

TEST_F(undo_fixture, OneEditUndoesToTheValueBeforeAndRedoesToTheValueAfter)
{
    edit(30.0f);
    component->undo();
    EXPECT_EQ(gain->get(), 100.0f);
    component->redo();
    EXPECT_EQ(gain->get(), 30.0f);
    component->redo();
    EXPECT_EQ(gain->get(), 30.0f);
}

TEST_F(undo_fixture, FortyEditsKeepTheLastThirtyTwoStates)
{
    for (int i = 1; i <= 40; ++i)
        edit(static_cast<float>(i));
    for (int expected = 39; expected >= 9; --expected) {
        component->undo();
        ASSERT_EQ(gain->get(), static_cast<float>(expected));
    }
    component->undo();
    EXPECT_EQ(gain->get(), 9.0f) << "the 32nd undo has nothing left";
    EXPECT_EQ(component->position(), 9);
}

TEST_F(undo_fixture, ANewEditAfterUndoingDropsTheRedoBranchButKeepsTheOldStates)
{
    for (int i = 1; i <= 40; ++i)
        edit(static_cast<float>(i));
    for (int i = 0; i < 20; ++i)
        component->undo();
    ASSERT_EQ(gain->get(), 20.0f);
    edit(77.0f);
    component->redo();
    EXPECT_EQ(gain->get(), 77.0f);

    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
        component->undo();
        seen.push_back(gain->get());
    }
    std::vector<float> expected;
    for (int v = 20; v >= 9; --v)
        expected.push_back(static_cast<float>(v));
    expected.resize(40, 9.0f);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(component->top() - component->depth(), 9);
}

TEST_F(undo_fixture, NothingIsRecordedWhileTheEditorIsClosed)
{
    edit(10.0f);
    view->open_now = false;
    EXPECT_EQ(component->record_undo_step(true), 1);
    EXPECT_EQ(component->position(), 1);
    gain->set(20.0f, false);
    component->undo();
    EXPECT_EQ(gain->get(), 100.0f) << "undo still works on what was recorded";
}

TEST_F(undo_fixture, ChangesMadeByAnUndoRecordNoStepOfTheirOwn)
{
    edit(10.0f);
    edit(20.0f);
    // A view that records a step for every change it hears of.
    struct recording_view : velora_test::fake_view {
        std::weak_ptr<small_component> owner;
        void on_parameter_changed(std::shared_ptr<kl1::iparameter_v1>, bool) override
        {
            if (auto o = owner.lock())
                o->record_undo_step(true);
        }
    };
    auto eager = std::make_shared<recording_view>();
    eager->open_now = true;
    eager->owner = component;
    component->next_view = eager;
    component->create_view();
    component->undo();
    EXPECT_EQ(gain->get(), 10.0f);
    EXPECT_EQ(component->position(), 1);
    EXPECT_EQ(component->top(), 2);
    EXPECT_FALSE(component->restoring());
}

TEST_F(undo_fixture, GotoMovesWithinReachOnly)
{
    for (int i = 1; i <= 5; ++i)
        edit(static_cast<float>(i * 10));
    c.host->events.clear();
    component->goto_undo_step(5);
    EXPECT_TRUE(c.host->events.empty());
    EXPECT_FALSE(component->restoring());

    component->goto_undo_step(2);
    EXPECT_EQ(gain->get(), 20.0f);
    EXPECT_EQ(component->position(), 2);
    component->goto_undo_step(4);
    EXPECT_EQ(gain->get(), 40.0f);
    component->goto_undo_step(6);
    component->goto_undo_step(-1);
    EXPECT_EQ(gain->get(), 40.0f);
    EXPECT_EQ(component->position(), 4);
    EXPECT_FALSE(component->restoring());
}

TEST_F(undo_fixture, SnapshotsRestoreTheAttachedAndTheOpeningState)
{
    gain->set(60.0f, false);
    component->store_saved_state();
    gain->set(10.0f, false);
    c.host->events.clear();

    EXPECT_TRUE(component->restore_saved_state());
    EXPECT_EQ(gain->get(), 60.0f);
    ASSERT_FALSE(c.host->events.empty());
    EXPECT_EQ(c.host->events.front(), (host_event{kl1::event_editor_cancel, kl1::invalid_id}));
    EXPECT_EQ(c.host->count(kl1::event_parameter_changed), 5u);

    EXPECT_TRUE(component->restore_initial_state());
    EXPECT_EQ(gain->get(), 100.0f);
    EXPECT_EQ(component->position(), 0) << "restores leave the undo positions alone";
}

TEST_F(undo_fixture, RedoIntoAnEmptyEntryMovesButChangesNothing)
{
    component->record_undo_step(true);   // an edit whose end is never recorded
    gain->set(20.0f, false);
    component->undo();
    EXPECT_EQ(gain->get(), 100.0f);
    c.host->events.clear();
    component->redo();
    EXPECT_EQ(gain->get(), 100.0f);
    EXPECT_EQ(component->position(), 1);
    EXPECT_TRUE(c.host->events.empty());
}

} // namespace
