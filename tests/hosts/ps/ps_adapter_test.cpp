// The adapter through PluginMain, as Photoshop drives it: the selectors,
// the globals, the registry entry and the scripting descriptor of a run,
// and damaged input from the host, which must change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "hosts/ps/ps_hex_text.h"
#include "hosts/ps/ps_keys.h"
#include "ps_fixture.h"
#include "tools/ps-host/settings.h"

#ifdef VELORA_NATIVE_TESTS
#include "support/native_utils.h"
#endif

namespace {

using namespace kl1::photoshop;
using ps_host::code;
using ps_test::linked_filter;

const std::string identifier = "3F8A2C71-5D4E-4B9A-9C1F-7E2D6A0B5C84";

float parameter(kl1::velora& c, const char* name) { return c.get_parameter_by_name(name)->get_value().value.f; }

ps_host::descriptor state_script(const std::string& text)
{
    ps_host::descriptor d;
    d.put(ps_host::state_text_key, ps_host::value::of_text(text));
    return d;
}

TEST(PluginMain, AFirstRunWithAnEmptyRegistryKeepsTheInitialStateAndRecordsIt)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(8, 4, 16);
    const auto r = f.run(doc);
    ASSERT_EQ(r.result, 0) << ps_host::result_name(r.result);
    EXPECT_EQ(r.selectors, (std::vector<std::int16_t>{2, 3, 5}));
    EXPECT_EQ(parameter(f.component(), "LUT 1 Intensity"), 100.0f);

    const auto entry = f.host.reg.find(identifier);
    ASSERT_NE(entry, f.host.reg.end());
    EXPECT_TRUE(entry->second.persistent);
    const ps_host::value* block = entry->second.d.find(code("psc1"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->type, ps_host::type_data);
    const kl1::state_bytes state = f.component().get_state();
    EXPECT_EQ(block->bytes, std::string(state.begin(), state.end()));
    EXPECT_EQ(block->bytes.size(), 395500u);

    ASSERT_TRUE(r.recorded);
    std::vector<std::string> keys;
    for (const auto& i : r.recorded->items)
        keys.push_back(four_cc_text(i.key));
    EXPECT_EQ(keys, (std::vector<std::string>{"BLDF", "LEKK", "K6TO", "UKF1", "FBTN", "H1SJ", "VUFN", "SH6P", "4M8I",
                                              "1JN0", "54SL", "D2FQ", "E62K", "TCAG", "R5Q3", "KlSt"}));
    EXPECT_EQ(r.recorded->items[0].v.type, ps_host::type_float);
    EXPECT_EQ(r.recorded->items[1].v.type, ps_host::type_boolean);
    EXPECT_EQ(r.recorded->items.back().v.bytes, ps_test::hex_text(state)) << "lower case; the host dropped the NUL";
    EXPECT_EQ(f.host.misuse, 0);
    EXPECT_EQ(f.host.live_descriptors(), 0);
    EXPECT_EQ(f.host.live_buffers(), 0);
    EXPECT_EQ(f.host.live_handles(), 1) << "only the parameters handle, which the host keeps";
}

TEST(PluginMain, TheNextRunStartsFromTheStateTheRegistryHolds)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(4, 4, 8);
    const kl1::state_bytes stored = ps_test::example_state(55.0f);
    f.host.reg[identifier].d.put(code("psc1"), ps_host::value::of_data(std::string(stored.begin(), stored.end())));
    f.host.reg[identifier].persistent = true;
    ASSERT_EQ(f.run(doc).result, 0);
    EXPECT_EQ(parameter(f.component(), "LUT 1 Intensity"), 55.0f);
    EXPECT_TRUE(f.component().is_loaded(0));
}

TEST(PluginMain, ScriptValuesApplyAndAPartialScriptChangesOnlyItsKeys)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(4, 4, 8);
    ps_host::descriptor d;
    d.put(code("BLDF"), ps_host::value::of_float(35.0));
    ASSERT_EQ(f.run(doc, d).result, 0);
    EXPECT_EQ(parameter(f.component(), "LUT 1 Intensity"), 35.0f);
    ps_host::descriptor e;
    e.put(code("LEKK"), ps_host::value::of_boolean(false));
    ASSERT_EQ(f.run(doc, e).result, 0);
    EXPECT_EQ(parameter(f.component(), "LUT 1 Intensity"), 35.0f);
    EXPECT_EQ(f.component().get_parameter_by_name("LUT 1 Enabled")->get_value().value.b, 0);
}

TEST(PluginMain, AReplayedActionAppliesTheValuesFirstAndTheRecordedStateLast)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(4, 4, 8);
    ASSERT_EQ(f.run(doc, state_script(ps_test::hex_text(ps_test::example_state(40.0f)))).result, 0);
    const auto recorded = f.run(doc).recorded;
    ASSERT_TRUE(recorded);
    const kl1::state_bytes at_record = f.component().get_state();
    ps_host::descriptor other;
    other.put(code("BLDF"), ps_host::value::of_float(5.0));
    ASSERT_EQ(f.run(doc, other).result, 0);
    // The recorded step, with one value changed by hand before its state:
    // the state comes last and wins.
    ps_host::descriptor replay = *recorded;
    replay.find(code("BLDF"))->real = 90.0;
    ASSERT_EQ(f.run(doc, replay).result, 0);
    EXPECT_EQ(f.component().get_state(), at_record);
}

void state_text_round_trip(bool keep)
{
    ps_host::session_options o;
    o.keep_text_nul = keep;
    linked_filter f(o);
    auto doc = ps_test::pattern_document(4, 4, 8);
    ASSERT_EQ(f.run(doc, state_script(ps_test::hex_text(ps_test::example_state(20.0f)))).result, 0);
    const auto recorded = f.run(doc).recorded;
    ASSERT_TRUE(recorded);
    const std::string& text = recorded->find(state_key)->bytes;
    EXPECT_EQ(text.size(), 2 * 395500u + (keep ? 1 : 0));
    EXPECT_EQ(text.back() == '\0', keep);
    ps_host::descriptor other;
    other.put(code("BLDF"), ps_host::value::of_float(99.0));
    ASSERT_EQ(f.run(doc, other).result, 0);
    const auto replayed = f.run(doc, *recorded);
    EXPECT_EQ(replayed.result, 0);
    EXPECT_EQ(parameter(f.component(), "LUT 1 Intensity"), 20.0f);
}

TEST(PluginMain, TheStateTextRoundTripsWhenTheHostDropsItsNul) { state_text_round_trip(false); }

TEST(PluginMain, TheStateTextRoundTripsWhenTheHostKeepsItsNul) { state_text_round_trip(true); }

// What a failed run must leave alone.
struct untouched {
    linked_filter& f;
    ps_host::document& doc;
    kl1::state_bytes state;
    std::vector<std::uint16_t> samples;
    std::string registry;
    untouched(linked_filter& f, ps_host::document& doc)
        : f(f), doc(doc), state(f.component().get_state()), samples(ps_test::samples_of(doc)),
          registry(ps_host::registry_text(f.host.reg))
    {
    }
    void check(const ps_host::run_result& r, std::int16_t code, const std::string& what)
    {
        EXPECT_EQ(r.result, code) << what << ": " << ps_host::result_name(r.result);
        EXPECT_EQ(r.failed_selector, ps::filterSelectorStart) << what;
        EXPECT_TRUE(f.component().get_state() == state) << what << ": the component is as it was";
        EXPECT_TRUE(ps_test::samples_of(doc) == samples) << what << ": the document is as it was";
        EXPECT_EQ(ps_host::registry_text(f.host.reg), registry) << what << ": Finish was not sent";
        EXPECT_EQ(f.host.live_descriptors(), 0) << what;
        EXPECT_EQ(f.host.live_buffers(), 0) << what;
        EXPECT_EQ(f.host.misuse, 0) << what;
    }
};

std::vector<std::size_t> cut_lengths(std::size_t size)
{
    std::vector<std::size_t> n;
    for (std::size_t k = 0; k <= 80 && k < size; ++k)
        n.push_back(k);
    for (std::size_t k = 81; k < size; k += 4099)
        n.push_back(k);
    // Around the ends of the parameter entries and of every slot block.
    for (std::size_t edge : {8 + 48 * 23, 8 + 48 * 23 + 8, 8 + 48 * 23 + 8 + 78876, 395500 - 78876})
        for (std::size_t d = 0; d < 3; ++d)
            if (edge + d >= 1 && edge + d - 1 < size)
                n.push_back(edge + d - 1);
    n.push_back(size - 1);
    return n;
}

TEST(PluginMain, AStateTextCutShortOrHoldingOtherCharactersFailsAndChangesNothing)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(3, 2, 8);
    ASSERT_EQ(f.run(doc, state_script(ps_test::hex_text(ps_test::example_state(30.0f)))).result, 0);
    const std::string text = ps_test::hex_text(ps_test::example_state(60.0f));
    untouched before(f, doc);
    for (std::size_t n : cut_lengths(text.size())) {
        ps_host::descriptor d = state_script(text.substr(0, n));
        d.put(code("BLDF"), ps_host::value::of_float(1.0));
        // An even cut of whole bytes decodes and the component refuses it.
        before.check(f.run(doc, d), ps::errPlugInPropertyUndefined, "cut at " + std::to_string(n));
    }
    std::string bad = text;
    bad[2 * 600] = 'g';
    before.check(f.run(doc, state_script(bad)), ps::errPlugInPropertyUndefined, "a letter that is no digit");
    bad = text;
    bad[1001] = '\0';
    before.check(f.run(doc, state_script(bad)), ps::errPlugInPropertyUndefined, "a NUL inside");
    // Upper-case digits are digits.
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(f.run(doc, state_script(upper)).result, 0);
    EXPECT_EQ(parameter(f.component(), "LUT 1 Intensity"), 60.0f);
}

TEST(PluginMain, ADamagedOrForeignRegistryEntryFailsAndChangesNothing)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(3, 2, 16);
    ASSERT_EQ(f.run(doc, state_script(ps_test::hex_text(ps_test::example_state(30.0f)))).result, 0);
    const std::string good = f.host.reg[identifier].d.find(code("psc1"))->bytes;
    auto with_entry = [&](const ps_host::descriptor& d, const std::string& what) {
        const ps_host::registry kept = f.host.reg;
        f.host.reg[identifier].d = d;
        untouched before(f, doc);
        before.check(f.run(doc), ps::errPlugInPropertyUndefined, what);
        f.host.reg = kept;
    };
    for (std::size_t n : cut_lengths(good.size())) {
        // The parameter section alone is a state the component takes.
        if (n == 8 + 48 * 23)
            continue;
        ps_host::descriptor d;
        d.put(code("psc1"), ps_host::value::of_data(good.substr(0, n)));
        with_entry(d, "cut at " + std::to_string(n));
    }
    // A block whose velora section is not this component's: its parameter
    // entries would apply before the section is refused.
    std::string foreign = good;
    foreign[8 + 48 * 23] = 'x';
    foreign[8 + 48 * 1 + 4] = 0;   // LUT 1 Intensity's value bytes changed too
    ps_host::descriptor d;
    d.put(code("psc1"), ps_host::value::of_data(foreign));
    with_entry(d, "a foreign velora section");
    ps_host::descriptor no_block;
    no_block.put(code("othr"), ps_host::value::of_data(good));
    with_entry(no_block, "an entry without 'psc1'");
    ps_host::descriptor wrong_type;
    wrong_type.put(code("psc1"), ps_host::value::of_integer(5));
    with_entry(wrong_type, "'psc1' that is no raw data");
    // The good block still works.
    EXPECT_EQ(f.run(doc).result, 0);
}

TEST(PluginMain, ScriptValuesTheFilterCannotTakeFailTheRunAndChangeNothing)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(3, 2, 8);
    ASSERT_EQ(f.run(doc).result, 0);
    untouched before(f, doc);
    ps_host::descriptor nan;
    nan.put(code("BLDF"), ps_host::value::of_float(std::numeric_limits<double>::infinity()));
    before.check(f.run(doc, nan), ps::errPlugInPropertyUndefined, "an infinite intensity");
    ps_host::descriptor enumeration;
    enumeration.put(code("BLDF"), ps_host::value::of_float(12.0));
    enumeration.put(code("DDFB"), ps_host::value::of_enumerated(code("DDFB"), code("PRVQ")));
    before.check(f.run(doc, enumeration), ps::errPlugInPropertyUndefined, "a mix mode outside PRV0..PRVE");
    ps_host::descriptor type;
    type.put(code("LEKK"), ps_host::value::of_float(1.0));
    before.check(f.run(doc, type), ps::errPlugInPropertyUndefined, "an enabled switch given as a float");
}

// A run by hand, with the records damaged between Prepare and Start.
void damaged_start(const std::function<void(ps_host::session&)>& damage, std::int16_t want, const std::string& what)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(6, 5, 16);
    doc.add_selection();
    const auto samples = ps_test::samples_of(doc);
    f.host.begin(doc, {});
    ASSERT_EQ(f.host.call(ps::filterSelectorPrepare), 0);
    damage(f.host);
    EXPECT_EQ(f.host.call(ps::filterSelectorStart), want) << what;
    f.host.end();
    EXPECT_EQ(f.host.plane_writes, 0) << what;
    EXPECT_TRUE(ps_test::samples_of(doc) == samples) << what;
    EXPECT_EQ(f.host.live_buffers(), 0) << what;
}

TEST(PluginMain, AbsurdDocumentsAndChannelsGiveTheirCodeAndWriteNothing)
{
    damaged_start([](ps_host::session& h) { h.target_channels()[0].bounds = {0, 0, -5, 10}; },
                  ps::errPlugInHostInsufficient, "a channel of negative height");
    damaged_start([](ps_host::session& h) { h.target_channels()[0].bounds = {0, 0, 5, 400000}; },
                  ps::errPlugInHostInsufficient, "a channel wider than any document");
    damaged_start([](ps_host::session& h) {
        h.target_channels()[0].bounds = {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647};
    }, ps::errPlugInHostInsufficient, "a channel as large as the bounds can say");
    damaged_start([](ps_host::session& h) { h.target_channels()[1].bounds = {0, 0, 5, 7}; },
                  ps::errPlugInHostInsufficient, "channels of different sizes");
    damaged_start([](ps_host::session& h) { h.target_channels()[2].next = &h.target_channels()[0]; },
                  ps::errPlugInHostInsufficient, "a channel list without end");
    // The filter reads the document's fields of version 0 and a channel's up
    // to version 1.
    damaged_start([](ps_host::session& h) { h.target_channels()[1].minVersion = 2; }, ps::errPlugInHostInsufficient,
                  "a channel record of a later version only");
    damaged_start([](ps_host::session& h) { h.document_info().minVersion = 1; }, ps::errPlugInHostInsufficient,
                  "a document record of a later version only");
    damaged_start([](ps_host::session& h) { h.target_channels()[2].maxVersion = 0; }, ps::errPlugInHostInsufficient,
                  "a channel record of version 0, which has no write port");
    damaged_start([](ps_host::session& h) { h.document_info().depth = 32; }, ps::errUnknownPort, "32 bits a channel");
    damaged_start([](ps_host::session& h) { h.document_info().depth = 1; }, ps::errUnknownPort, "1 bit a channel");
    damaged_start([](ps_host::session& h) { h.target_channels()[2].channelType = 20; }, ps::errUnknownPort,
                  "a spot colour channel");
    damaged_start([](ps_host::session& h) { h.document_info().imageMode = ps::plugInModeCMYK64; }, ps::filterBadMode,
                  "a document description of another mode than the filter record's");
    damaged_start([](ps_host::session& h) { h.document_info().targetCompositeChannels = nullptr; },
                  ps::errPlugInHostInsufficient, "no target channels");
    damaged_start([](ps_host::session& h) { h.record().documentInfo = nullptr; }, ps::errPlugInHostInsufficient,
                  "no document");
    damaged_start([](ps_host::session& h) { h.target_channels()[1].writePort = nullptr; },
                  ps::errPlugInHostInsufficient, "a channel that cannot be written");
    damaged_start([](ps_host::session& h) { h.target_channels()[0].port = reinterpret_cast<ps::PIChannelPort>(&h); },
                  ps::errPlugInHostInsufficient, "a port the host never gave");
}

TEST(PluginMain, RecordsThatNeedOnlyTheVersionsTheFilterReadsAreFiltered)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(6, 5, 16);
    f.host.begin(doc, {});
    ASSERT_EQ(f.host.call(ps::filterSelectorPrepare), 0);
    for (int k = 0; k < 3; ++k)
        f.host.target_channels()[k].minVersion = 1;
    EXPECT_EQ(f.host.call(ps::filterSelectorStart), 0);
    f.host.end();
    EXPECT_EQ(f.host.plane_writes, 3);
}

// The enable expression of the PiPL admits every 16-bit mode; the filter
// takes RGB only and refuses the rest at whichever selector comes, before it
// makes, reads or writes anything.
TEST(PluginMain, EveryImageModeButRgbIsRefusedAtEverySelectorAndNothingIsTouched)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(6, 5, 16);
    doc.add_selection();
    const auto samples = ps_test::samples_of(doc);
    for (const ps::int16 mode :
         {ps::plugInModeBitmap, ps::plugInModeGrayScale, ps::plugInModeIndexedColor, ps::plugInModeCMYKColor,
          ps::plugInModeHSLColor, ps::plugInModeHSBColor, ps::plugInModeMultichannel, ps::plugInModeDuotone,
          ps::plugInModeLabColor, ps::plugInModeGray16, ps::plugInModeLab48, ps::plugInModeCMYK64,
          ps::plugInModeDeepMultichannel, ps::plugInModeDuotone16, ps::plugInModeRGB96, ps::plugInModeGray32}) {
        f.host.begin(doc, {});
        f.host.record().imageMode = mode;
        f.host.document_info().imageMode = mode;
        for (std::int16_t s : {ps::filterSelectorParameters, ps::filterSelectorPrepare, ps::filterSelectorStart,
                               ps::filterSelectorContinue, ps::filterSelectorFinish})
            EXPECT_EQ(f.host.call(s), ps::filterBadMode) << "mode " << mode << ", selector " << s;
        const ps::Handle parameters = f.host.record().parameters;   // a copy: the record is packed
        EXPECT_EQ(parameters, nullptr) << "mode " << mode << ": no parameters handle was made";
        f.host.end();
    }
    EXPECT_EQ(f.host.full_reads, 0);
    EXPECT_TRUE(f.host.scaled_reads.empty());
    EXPECT_EQ(f.host.plane_writes, 0);
    EXPECT_TRUE(ps_test::samples_of(doc) == samples);
    EXPECT_TRUE(f.host.reg.empty()) << "Finish stored nothing";
    EXPECT_TRUE(f.host.suites_held.empty());
    EXPECT_EQ(f.host.live_handles(), 0);
    EXPECT_EQ(f.host.misuse, 0);
    // RGB documents still run.
    EXPECT_EQ(f.run(doc).result, 0);
    EXPECT_EQ(f.host.plane_writes, 3);
}

TEST(PluginMain, AGreyDocumentOfPsHostIsRefusedAtItsFirstSelector)
{
    linked_filter f;
    auto doc = ps_host::document::make(8, 4, 16, 64, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            doc.channels[0].set(x, y, static_cast<std::uint16_t>(x * 4000 + y * 100));
    const auto samples = ps_test::samples_of(doc);
    f.host.begin(doc, {});
    // Photoshop's Gray 16: one channel, named and typed as such.
    EXPECT_EQ(f.host.record().imageMode, ps::plugInModeGray16);
    EXPECT_EQ(f.host.record().planes, 1);
    EXPECT_EQ(f.host.document_info().imageMode, ps::plugInModeGray16);
    EXPECT_EQ(f.host.document_info().compositeChannelCount, 1);
    EXPECT_EQ(f.host.target_channels()[0].next, nullptr);
    EXPECT_EQ(std::string(f.host.target_channels()[0].name), "Gray");
    f.host.end();
    ps_host::run_request menu;
    menu.from_menu = true;
    menu.play_info = ps::plugInDialogDisplay;
    const auto r = f.host.run(doc, menu);
    EXPECT_EQ(r.result, ps::filterBadMode) << ps_host::result_name(r.result);
    EXPECT_EQ(r.selectors, (std::vector<std::int16_t>{ps::filterSelectorParameters}));
    EXPECT_EQ(f.host.full_reads + f.host.plane_writes, 0);
    EXPECT_TRUE(ps_test::samples_of(doc) == samples);
    EXPECT_TRUE(f.host.reg.empty());
    EXPECT_NE(ps_host::result_name(r.result).find("filterBadMode"), std::string::npos);
}

// The globals, with the suites they hold, are made at the first selector of
// the process: each case runs in a process of its own.
void without_suite(bool buffer)
{
    ps_host::session_options o;
    (buffer ? o.offer_buffer_suite : o.offer_channel_ports) = false;
    linked_filter f(o);
    auto doc = ps_test::pattern_document(2, 2, 8);
    f.host.begin(doc, {});
    for (std::int16_t s : {ps::filterSelectorParameters, ps::filterSelectorPrepare, ps::filterSelectorStart,
                           ps::filterSelectorContinue, ps::filterSelectorFinish})
        EXPECT_EQ(f.host.call(s), ps::errPlugInHostInsufficient) << "selector " << s;
    f.host.end();
    EXPECT_EQ(f.host.plane_writes, 0);
#ifdef VELORA_NATIVE_TESTS
    EXPECT_EQ(f.host.about(), ps_host::session::about_untouched) << "About still answers";
#endif
}

TEST(PluginMain, WithoutTheBufferSuiteEverySelectorButAboutGivesMinus30900) { without_suite(true); }

TEST(PluginMain, WithoutTheChannelPortsSuiteEverySelectorButAboutGivesMinus30900) { without_suite(false); }

TEST(PluginMain, WithoutThePropertySuiteStartFailsAsAnException)
{
    ps_host::session_options o;
    o.offer_property_suite = false;
    linked_filter f(o);
    auto doc = ps_test::pattern_document(2, 2, 8);
    const auto r = f.run(doc);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.failed_selector, ps::filterSelectorStart);
}

TEST(PluginMain, TheHostObjectAnswersOnlyForItsOwnName)
{
    linked_filter f;
    void* out = &f;
    EXPECT_TRUE(f.host_object().query_interface("ps_host_interface", &out));
    EXPECT_EQ(out, &f.host_object());
    EXPECT_FALSE(f.host_object().query_interface("chost_v1", &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(f.host_object().query_interface("ps_host_interface", nullptr));
    EXPECT_EQ(f.host_object().get_host_kind(), 5);
    EXPECT_EQ(f.host_object().get_name(), "ps");
    EXPECT_EQ(f.host_object().get_vendor(), "Korvane Labs");
    EXPECT_TRUE(f.host_object().has_display_transform());
}

TEST(PluginMain, TheParentWindowIsThePlatformDataOfTheCurrentCall)
{
    ps_host::session_options o;
    o.main_window = 0x1234;
    linked_filter f(o);
    void* out = &f;
    EXPECT_FALSE(f.host_object().get_parent_window(&out)) << "no call is running";
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(f.host_object().get_parent_window(nullptr));
    auto doc = ps_test::pattern_document(2, 2, 8);
    f.host.begin(doc, {});
    ASSERT_EQ(f.host.call(ps::filterSelectorPrepare), 0);
    globals->filter_record = &f.host.record();
    EXPECT_TRUE(f.host_object().get_parent_window(&out));
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(out), 0x1234);
    globals->filter_record = nullptr;
    f.host.end();
}

TEST(PluginMain, ParametersAsksForTheEditorAndANewHandleDoesNot)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(2, 2, 8);
    f.host.begin(doc, {});
    ASSERT_EQ(f.host.call(ps::filterSelectorPrepare), 0);
    const ps::Handle parameters = f.host.record().parameters;   // a copy: the record is packed
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(f.host.handle_bytes(parameters), std::string(1, '\0'));
    ASSERT_EQ(f.host.call(ps::filterSelectorParameters), 0);
    EXPECT_EQ(f.host.handle_bytes(parameters), std::string(1, '\1'));
    f.host.end();
}

#ifdef VELORA_NATIVE_TESTS
TEST(PluginMain, AboutShowsTheHostVersionOfTheLastStart)
{
    auto& boxes = velora_test::utils().boxes;
    boxes.clear();
    linked_filter f;
    EXPECT_EQ(f.host.about(), ps_host::session::about_untouched) << "About leaves the result cell alone";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Korvane Labs - Velora");
    EXPECT_EQ(boxes[0].text, "Velora v3.2.0.0\nCopyright (c) Korvane Labs\n\nHost name: ps\nHost version: v1.0.0.0");
    auto doc = ps_test::pattern_document(2, 2, 8);
    ASSERT_EQ(f.run(doc).result, 0);
    f.host.about();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("Host version: v25.0.0.0"), std::string::npos) << boxes[1].text;
}
#endif

} // namespace
