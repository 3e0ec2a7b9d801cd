// The input history and its file: what a file gives at the start, what each line adds, the
// file's length, two sessions sharing it, files that are no regular file or cannot be
// written, the temporaries of sessions that died, and names of any letters. On Windows
// also the console's history on the file.
#include "inputHistory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include "consoleSource.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include "hostSystem.h"
#include "platformFixture.h"

namespace cadhost {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class InputHistoryTest : public ::testing::Test {
  protected:
    std::string file(const std::string& name = "history") const {
        return mDirectory.path() + "/" + name;
    }
    std::string contents(const std::string& name = "history") const {
        std::ifstream in(pathOf(file(name)), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A history on the file, whose reports go to reports().
    std::unique_ptr<InputHistory> open(const std::string& path, bool makeFolder = false) {
        return std::make_unique<InputHistory>(
            path, makeFolder, [this](const std::string& message) { mReports.push_back(message); });
    }
#if !defined(_WIN32)
    // The same, made on a thread of its own, so that an open that blocks fails the test.
    std::unique_ptr<InputHistory> openBounded(const std::string& path) {
        auto opening = std::async(std::launch::async, [this, path] { return open(path); });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "opening " << path << " blocked";
            // A writer that comes and goes ends the wait.
            int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                close(writer);
            }
        }
        return opening.get();
    }
#endif
    std::vector<std::string> temporaries(const std::string& folder = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(pathOf(file(folder)))) {
            if (entry.path().extension() == ".tmp") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    TemporaryDirectory mDirectory;
    std::vector<std::string> mReports;
};

TEST(SplitLinesTest, EachLineEndEndsALine) {
    EXPECT_THAT(splitLines(""), IsEmpty());
    EXPECT_THAT(splitLines("a"), ElementsAre("a"));
    EXPECT_THAT(splitLines("a\n"), ElementsAre("a"));
    EXPECT_THAT(splitLines("a\r\nb\rc\nd"), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(splitLines("a\n\nb\n"), ElementsAre("a", "", "b"));
    EXPECT_THAT(splitLines("\n"), ElementsAre(""));
}

struct Start {
    const char* what;
    std::string file;
    std::vector<std::string> lines;
};

void PrintTo(const Start& start, std::ostream* out) {
    *out << start.what;
}

class InputHistoryStartTest : public InputHistoryTest,
                              public ::testing::WithParamInterface<Start> {};

TEST_P(InputHistoryStartTest, GivesTheFilesLinesWorthKeeping) {
    mDirectory.write("history", GetParam().file);
    EXPECT_EQ(open(file())->lines(), GetParam().lines);
    EXPECT_THAT(mReports, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, InputHistoryStartTest,
    ::testing::Values(
        Start{"lines", "LINE\nCIRCLE\n(setq a 1)\n", {"LINE", "CIRCLE", "(setq a 1)"}},
        Start{"a last line without its end", "LINE\nCI", {"LINE", "CI"}},
        Start{"empty lines", "\n\nLINE\n\n\nCIRCLE\n\n", {"LINE", "CIRCLE"}},
        Start{"runs of a line", "TO\nTO\nTO\nLINE\nTO\nTO\n", {"TO", "LINE", "TO"}},
        Start{"Windows line ends", "LINE\r\nCIRCLE\r\n", {"LINE", "CIRCLE"}},
        // A line editor would cut it at the NUL, and the string it opens would take the
        // lines after it.
        Start{"a line holding a NUL",
              "LINE\n(princ \"a" + std::string(1, '\0') + "b\")\n(princ \"c\")\n",
              {"LINE", "(princ \"c\")"}},
        Start{"an empty file", "", {}}),
    [](const ::testing::TestParamInfo<Start>& param) {
        std::string name;
        for (const char* c = param.param.what; *c != 0; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST_F(InputHistoryTest, AFileOfMoreLinesGivesItsLastThousand) {
    std::string text;
    for (int i = 0; i < 1200; ++i) {
        text += "L" + std::to_string(i) + "\n";
    }
    mDirectory.write("history", text);
    std::unique_ptr<InputHistory> history = open(file());
    ASSERT_THAT(history->lines(), SizeIs(1000));
    EXPECT_EQ(history->lines().front(), "L200");
    EXPECT_EQ(history->lines().back(), "L1199");
}

TEST_F(InputHistoryTest, AnEmptyLineAndARepeatedOneAreNotAdded) {
    std::unique_ptr<InputHistory> history = open(file());
    EXPECT_TRUE(history->add("TO"));
    EXPECT_FALSE(history->add("TO"));
    EXPECT_FALSE(history->add(""));
    EXPECT_TRUE(history->add("LINE"));
    EXPECT_TRUE(history->add("TO"));
    EXPECT_FALSE(history->add("TO"));
    EXPECT_THAT(history->lines(), ElementsAre("TO", "LINE", "TO"));
    EXPECT_EQ(contents(), "TO\nLINE\nTO\n");
    EXPECT_THAT(open(file())->lines(), ElementsAre("TO", "LINE", "TO"));
}

TEST_F(InputHistoryTest, ALineAfterAPartialLastLineStaysALineOfItsOwn) {
    mDirectory.write("history", "LINE\nLI");
    open(file())->add("QUIT");
    EXPECT_EQ(contents(), "LINE\nLI\nQUIT\n");
    EXPECT_THAT(open(file())->lines(), ElementsAre("LINE", "LI", "QUIT"));
}

TEST_F(InputHistoryTest, TheFileKeepsItsLastThousandLinesAndNoTemporary) {
    std::unique_ptr<InputHistory> history = open(file());
    for (int i = 0; i < 1005; ++i) {
        history->add("L" + std::to_string(i));
    }
    std::vector<std::string> expected;
    for (int i = 5; i < 1005; ++i) {
        expected.push_back("L" + std::to_string(i));
    }
    EXPECT_THAT(history->lines(), ElementsAreArray(expected));
    EXPECT_THAT(open(file())->lines(), ElementsAreArray(expected));
    EXPECT_THAT(splitLines(contents()), SizeIs(1000));
    EXPECT_THAT(temporaries(), IsEmpty());
    EXPECT_THAT(mReports, IsEmpty());
}

// Two sessions on one file, each adding in turn, as two terminals would: the file has every
// line of both, in the order they were added, full or not.
TEST_F(InputHistoryTest, TwoSessionsSharingTheFileKeepEveryLineOfBoth) {
    for (int start : {0, 990}) {
        std::string text;
        for (int i = 0; i < start; ++i) {
            text += "old" + std::to_string(i) + "\n";
        }
        mDirectory.write("history", text);
        std::unique_ptr<InputHistory> first = open(file());
        std::unique_ptr<InputHistory> second = open(file());
        std::vector<std::string> expected = splitLines(text);
        for (int i = 0; i < 20; ++i) {
            std::string line = (i % 2 == 0 ? "first" : "second") + std::to_string(i);
            (i % 2 == 0 ? first : second)->add(line);
            expected.push_back(line);
        }
        if (expected.size() > kInputHistoryLines) {
            expected.erase(expected.begin(),
                           expected.end() - static_cast<std::ptrdiff_t>(kInputHistoryLines));
        }
        EXPECT_EQ(splitLines(contents()), expected) << "with " << start << " lines before";
        EXPECT_THAT(temporaries(), IsEmpty());
    }
}

// The lines of each adder, in its order, among the file's lines, and the file full.
void expectEveryLineOfEach(const std::vector<std::string>& lines, int each) {
    EXPECT_THAT(lines, SizeIs(1000));
    for (const char* name : {"first", "second"}) {
        std::vector<std::string> own;
        for (const std::string& line : lines) {
            if (line.rfind(name, 0) == 0) {
                own.push_back(line);
            }
        }
        std::vector<std::string> expected;
        for (int i = 0; i < each; ++i) {
            expected.push_back(name + std::to_string(i));
        }
        EXPECT_EQ(own, expected) << "the lines of " << name;
    }
}

// Two sessions adding at the same time to a file that is full, so that nearly every line
// rewrites it while the other holds the file open, waiting for its lock: no line of either
// is lost to the other's rewrite.
TEST_F(InputHistoryTest, TwoSessionsAddingAtOnceLoseNoLine) {
    std::string text;
    for (int i = 0; i < 990; ++i) {
        text += "old" + std::to_string(i) + "\n";
    }
    mDirectory.write("history", text);
    constexpr int kEach = 200;
    // Both made first: a session starting removes the temporaries of its own process's id,
    // which in another process could not be a running session's.
    auto report = [](const std::string& message) { ADD_FAILURE() << message; };
    InputHistory first(file(), false, report);
    InputHistory second(file(), false, report);
    std::vector<std::thread> sessions;
    for (const auto& session : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        InputHistory* history = session.first;
        const char* name = session.second;
        sessions.emplace_back([history, name] {
            for (int i = 0; i < kEach; ++i) {
                history->add(name + std::to_string(i));
            }
        });
    }
    for (std::thread& session : sessions) {
        session.join();
    }
    expectEveryLineOfEach(splitLines(contents()), kEach);
    EXPECT_THAT(temporaries(), IsEmpty());
}

#if !defined(_WIN32)
// The same with two processes, each with its own lock.
TEST_F(InputHistoryTest, TwoProcessesAddingAtOnceLoseNoLine) {
    std::string text;
    for (int i = 0; i < 990; ++i) {
        text += "old" + std::to_string(i) + "\n";
    }
    mDirectory.write("history", text);
    constexpr int kEach = 300;
    std::vector<pid_t> children;
    for (const char* name : {"first", "second"}) {
        pid_t child = fork();
        if (child == 0) {
            InputHistory history(file(), false, nullptr);
            for (int i = 0; i < kEach; ++i) {
                history.add(name + std::to_string(i));
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    expectEveryLineOfEach(splitLines(contents()), kEach);
    EXPECT_THAT(temporaries(), IsEmpty());
}
#endif

// A process that has ended, and one that runs, for their ids.
#if defined(_WIN32)
class OtherProcess {
  public:
    // Never runs a line of its own: it is made suspended, and ended at once when so asked.
    explicit OtherProcess(bool ended) {
        wchar_t program[MAX_PATH];
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
        if (CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                           nullptr, nullptr, &startup, &mProcess)) {
            CloseHandle(mProcess.hThread);
            if (ended) {
                TerminateProcess(mProcess.hProcess, 0);
                WaitForSingleObject(mProcess.hProcess, INFINITE);
            }
        }
    }
    // The handle kept open keeps the id from going to another process.
    ~OtherProcess() {
        if (mProcess.hProcess != nullptr) {
            TerminateProcess(mProcess.hProcess, 0);
            CloseHandle(mProcess.hProcess);
        }
    }
    long id() const { return static_cast<long>(mProcess.dwProcessId); }

  private:
    PROCESS_INFORMATION mProcess = {};
};
#else
class OtherProcess {
  public:
    // The parent runs; a child that ended and was waited for runs no more.
    explicit OtherProcess(bool ended) {
        if (!ended) {
            mId = getppid();
            return;
        }
        pid_t child = fork();
        if (child == 0) {
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        mId = child;
    }
    long id() const { return mId; }

  private:
    long mId = 0;
};
#endif

TEST_F(InputHistoryTest, TemporariesOfSessionsNoLongerRunningAreRemoved) {
    OtherProcess ended(true);
    OtherProcess running(false);
    ASSERT_GT(ended.id(), 0);
    ASSERT_GT(running.id(), 0);
    std::string dead = "history-" + std::to_string(ended.id()) + ".tmp";
    std::string alive = "history-" + std::to_string(running.id()) + ".tmp";
    mDirectory.write("history", "LINE\n");
    mDirectory.write(dead, "LINE\n");
    mDirectory.write(alive, "LINE\n");
    const std::vector<std::string> others = {"history-notes.tmp", "history-.tmp", "history-12x.tmp",
                                             "history-1234567890.tmp", "other-1.tmp"};
    for (const std::string& other : others) {
        mDirectory.write(other, "mine\n");
    }
    open(file());
    EXPECT_FALSE(std::filesystem::exists(file(dead)));
    EXPECT_TRUE(std::filesystem::exists(file(alive))) << "its session may still rename it";
    for (const std::string& other : others) {
        EXPECT_TRUE(std::filesystem::exists(file(other))) << other;
    }
}

// With the history file a symbolic link, its lines are written beside the file it names,
// and the temporaries are looked for there.
TEST_F(InputHistoryTest, TemporariesBesideALinkedFilesTargetAreRemoved) {
    OtherProcess ended(true);
    ASSERT_GT(ended.id(), 0);
    std::string dead = "history-" + std::to_string(ended.id()) + ".tmp";
    std::filesystem::create_directory(file("real"));
    mDirectory.write("real/history", "LINE\n");
    mDirectory.write("real/" + dead, "LINE\n");
    std::error_code error;
    std::filesystem::create_symlink(pathOf(file("real/history")), pathOf(file("link")), error);
    if (error) {
        GTEST_SKIP() << "no symbolic link can be made here: " << error.message();
    }
    std::unique_ptr<InputHistory> history = open(file("link"));
    EXPECT_THAT(history->lines(), ElementsAre("LINE"));
    EXPECT_FALSE(std::filesystem::exists(file("real/" + dead)));
    EXPECT_THAT(mReports, IsEmpty());
}

// What is no regular file is never opened (a FIFO would hold the session), said once, and
// the session keeps its lines without it.
TEST_F(InputHistoryTest, WhatIsNoRegularFileIsRefusedOnceAndTheSessionGoesOn) {
    std::filesystem::create_directory(file("folder"));
    struct Case {
        std::string path;
        const char* why;
    };
    std::vector<Case> cases = {Case{file("folder"), "it is a folder, not a regular file"}};
#if !defined(_WIN32)
    ASSERT_EQ(mkfifo(file("fifo").c_str(), 0600), 0);
    cases.push_back(Case{file("fifo"), "it is a FIFO, not a regular file"});
    cases.push_back(Case{"/dev/null", "it is a device, not a regular file"});
#endif
    for (const Case& refused : cases) {
        mReports.clear();
#if defined(_WIN32)
        std::unique_ptr<InputHistory> history = open(refused.path);
#else
        std::unique_ptr<InputHistory> history = openBounded(refused.path);
#endif
        EXPECT_FALSE(history->keepsFile());
        EXPECT_TRUE(history->add("LINE"));
        EXPECT_TRUE(history->add("CIRCLE"));
        EXPECT_THAT(history->lines(), ElementsAre("LINE", "CIRCLE"));
        EXPECT_THAT(mReports, ElementsAre("cadhost: the input history file " + refused.path +
                                          " is not used: " + refused.why +
                                          "; the input history is kept for this session only"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(file("folder")));
}

TEST_F(InputHistoryTest, AFileInAFolderThatIsNotThereIsNamed) {
    std::string path = file("missing/history");
    std::unique_ptr<InputHistory> history = open(path);
    EXPECT_TRUE(history->add("LINE"));
    EXPECT_FALSE(std::filesystem::exists(file("missing")));
    EXPECT_THAT(mReports, ElementsAre("cadhost: the input history file " + path +
                                      " is not used: its folder " + file("missing") +
                                      " does not exist; the input history is kept for this "
                                      "session only"));
}

TEST_F(InputHistoryTest, ItsOwnFolderIsMadeWhenAsked) {
    std::string path = file("state/cadhost/history");
    open(path, true)->add("LINE");
    EXPECT_EQ(contents("state/cadhost/history"), "LINE\n");
    EXPECT_THAT(mReports, IsEmpty());
}

// A file whose name and folder hold letters of no one code page: written and read again
// under that name.
TEST_F(InputHistoryTest, AFileOfAnyNameIsKept) {
    std::string folder =
        file("\xce\x94\xce\xbf\xce\xba\xce\xb9\xce\xbc\xce\xae \xeb\x8f\x84\xeb\xa9\xb4");
    std::string path = folder + "/\xce\xb9\xcf\x83\xcf\x84\xce\xbf\xcf\x81\xce\xb9\xce\xba\xcf\x8c";
    ASSERT_TRUE(std::filesystem::create_directory(pathOf(folder)));
    open(path)->add("LINE");
    open(path)->add("(strcat \"\xeb\x8f\x84\" \"1\")");
    EXPECT_THAT(open(path)->lines(), ElementsAre("LINE", "(strcat \"\xeb\x8f\x84\" \"1\")"));
    EXPECT_TRUE(std::filesystem::is_regular_file(pathOf(path)));
    EXPECT_THAT(mReports, IsEmpty());
}

#if !defined(_WIN32)
// A write that the system cuts short (here by the limit on a file's size, as a full disk
// would) leaves the file as it was, is said once, and a later line is written again.
TEST_F(InputHistoryTest, AWriteThatFailsLeavesNoPartOfTheLineAndIsSaidOnce) {
    mDirectory.write("history", "LINE\n");
    std::unique_ptr<InputHistory> history = open(file());
    struct rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 8;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool added = history->add("CIRCLE");
    bool addedAgain = history->add("ZOOM ALL");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(added);
    EXPECT_TRUE(addedAgain);
    EXPECT_EQ(contents(), "LINE\n");
    EXPECT_THAT(mReports, ElementsAre("cadhost: cannot write the input history file " + file() +
                                      ": File too large"));
    history->add("ARC");
    EXPECT_EQ(contents(), "LINE\nARC\n");
    EXPECT_THAT(mReports, SizeIs(1));
}
#endif

#if !defined(_WIN32)
// The modes of what the history makes and rewrites, under a umask that would let others
// read: a new file is the user's alone, and so is each folder made for it; a file that is
// there keeps its mode, appended to or rewritten whole.
struct Modes {
    const char* what;
    int lines;  // in the file before, -1 for none
    std::filesystem::perms before;
    std::string after;  // in octal
};

void PrintTo(const Modes& modes, std::ostream* out) {
    *out << modes.what;
}

class InputHistoryModeTest : public InputHistoryTest, public ::testing::WithParamInterface<Modes> {
  protected:
    void SetUp() override { mUmask = umask(022); }
    void TearDown() override { umask(mUmask); }

  private:
    mode_t mUmask = 0;
};

// The mode of what is at the path, in octal as ls -l would show it.
std::string modeOf(const std::string& path) {
    std::ostringstream mode;
    mode << std::oct << static_cast<unsigned>(std::filesystem::status(path).permissions());
    return mode.str();
}

TEST_P(InputHistoryModeTest, NewIsTheUsersAloneAndOldKeepsItsMode) {
    namespace fs = std::filesystem;
    const Modes& modes = GetParam();
    std::string path = file("state/cadhost/history");
    if (modes.lines >= 0) {
        fs::create_directories(file("state/cadhost"));
        std::string text;
        for (int i = 0; i < modes.lines; ++i) {
            text += "L" + std::to_string(i) + "\n";
        }
        mDirectory.write("state/cadhost/history", text);
        fs::permissions(path, modes.before);
    }
    open(path, true)->add("LINE");
    EXPECT_EQ(modeOf(path), modes.after);
    EXPECT_EQ(splitLines(contents("state/cadhost/history")).back(), "LINE");
    if (modes.lines < 0) {
        EXPECT_EQ(modeOf(file("state")), "700");
        EXPECT_EQ(modeOf(file("state/cadhost")), "700");
    }
    EXPECT_THAT(temporaries("state/cadhost"), IsEmpty());
    EXPECT_THAT(mReports, IsEmpty());
}

constexpr auto kGroupReads = std::filesystem::perms::owner_read |
                             std::filesystem::perms::owner_write |
                             std::filesystem::perms::group_read;

INSTANTIATE_TEST_SUITE_P(
    Files, InputHistoryModeTest,
    ::testing::Values(Modes{"new", -1, std::filesystem::perms::none, "600"},
                      Modes{"appended", 10, kGroupReads, "640"},
                      Modes{"rewritten", 1000, kGroupReads, "640"},
                      Modes{"rewritten_readable_by_all", 1000,
                            kGroupReads | std::filesystem::perms::others_read, "644"}),
    [](const ::testing::TestParamInfo<Modes>& param) { return std::string(param.param.what); });
#endif

TEST_F(InputHistoryTest, NoFileKeepsTheLinesForTheSession) {
    std::unique_ptr<InputHistory> history = open("");
    EXPECT_FALSE(history->keepsFile());
    history->add("LINE");
    EXPECT_THAT(history->lines(), ElementsAre("LINE"));
    EXPECT_THAT(temporaries(), IsEmpty());
    EXPECT_THAT(mReports, IsEmpty());
}

#if defined(_WIN32)
// The console's history on the file: its wide lines are UTF-8 there, Korean among them, and
// a new session's Up finds the last session's lines.
TEST_F(InputHistoryTest, TheConsolesHistoryKeepsItsLinesInUtf8) {
    const std::wstring korean = L"(strcat \"\uB3C4\uBA74\" \"1\")";
    {
        FileEditHistory console(file(), false, nullptr);
        console.add(L"LINE");
        console.add(korean);
        console.add(korean);
    }
    EXPECT_EQ(contents(), "LINE\n(strcat \"\xeb\x8f\x84\xeb\xa9\xb4\" \"1\")\n");
    FileEditHistory next(file(), false, nullptr);
    ASSERT_EQ(next.count(), 2u);
    EXPECT_EQ(next.line(0), L"LINE");
    EXPECT_EQ(next.line(1), korean);
}
#endif

}  // namespace
}  // namespace cadhost
