// The files a stand-in host's run writes: all of them take their places or
// none does, whatever fails on the way, and nothing of the run is left
// beside them.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "tools/host-common/host_error.h"
#include "tools/host-common/output_files.h"

namespace {

namespace fs = std::filesystem;

using stand_in::host_error;
using stand_in::output_files;
using stand_in::utf8_of;

// The number goes into the test folder's name, so two processes running these tests at the same
// time work in different folders.
unsigned long process_id()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

struct run_files : ::testing::Test {
    // Built anew for each test from the process number and the running test's name. The
    // initialiser may ask for current_test_info() because googletest constructs the fixture while
    // that test is the current one.
    fs::path dir = fs::temp_directory_path()
                 / ("output-files-" + std::to_string(process_id()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override
    {
        // A folder left by an earlier process with the same number would add its files to names(),
        // so it goes first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        put("a.png", "the old picture");
    }
    void TearDown() override
    {
        // The overload with an error code does not throw for a file system error, so a failed
        // clean-up does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void put(const char* name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the caller goes on. Binary mode keeps line ends as given on Windows.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::optional<std::string> text(const char* name) const
    {
        // A missing file gives nullopt and an empty file gives an empty string, so the tests can
        // tell the two apart.
        if (!fs::exists(dir / name))
            return std::nullopt;
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> names() const
    {
        // A set, because directory_iterator promises no order. Folders are listed too, but not
        // what is inside them.
        std::set<std::string> found;
        for (const auto& e : fs::directory_iterator(dir))
            found.insert(e.path().filename().string());
        return found;
    }
    std::string at(const char* name) const { return utf8_of(dir / name); }
};

TEST_F(run_files, EveryFileTakesItsPlaceOnlyAtTheCommitAndNothingElseIsLeft)
{
    {
        // The inner block ends the object's life before the checks below, so they also cover
        // whatever its destructor does.
        output_files files;
        files.add(dir / "a.png", "the image", "the new picture");
        files.add(dir / "b.project", "the project", [](stand_in::file_writer& out) {
            out.write("effect = x\n");
            out.write(std::string(3 << 20, 'z'));   // more than one buffer full
        });
        EXPECT_EQ(text("a.png"), "the old picture") << "nothing moves before the commit";
        EXPECT_FALSE(text("b.project"));
        files.commit();
    }
    EXPECT_EQ(text("a.png"), "the new picture");
    // "effect = x\n" is 11 bytes and 3 << 20 is 3145728, so the file holds 3145739 bytes.
    EXPECT_EQ(text("b.project")->size(), 11u + (3u << 20));
    EXPECT_EQ(names(), (std::set<std::string>{"a.png", "b.project"}));

    // A file named twice holds what came last.
    output_files again;
    again.add(dir / "a.png", "the image", "first");
    again.add(dir / "a.png", "the source image", "second");
    again.commit();
    EXPECT_EQ(text("a.png"), "second");
    // `again` is still alive here, so nothing may be waiting for its destructor to be cleared
    // away.
    EXPECT_EQ(names(), (std::set<std::string>{"a.png", "b.project"}));
}

TEST_F(run_files, AFileThatCannotBeWrittenLeavesEveryFileAsItWas)
{
    // This is the target of the second case, and it stays in the listing of all the cases.
    fs::create_directories(dir / "folder");
    struct case_t {
        const char* what;
        fs::path target;
        std::function<void(stand_in::file_writer&)> fill;
        std::string message;   // empty: the second file is written, the run ends before its commit
        int exit_code;
    };
    const auto text_fill = [](stand_in::file_writer& out) { out.write("entry x\n"); };
    // The first three cases must fail inside add(). The last has an empty message: add() succeeds,
    // the object goes without a commit, and its exit code is not looked at.
    const case_t cases[] = {
        {"its folder is missing", dir / "missing" / "reg.txt", text_fill,
         "cannot write the registry " + utf8_of(dir / "missing" / "reg.txt") + ": its folder "
             + utf8_of(dir / "missing") + " does not exist; no file was changed",
         3},
        {"a folder is in its place", dir / "folder", text_fill,
         "cannot write the registry " + utf8_of(dir / "folder") + ": it is a folder; no file was changed", 3},
        {"its content fails half way", dir / "reg.txt",
         [](stand_in::file_writer& out) {
             out.write("entry x\n");
             // The error's own exit code 2 must come through, while its text is set between the
             // file's name and the closing words.
             throw host_error("the picture has no pixels", 2);
         },
         "cannot write the registry " + utf8_of(dir / "reg.txt") + ": the picture has no pixels; no file was changed",
         2},
        {"the run fails after writing", dir / "reg.txt", text_fill, "", 0},
    };
    for (const auto& c : cases) {
        try {
            output_files files;
            // Added first and without trouble, so a new a.png is already waiting when the second
            // file fails. Leaving the try block destroys `files` before the folder is checked.
            files.add(dir / "a.png", "the image", "the new picture");
            files.add(c.target, "the registry", c.fill);
            if (!c.message.empty())
                ADD_FAILURE() << c.what << ": written";
        } catch (const host_error& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
            EXPECT_EQ(e.exit_code, c.exit_code) << c.what;
        }
        EXPECT_EQ(text("a.png"), "the old picture") << c.what;
        EXPECT_EQ(names(), (std::set<std::string>{"a.png", "folder"})) << c.what;
        // names() does not look inside folders, so anything left in this one needs a check of its
        // own.
        EXPECT_TRUE(fs::is_empty(dir / "folder")) << c.what;
    }
}

TEST_F(run_files, AFileThatCannotTakeItsPlacePutsBackTheOnesBeforeIt)
{
    output_files files;
    // The first two files need different ways back: a.png has an old text to restore, while
    // new.txt had no file before and must be gone again.
    files.add(dir / "a.png", "the image", "the new picture");
    files.add(dir / "new.txt", "the source image", "a file that was not there");
    files.add(dir / "b.action", "the action", "filter");
    // Something takes the last file's place between its write and its move.
    fs::create_directories(dir / "b.action" / "inside");
    try {
        files.commit();
        ADD_FAILURE() << "committed";
    } catch (const host_error& e) {
        const std::string m = e.what();
        // rfind with position 0 tests how the message starts. The reason after the colon is left
        // open, so only the start and the closing words are compared.
        EXPECT_EQ(m.rfind("cannot write the action " + at("b.action") + ": ", 0), 0u) << m;
        EXPECT_NE(m.find("; no file was changed"), std::string::npos) << m;
        EXPECT_EQ(e.exit_code, 3);
    }
    EXPECT_EQ(text("a.png"), "the old picture");
    EXPECT_FALSE(fs::exists(dir / "new.txt"));
    // The b.action listed here is the folder made above, not the run's file.
    EXPECT_EQ(names(), (std::set<std::string>{"a.png", "b.action"}));
}

#ifndef _WIN32
// A disk that takes only part of the data: the system's limit on the size
// of a file the process writes, which cuts a write short as a full disk
// does (with the signal it sends ignored, as Wine's short writes are
// reported without an error).
class size_limit {
public:
    explicit size_limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        // Ignored before the limit is set, because the default action of SIGXFSZ ends the process.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~size_limit()
    {
        // The limit goes back before the handler does, so the lowered limit is never in force with
        // the old handler.
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit before_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(run_files, ADiskThatTakesOnlyPartOfTheDataIsTheCauseAndChangesNothing)
{
    put("p.project", "the old project");
    // With true, the image's 9000 bytes exceed the limit of 4096 and the project is not reached.
    // With false, the image's 100 bytes fit and the project's 9000 do not.
    for (const bool first_cut : {true, false}) {
        try {
            // Declared before `files`, so it is destroyed after it and any clean-up there still
            // runs under the limit. Both are gone before the catch block runs.
            const size_limit limit(4096);
            output_files files;
            // A picture cut short itself, or one that fits before a project
            // that does not.
            files.add(dir / "a.png", "the image", std::string(first_cut ? 9000 : 100, 'p'));
            files.add(dir / "p.project", "the project", std::string(9000, 'q'));
            ADD_FAILURE() << "written";
        } catch (const host_error& e) {
            const std::string cut = first_cut ? "the image " + at("a.png") : "the project " + at("p.project");
            EXPECT_EQ(e.what(), "cannot write " + cut + ": the disk took only part of the data; no file was changed");
        }
        EXPECT_EQ(text("a.png"), "the old picture") << first_cut;
        EXPECT_EQ(text("p.project"), "the old project") << first_cut;
        EXPECT_EQ(names(), (std::set<std::string>{"a.png", "p.project"})) << first_cut;
    }
}
#endif

} // namespace
