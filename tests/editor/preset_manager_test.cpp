#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "core/framework/iutils.h"
#include "core/component/velora_fixture.h"
#include "editor/preset_manager.h"
#include "support/fake_parameter.h"

namespace {

namespace fs = std::filesystem;
using kl1::preset_manager;
using kl1::state_bytes;
using velora_test::attached;

std::string read_bytes(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string& path, const std::string& text)
{
    std::ofstream out(fs::u8path(path), std::ios::binary);
    out << text;
}

// Files are written in text mode: CR LF on Windows.
std::string as_written(std::string text)
{
#ifdef _WIN32
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
#else
    return text;
#endif
}

// A component named "Velora" with a parameter of each kind the files know,
// on the base's own state block. It can be told to refuse preset states.
class preset_component : public kl1::ccomponent_v1 {
public:
    void create_parameters() override
    {
        const std::weak_ptr<kl1::icomponent_v1> self = shared_from_this();
        const float tint[4] = {1.0f, 0.5f, 0.25f, 0.0f};
        parameters.push_back(std::make_shared<kl1::cparameter_continuous_v1>(self, "Gain", -50.0f, 150.0f, 100.0f));
        parameters.push_back(std::make_shared<kl1::cparameter_continuous_v1>(self, "Tiny", 0.0f, 1.0f, 0.5f));
        parameters.push_back(std::make_shared<kl1::cparameter_integral_v1>(self, "Steps", -2, 8, 1));
        parameters.push_back(std::make_shared<kl1::cparameter_boolean_v1>(self, "Enabled", true));
        parameters.push_back(std::make_shared<kl1::velora_hidden_boolean_param>(self, "Hidden", false));
        parameters.push_back(std::make_shared<kl1::cparameter_color_v1>(self, "Tint", tint));
    }
    bool reject_preset_state(const state_bytes& state, bool from_host, std::string& reason) override
    {
        checked.push_back(state);
        if (!refusal.empty()) {
            reason = refusal;
            return true;
        }
        return kl1::ccomponent_v1::reject_preset_state(state, from_host, reason);
    }

    template <typename T>
    std::shared_ptr<T> param(const std::string& name)
    {
        return std::dynamic_pointer_cast<T>(get_parameter_by_name(name));
    }
    float gain() { return param<kl1::cparameter_continuous_v1>("Gain")->get(); }
    std::int32_t steps() { return param<kl1::cparameter_integral_v1>("Steps")->get(); }

    std::vector<state_bytes> checked;
    std::string refusal;
};

// The same with a custom parameter, a version whose fields differ in sign,
// a fixed state block holding every byte value once, and (optionally) a LUT
// export whose numbers need rounding.
class text_component : public preset_component, public kl1::lut_exporter {
public:
    bool exports = true;

    void create_parameters() override
    {
        preset_component::create_parameters();
        kl1::parameter_value custom{};
        custom.type = 4;
        parameters.push_back(std::make_shared<velora_test::fake_parameter>(shared_from_this(), "Curve", custom));
    }
    bool query_interface(const std::string& name, void** out) override
    {
        if (exports && out && kl1::id(name) == kl1::lut_exporter_id) {
            *out = static_cast<kl1::lut_exporter*>(this);
            return true;
        }
        return preset_component::query_interface(name, out);
    }
    kl1::version_info get_version() override { return {12, -3, 7, 99}; }
    state_bytes get_state() override
    {
        state_bytes block(256);
        for (int i = 0; i < 256; ++i)
            block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        return block;
    }
    bool export_lut(kl1::lut_data* out) override
    {
        for (std::size_t r = 0; r < 17; ++r)
            for (std::size_t g = 0; g < 17; ++g)
                for (std::size_t b = 0; b < 17; ++b)
                    out->points[(r * 17 + g) * 17 + b] = {1.0f, static_cast<float>(r) / 16.0f,
                                                          static_cast<float>(g * 3) / 128.0f,
                                                          -(static_cast<float>(b) / 3.0f)};
        return true;
    }
};

// The application-data folder of this test process (the preset folder is
// kept for the life of the process, as in a plug-in file), emptied of
// presets before every test.
class PresetTest : public ::testing::Test {
protected:
    static std::string data_root()
    {
        // Never destroyed: the removal at exit still needs it.
        static const std::string& root = *new std::string([] {
            // A user folder with letters outside ASCII, as many users have.
            const fs::path folder =
                fs::temp_directory_path() / fs::u8path("velora-presets-J\xc3\xbcrgen-" + std::to_string(process_id()));
            fs::remove_all(folder);
            fs::create_directories(folder);
            const auto text = folder.u8string();
            std::string path(text.begin(), text.end());
#ifdef _WIN32
            SetEnvironmentVariableW(L"APPDATA", folder.wstring().c_str());
#else
            setenv("APPDATA", path.c_str(), 1);
#endif
            return path;
        }());
        static const int removal = std::atexit([] { fs::remove_all(fs::u8path(data_root())); });
        (void)removal;
        return root;
    }
    static unsigned long process_id()
    {
#ifdef _WIN32
        return GetCurrentProcessId();
#else
        return static_cast<unsigned long>(getpid());
#endif
    }

    void SetUp() override
    {
        data_root();
        folder = presets.preset_folder();
        ASSERT_FALSE(folder.empty());
        for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
            fs::remove_all(entry.path());
    }

    std::string separator() { return kl1::get_utils()->get_path_separator(); }
    std::string path_of(const std::string& name) { return folder + separator() + name + ".json"; }
    std::vector<std::string> folder_files()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::u8path(folder))) {
            const auto text = entry.path().filename().u8string();
            names.emplace_back(text.begin(), text.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        EXPECT_TRUE(presets.list_presets(names));
        std::sort(names.begin(), names.end());
        return names;
    }
    // A preset file of the component as it is now, its text read back.
    std::string saved_text(const std::string& name = "base")
    {
        EXPECT_EQ(presets.save_preset(name, true), preset_manager::preset_saved);
        return read_bytes(path_of(name));
    }

    attached<preset_component> c;
    preset_manager presets{c.component};
    std::string folder;
};

TEST_F(PresetTest, TheFolderIsThePresetFolderOfTheComponentUnderTheMakersDataFolder)
{
    const std::string s = separator();
    EXPECT_EQ(folder, data_root() + s + "Korvane Labs" + s + "Plugin Presets" + s + "Velora");
    EXPECT_TRUE(fs::is_directory(fs::u8path(folder)));
    // Kept: a second manager of another component gets the same folder.
    attached<text_component> other;
    EXPECT_EQ(preset_manager(other.component).preset_folder(), folder);
}

TEST_F(PresetTest, WritesTheFileTextByteForByte)
{
    attached<text_component> t;
    t.component->param<kl1::cparameter_continuous_v1>("Gain")->set(-25.5f, false);
    t.component->param<kl1::cparameter_continuous_v1>("Tiny")->set(1.0f / 3.0f, false);
    t.component->param<kl1::cparameter_integral_v1>("Steps")->set(-2, false);
    t.component->param<kl1::cparameter_boolean_v1>("Enabled")->set(false, false);
    t.component->param<kl1::cparameter_boolean_v1>("Hidden")->set(true, false);
    preset_manager writer(t.component);

    const std::string expected = read_bytes(VELORA_EDITOR_TEST_DATA "/preset_expected.json");
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(writer.save_preset("exact", false), preset_manager::preset_saved);
    const std::string written = read_bytes(path_of("exact"));
    ASSERT_EQ(written.size(), as_written(expected).size());
    EXPECT_TRUE(written == as_written(expected)) << "first difference at byte "
        << std::mismatch(written.begin(), written.end(), as_written(expected).begin()).first - written.begin();

    // Without a LUT export the file ends with the state's bracket, a line
    // end and the closing brace.
    t.component->exports = false;
    const std::string cut = expected.substr(0, expected.find(",\n\t\"lut_edge_length\"")) + "\n}";
    ASSERT_EQ(writer.save_preset("exact", true), preset_manager::preset_saved);
    EXPECT_EQ(read_bytes(path_of("exact")), as_written(cut));
    EXPECT_EQ(folder_files(), std::vector<std::string>{"exact.json"}) << "no temporary file stays";
}

TEST_F(PresetTest, SavingOverAnExistingPresetNeedsOverwrite)
{
    ASSERT_EQ(presets.save_preset("a", false), preset_manager::preset_saved);
    const std::string first = read_bytes(path_of("a"));
    c.component->param<kl1::cparameter_continuous_v1>("Gain")->set(42.0f, false);

    EXPECT_EQ(presets.save_preset("a", false), preset_manager::preset_exists);
    EXPECT_EQ(read_bytes(path_of("a")), first);
    EXPECT_EQ(presets.save_preset("a", true), preset_manager::preset_saved);
    const std::string second = read_bytes(path_of("a"));
    EXPECT_NE(second, first);
    EXPECT_NE(second.find("\"param_value\":42.000000"), std::string::npos);
    EXPECT_EQ(folder_files(), std::vector<std::string>{"a.json"});
}

TEST_F(PresetTest, ListsTheNameBeforeTheFirstJsonOfEveryFile)
{
    for (const char* file : {"a.json.bak", "b.json", "notes.txt", "c.JSON", "d.json.json", ".json"})
        write_bytes(folder + separator() + file, "{}");
    fs::create_directory(fs::u8path(folder + separator() + "folder.json"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"", "a", "b", "d"}));
}

TEST_F(PresetTest, DeleteRemovesOnlyThePresetsOwnFile)
{
    ASSERT_EQ(presets.save_preset("gone", false), preset_manager::preset_saved);
    ASSERT_EQ(presets.save_preset("kept", false), preset_manager::preset_saved);
    presets.delete_preset("gone");
    presets.delete_preset("absent");
    EXPECT_EQ(folder_files(), std::vector<std::string>{"kept.json"});

    // A name that points out of the folder deletes nothing there.
    const std::string outside = folder + separator() + ".." + separator() + "outside.json";
    write_bytes(outside, "{}");
    presets.delete_preset(".." + separator() + "outside");
    presets.delete_preset("..\\outside");
    presets.delete_preset("../outside");
    EXPECT_TRUE(fs::exists(fs::u8path(outside)));
    fs::remove(fs::u8path(outside));
}

// n CJK characters, three bytes each in UTF-8.
std::string cjk(int n)
{
    std::string name;
    for (int i = 0; i < n; ++i)
        name += "\xE8\x89\xB2";   // U+8272
    return name;
}

TEST_F(PresetTest, NamesThatCannotBeAFileInTheFolderAreRefusedBeforeAnythingIsWritten)
{
    struct row {
        std::string name;
        const char* english;   // a part of the message
    };
    const row refused[] = {
        {"", "please enter a name"},
        {"a/b", "must not contain"},
        {"a\\b", "must not contain"},
        {"C:look", "must not contain"},
        {"C:", "must not contain"},
        {"\\\\server\\share", "must not contain"},
        {"a<b", "must not contain"},
        {"a>b", "must not contain"},
        {"say \"hi\"", "must not contain"},
        {"a|b", "must not contain"},
        {"why?", "must not contain"},
        {"star*", "must not contain"},
        {"tab\there", "must not contain"},
        {std::string("nul\0byte", 8), "must not contain"},
        {"line\nend", "must not contain"},
        {"..", "end with a dot or a space"},
        {".", "end with a dot or a space"},
        {"look.", "end with a dot or a space"},
        {"look ", "end with a dot or a space"},
        {"   ", "end with a dot or a space"},
        {"look.json", "\".json\""},
        {"a.json.b", "\".json\""},
        {"CON", "reserved by Windows"},
        {"con", "reserved by Windows"},
        {"Prn", "reserved by Windows"},
        {"AUX", "reserved by Windows"},
        {"NUL.txt", "reserved by Windows"},
        {"nul.tar.gz", "reserved by Windows"},
        {"CON .x", "reserved by Windows"},
        {"COM1", "reserved by Windows"},
        {"com0", "reserved by Windows"},
        {"LPT9", "reserved by Windows"},
        {"lpt5.look", "reserved by Windows"},
        {"COM\xC2\xB9", "reserved by Windows"},
        {"LPT\xC2\xB3", "reserved by Windows"},
        {"CONIN$", "reserved by Windows"},
        {"CONOUT$", "reserved by Windows"},
        {"conin$.x", "reserved by Windows"},
        // Measured in the bytes a file system may store: with ".json" at
        // most 255.
        {std::string(251, 'a'), "too long"},
        {std::string(255, 'a'), "too long"},
        {std::string(300, 'a'), "too long"},
        {std::string(4000, 'a'), "too long"},
        {cjk(84), "too long"},    // 252 bytes
        {cjk(100), "too long"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE("name \"" + r.name + "\"");
        EXPECT_EQ(presets.save_preset(r.name, true), preset_manager::preset_name_refused);
        const std::string english = preset_manager::preset_name_problem(r.name, kl1::language_english);
        EXPECT_NE(english.find(r.english), std::string::npos) << english;
        EXPECT_EQ(english.rfind("Cannot save preset: ", 0), 0u) << english;
        const std::string german = preset_manager::preset_name_problem(r.name, kl1::language_german);
        EXPECT_EQ(german.rfind("Preset kann nicht gespeichert werden: ", 0), 0u) << german;
    }
    EXPECT_TRUE(folder_files().empty());

    // Names that only look alike are files like any other, and come back
    // from the listing as they were typed.
    const std::vector<std::string> accepted = {"COM10", "CONSOLE", "LPT", "con-x", "a.b", "a..b", " lead",
                                               "Gr\xC3\xBCn", "50% warmer", "Look (v2)", ".hidden", "json",
                                               "CONIN", "CONOUT$x", std::string(250, 'b'), cjk(83)};
    for (const auto& name : accepted) {
        EXPECT_EQ(preset_manager::preset_name_problem(name, kl1::language_english), "") << name;
        EXPECT_EQ(presets.save_preset(name, false), preset_manager::preset_saved) << name;
    }
    std::vector<std::string> sorted = accepted;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed(), sorted);
    presets.delete_preset("Gr\xC3\xBCn");
    EXPECT_EQ(listed().size(), accepted.size() - 1);
}

TEST_F(PresetTest, AFailedWriteLeavesTheOldFileAndNoTemporaryOne)
{
    ASSERT_EQ(presets.save_preset("look", false), preset_manager::preset_saved);
    const std::string old = read_bytes(path_of("look"));
    c.component->param<kl1::cparameter_continuous_v1>("Gain")->set(7.0f, false);

    // The file beside it cannot be made.
    fs::create_directory(fs::u8path(folder + separator() + "look.tmp"));
    EXPECT_EQ(presets.save_preset("look", true), preset_manager::preset_not_written);
    EXPECT_EQ(read_bytes(path_of("look")), old);
    fs::remove(fs::u8path(folder + separator() + "look.tmp"));

    // The written file cannot replace what stands in its place.
    fs::create_directory(fs::u8path(path_of("blocked")));
    EXPECT_EQ(presets.save_preset("blocked", true), preset_manager::preset_not_written);
    EXPECT_EQ(folder_files(), (std::vector<std::string>{"blocked.json", "look.json"}));
    EXPECT_TRUE(fs::is_directory(fs::u8path(path_of("blocked"))));
}

TEST_F(PresetTest, AComponentThatIsGoneWritesReadsAndListsNothing)
{
    const std::string path = path_of("kept");
    ASSERT_EQ(presets.save_preset("kept", false), preset_manager::preset_saved);
    const std::string text = read_bytes(path);
    c = attached<preset_component>();   // the first component is gone
    EXPECT_EQ(presets.save_preset("new", false), preset_manager::preset_not_written);
    EXPECT_FALSE(presets.load_preset(path));
    std::string reason = "unchanged";
    EXPECT_FALSE(presets.check_preset_state(path, reason));
    presets.delete_preset("kept");
    std::vector<std::string> names{"x"};
    EXPECT_FALSE(presets.list_presets(names));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(folder_files(), std::vector<std::string>{"kept.json"});
    EXPECT_EQ(read_bytes(path), text);
}

// ---------------------------------------------------------------------------
// Loading

// A preset of the component with Gain 25 and Steps -1 (the state block then
// holds bytes 0 and 255), and the component moved away from it again.
struct LoadTest : PresetTest {
    void SetUp() override
    {
        PresetTest::SetUp();
        c.component->param<kl1::cparameter_continuous_v1>("Gain")->set(25.0f, false);
        c.component->param<kl1::cparameter_integral_v1>("Steps")->set(-1, false);
        // Line ends as the reader sees them in text mode.
        good = saved_text();
        good.erase(std::remove(good.begin(), good.end(), '\r'), good.end());
        ASSERT_NE(good.find(",255,"), std::string::npos);
        ASSERT_NE(good.find(",0,"), std::string::npos);
        move_away();
    }
    void move_away()
    {
        c.component->param<kl1::cparameter_continuous_v1>("Gain")->set(-10.0f, false);
        c.component->param<kl1::cparameter_integral_v1>("Steps")->set(5, false);
        c.component->param<kl1::cparameter_boolean_v1>("Enabled")->set(false, false);
    }
    // good with the first occurrence of `from` replaced.
    std::string edited(const std::string& from, const std::string& to) const
    {
        const std::size_t at = good.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        std::string text = good;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
    bool load(const std::string& text)
    {
        write_bytes(path_of("case"), text);
        return presets.load_preset(path_of("case"));
    }
    // good with its first state byte replaced.
    std::string with_first_state_byte(const std::string& value) const
    {
        const std::string from = "\"plugin_state\":[";
        const std::size_t first = good.find(from) + from.size();
        std::string text = good;
        return text.replace(first, good.find(',', first) - first, value);
    }
    std::string without_state() const { return good.substr(0, good.find(",\n\t\"plugin_state\"")) + "\n}"; }
    // good with a state block that the component takes and that sets no
    // parameter (a header with no entries): what stays is what the elements
    // did after the reset.
    std::string with_empty_state() const { return with_state("9", "115,49,118,99,0,0,0,0,0"); }
    std::string with_state(const std::string& size, const std::string& elements) const
    {
        return good.substr(0, good.find(",\n\t\"plugin_state_size\"")) + ",\n\t\"plugin_state_size\":" + size +
               ",\n\t\"plugin_state\":[" + elements + "]\n}";
    }
    bool untouched() { return c.component->gain() == -10.0f && c.component->steps() == 5; }
    // Loads text over moved-away values: refused, and they stay.
    void expect_refused(const std::string& text)
    {
        move_away();
        c.host->events.clear();
        EXPECT_FALSE(load(text));
        EXPECT_TRUE(untouched());
    }

    std::string good;
};

TEST_F(LoadTest, AGoodFileRestoresEveryParameter)
{
    c.host->events.clear();
    EXPECT_TRUE(load(good));
    EXPECT_EQ(c.component->gain(), 25.0f);
    EXPECT_EQ(c.component->steps(), -1);
    EXPECT_TRUE(c.component->param<kl1::cparameter_boolean_v1>("Enabled")->get());
    // Every parameter once from the reset, once from its element, once from
    // the state block: each a set with from_host false.
    EXPECT_EQ(c.host->count(kl1::event_parameter_changed), 6u * 3u);
}

TEST_F(LoadTest, FilesThatFailBeforeTheResetTouchNoParameter)
{
    const std::string bare_parameters = good.substr(good.find("\t\"parameters\""));
    struct row {
        const char* what;
        std::string text;
    };
    const row rows[] = {
        {"not JSON", "this is no preset"},
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"cut before the last brace", good.substr(0, good.size() - 1)},
        {"a comment", edited("\t\"parameter_count\"", "\t// note\n\t\"parameter_count\"")},
        {"an array at the root", "[" + good + "]"},
        {"another product", edited("\"Velora\"", "\"Other\"")},
        {"a longer product name", edited("\"Velora\"", "\"Velora2\"")},
        {"parameter_count 0", edited("\"parameter_count\":6", "\"parameter_count\":0")},
        {"one count more", edited("\"parameter_count\":6", "\"parameter_count\":7")},
        {"one count less", edited("\"parameter_count\":6", "\"parameter_count\":5")},
        {"a count as text", edited("\"parameter_count\":6", "\"parameter_count\":\"6\"")},
        {"a count as a double", edited("\"parameter_count\":6", "\"parameter_count\":6.0")},
        {"a huge count", edited("\"parameter_count\":6", "\"parameter_count\":4294967302")},
        {"a count beyond any number", edited("\"parameter_count\":6", "\"parameter_count\":1e999")},
        {"no parameter_count", edited("\t\"parameter_count\":6,\n", "")},
        {"parameters not an array", edited("\"parameters\":[", "\"parameters\":{\"x\":[") + "}"},
        {"NaN", edited("\"param_value\":25.000000", "\"param_value\":NaN")},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']')},
        {"deep nesting, open", "{\"parameters\":" + std::string(300000, '[')},
        {"no braces", bare_parameters},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        expect_refused(r.text);
        EXPECT_EQ(c.host->count(kl1::event_parameter_changed), 0u);
    }
    EXPECT_FALSE(presets.load_preset(path_of("absent")));
    EXPECT_TRUE(untouched());
}

TEST_F(LoadTest, AFileWithoutPluginNameIsLoaded)
{
    EXPECT_TRUE(load(edited("\t\"plugin_name\":\"Velora\",\n", "")));
    EXPECT_EQ(c.component->gain(), 25.0f);
    move_away();
    // A name of another type is no name.
    EXPECT_TRUE(load(edited("\"plugin_name\":\"Velora\"", "\"plugin_name\":17")));
    EXPECT_EQ(c.component->steps(), -1);
}

TEST_F(LoadTest, AStateBlockThatFailsItsChecksFailsTheLoadWithNothingChanged)
{
    const std::size_t size_at = good.find("\"plugin_state_size\":") + 20;
    const std::string size = good.substr(size_at, good.find(',', size_at) - size_at);
    const std::string state_from = "\"plugin_state\":[";
    struct row {
        const char* what;
        std::string text;
    };
    const row rows[] = {
        {"no plugin_state", without_state()},
        {"plugin_state_size 0", edited("\"plugin_state_size\":" + size, "\"plugin_state_size\":0")},
        {"no plugin_state_size", edited("\t\"plugin_state_size\":" + size + ",\n", "")},
        {"one size more", edited("\"plugin_state_size\":" + size, "\"plugin_state_size\":" + std::to_string(std::stoi(size) + 1))},
        {"a huge size", edited("\"plugin_state_size\":" + size, "\"plugin_state_size\":1e10")},
        {"a size as text", edited("\"plugin_state_size\":" + size, "\"plugin_state_size\":\"" + size + "\"")},
        {"a byte of 256", with_first_state_byte("256")},
        {"a byte of 300", with_first_state_byte("300")},
        {"a byte of -1", with_first_state_byte("-1")},
        {"a byte of 4294967296", with_first_state_byte("4294967296")},
        {"a byte as text", with_first_state_byte("\"115\"")},
        {"a byte as a double", with_first_state_byte("115.0")},
        {"a byte of null", with_first_state_byte("null")},
        {"state not an array", edited(state_from, "\"plugin_state\":{\"a\":[") + "}"},
        // Well formed, but the component does not take it (no block magic).
        {"a block the component refuses", with_first_state_byte("0")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        expect_refused(r.text);
        EXPECT_FALSE(c.component->param<kl1::cparameter_boolean_v1>("Enabled")->get());
        // Only a block that the component itself refuses is tried at all.
        if (&r != &rows[std::size(rows) - 1]) {
            EXPECT_EQ(c.host->count(kl1::event_parameter_changed), 0u);
        }
    }
    // Many bytes out of range.
    std::string minus_ones = "-1";
    for (int i = 1; i < 400000; ++i)
        minus_ones += ",-1";
    move_away();
    EXPECT_FALSE(load(with_state("400000", minus_ones)));
    EXPECT_TRUE(untouched());
    // The first byte is the block's own: 115, the 's' of its magic.
    EXPECT_TRUE(load(with_first_state_byte("115")));
}

TEST_F(LoadTest, ElementsAreAppliedByIdAndNameAndTheirOwnType)
{
    // Files whose state block sets no parameter: what stays is what the
    // elements did after the reset (Gain 100, Steps 1).
    const std::string gain_id = std::to_string(kl1::id("Gain").value());
    struct row {
        const char* what;
        std::string from, to;
        float gain;
        std::int32_t steps;
    };
    const row rows[] = {
        {"as written", "\"parameters\"", "\"parameters\"", 25.0f, -1},
        {"an unknown id is skipped", "\"param_id\":" + gain_id, "\"param_id\":12345", 100.0f, -1},
        {"another name is skipped", "\"param_name\":\"Gain\"", "\"param_name\":\"gain\"", 100.0f, -1},
        {"a longer name is skipped", "\"param_name\":\"Gain\"", "\"param_name\":\"Gain \"", 100.0f, -1},
        {"an id as text is skipped", "\"param_id\":" + gain_id, "\"param_id\":\"" + gain_id + "\"", 100.0f, -1},
        {"another type sets the reset value", "\"param_type\":\"continuous\"", "\"param_type\":\"integral\"", 100.0f,
         -1},
        {"an integer for a float", "\"param_value\":25.000000", "\"param_value\":30", 30.0f, -1},
        {"a huge float is held at the bound", "\"param_value\":25.000000", "\"param_value\":1e300", 150.0f, -1},
        {"a huge negative float too", "\"param_value\":25.000000", "\"param_value\":-1e300", -50.0f, -1},
        {"text for a float reads as zero", "\"param_value\":25.000000", "\"param_value\":\"25\"", 0.0f, -1},
        {"a huge integer is held at the bound", "\"param_value\":-1", "\"param_value\":99999999999", 25.0f, 8},
        {"an integer beyond the bounds", "\"param_value\":-1", "\"param_value\":-7", 25.0f, -2},
        {"a double for an integer", "\"param_value\":-1", "\"param_value\":6.75", 25.0f, 6},
        {"an array for an integer reads as zero", "\"param_value\":-1", "\"param_value\":[3]", 25.0f, 0},
        {"no value for an integer reads as zero", ",\n\t\t\"param_value\":-1", "", 25.0f, 0},
        {"an element that is no object is skipped", "\"parameter_count\":6,\n\t\"parameters\":[",
         "\"parameter_count\":7,\n\t\"parameters\":[7,", 25.0f, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::string text = with_empty_state();
        const std::size_t at = text.find(r.from);
        ASSERT_NE(at, std::string::npos) << r.from;
        text.replace(at, r.from.size(), r.to);
        move_away();
        EXPECT_TRUE(load(text));
        EXPECT_EQ(c.component->gain(), r.gain);
        EXPECT_EQ(c.component->steps(), r.steps);
    }
}

TEST_F(LoadTest, BooleansAndColoursFollowTheirElements)
{
    const std::string no_state = with_empty_state();
    auto enabled = c.component->param<kl1::cparameter_boolean_v1>("Enabled");
    auto tint = c.component->param<kl1::cparameter_color_v1>("Tint");
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = no_state;
        text.replace(text.find(from), from.size(), to);
        enabled->set(false, false);
        EXPECT_TRUE(load(text));
    };
    with("\"param_value\":true", "\"param_value\":true");
    EXPECT_TRUE(enabled->get());
    for (const char* other : {"1", "\"true\"", "null", "false"}) {
        with("\"param_value\":true", std::string("\"param_value\":") + other);
        EXPECT_FALSE(enabled->get()) << other;
    }

    const std::string colour = "\"param_value\":[1.000000, 0.500000, 0.250000, 0.000000]";
    with(colour, "\"param_value\":[0.5, 1, 0, 0.125]");
    EXPECT_EQ(tint->get(), (kl1::color4{0.5f, 1.0f, 0.0f, 0.125f}));
    tint->set({0.1f, 0.2f, 0.3f, 0.4f}, false);
    with(colour, "\"param_value\":[0.5, 1, 0]");
    EXPECT_EQ(tint->get(), (kl1::color4{1.0f, 0.5f, 0.25f, 0.0f})) << "three lanes: the reset stays";
    with(colour, "\"param_value\":[0.5, 1, 0, 2]");
    EXPECT_EQ(tint->get(), (kl1::color4{1.0f, 0.5f, 0.25f, 0.0f})) << "out of range: refused by the parameter";
}

TEST_F(LoadTest, CheckingTheStateAsksTheComponentOnlyForAWellFormedBlock)
{
    const std::string path = path_of("base");
    std::string reason = "old";
    EXPECT_FALSE(presets.check_preset_state(path, reason));
    EXPECT_EQ(reason, "");
    ASSERT_EQ(c.component->checked.size(), 1u);
    EXPECT_EQ(c.component->checked[0].size(), 8u + 48u * 6u);

    c.component->refusal = "made for another version";
    EXPECT_TRUE(presets.check_preset_state(path, reason));
    EXPECT_EQ(reason, "made for another version");
    EXPECT_TRUE(untouched()) << "a check applies nothing";

    for (const std::string& text : {std::string("{ not json"), without_state(), with_first_state_byte("300")}) {
        write_bytes(path_of("case"), text);
        EXPECT_FALSE(presets.check_preset_state(path_of("case"), reason));
    }
    EXPECT_EQ(c.component->checked.size(), 2u);
}

// ---------------------------------------------------------------------------
// The velora component: parameters and LUT slots come back.

TEST_F(PresetTest, AVeloraPresetRestoresItsParametersAndLutSlots)
{
    velora_test::temp_folder luts;
    attached<velora_test::viewed_velora> v;
    const std::string warm = luts.file("warm.cube"), teal = luts.file("teal.cube");
    velora_test::write_cube(warm, {0.0f, 0.03f, -0.01f, 0.02f});
    velora_test::write_cube(teal, {0.0f, -0.02f, 0.01f, 0.04f});
    ASSERT_TRUE(v.component->load_lut(warm, 0));
    ASSERT_TRUE(v.component->load_lut(teal, 3));
    v.param_as<kl1::cparameter_continuous_v1>("LUT 1 Intensity")->set(62.5f, false);
    v.param_as<kl1::cparameter_boolean_v1>("LUT 2 Enabled")->set(false, false);
    v.param_as<kl1::cparameter_integral_v1>("LUT 4 Mix Mode")->set(1, false);
    v.param_as<kl1::cparameter_continuous_v1>("Boost Skin Tones")->set(-12.25f, false);
    v.param_as<kl1::cparameter_continuous_v1>("Skin Tone Hue")->set(33.0f, false);
    v.host->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    const state_bytes saved = v.component->get_state();
    kl1::lut_data table(17);
    ASSERT_TRUE(v.component->export_lut(&table));

    preset_manager velora_presets(v.component);
    ASSERT_EQ(velora_presets.save_preset("look", false), preset_manager::preset_saved);
    const std::string text = read_bytes(path_of("look"));
    EXPECT_NE(text.find("\"parameter_count\":23,"), std::string::npos);
    EXPECT_NE(text.find("\"plugin_state_size\":" + std::to_string(saved.size()) + ","), std::string::npos);
    EXPECT_NE(text.find("\"lut_edge_length\":17,"), std::string::npos);

    ASSERT_TRUE(v.component->restore_initial_state());
    ASSERT_FALSE(v.component->is_loaded(0));
    ASSERT_NE(v.component->get_state(), saved);

    EXPECT_TRUE(velora_presets.load_preset(path_of("look")));
    EXPECT_EQ(v.component->get_state(), saved);
    EXPECT_EQ(v.component->get_file_name(0), warm);
    EXPECT_EQ(v.component->get_file_name(3), teal);
    EXPECT_TRUE(v.component->is_loaded(3));
    EXPECT_FALSE(v.component->is_loaded(1));
    EXPECT_EQ(v.param_as<kl1::cparameter_continuous_v1>("LUT 1 Intensity")->get(), 62.5f);
    EXPECT_EQ(v.param_as<kl1::cparameter_continuous_v1>("Boost Skin Tones")->get(), -12.25f);
    v.host->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    kl1::lut_data again(17);
    ASSERT_TRUE(v.component->export_lut(&again));
    EXPECT_TRUE(std::equal(again.points.begin(), again.points.end(), table.points.begin(),
                           [](const kl1::float4& a, const kl1::float4& b) {
                               return a.a == b.a && a.r == b.r && a.g == b.g && a.b == b.b;
                           }));

    // A preset whose block the component reads part way (the third slot's
    // tag is broken) fails, and leaves parameters and slots as they were.
    state_bytes broken = saved;
    broken[8 + 48 * 23 + 8 + 78876 * 2] = 'x';
    std::string list;
    for (const std::uint8_t b : broken)
        list += (list.empty() ? "" : ",") + std::to_string(b);
    const std::string from = "\"plugin_state\":[";
    const std::size_t at = text.find(from) + from.size();
    write_bytes(path_of("broken"), std::string(text).replace(at, text.find(']', at) - at, list));
    ASSERT_TRUE(v.component->restore_initial_state());
    const state_bytes before = v.component->get_state();
    EXPECT_FALSE(velora_presets.load_preset(path_of("broken")));
    EXPECT_EQ(v.component->get_state(), before);
    EXPECT_FALSE(v.component->is_loaded(0));
}

} // namespace
