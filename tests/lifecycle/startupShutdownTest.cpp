// What the host sees of the module's start-up and shut-down, in order.
#include <gmock/gmock.h>

#include "moduleHarness.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads the module into a simulated host and checks the order of its platform calls, what it
// prints and which reactors stay attached, through start-up, shut-down and lives where the editor
// is not found. The tests filter one shared call log by prefix, and clear it after the load when
// only later calls matter. An exact list also proves that no further call with a listed prefix was
// made.
class StartupShutdownTest : public ModuleTest {
  protected:
    static std::vector<std::string> startupCalls() {
        return callsStartingWith({"acedPrompt", "acutPrintf", "registry.at(\"AcEditor\")",
                                  "addReactor", "addCommand", "fopen"});
    }
};

TEST_F(StartupShutdownTest, StartupReadsSettingsAnnouncesThenAttachesTheRecorder) {
    TemporaryDirectory directory;
    load();
    std::vector<std::string> calls = startupCalls();
    ASSERT_EQ(calls.size(), 7u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0], "fopen(\"ZUV_DCL.CFG\", \"r\")");
    for (int line = 1; line <= 4; ++line) {
        EXPECT_EQ(calls[line].rfind("acedPrompt(", 0), 0u) << calls[line];
    }
    EXPECT_EQ(calls[4], "acedPrompt(\"\\n\")");
    EXPECT_EQ(calls[5], "registry.at(\"AcEditor\")");
    EXPECT_EQ(calls[6],
              "addReactor(" + simtest::object_name(simtest::host::reactors().at(0)) + ")");
    EXPECT_THAT(sim::host::commands(), IsEmpty()) << "the table has no command";
    EXPECT_EQ(sim::host::lisp_definitions().size(), 1u);
}

TEST_F(StartupShutdownTest, TheAnnouncementIsTheOnlyOutputOfStartup) {
    TemporaryDirectory directory;
    load();
    const std::string& printed = simtest::host::transcript();
    EXPECT_EQ(printed.front(), '\n');
    EXPECT_NE(printed.find("\nZUV portions created on "), std::string::npos);
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_THAT(callsStartingWith({"acutPrintf"}), IsEmpty());
}

TEST_F(StartupShutdownTest, StartupWithASettingsFileAnnouncesTheSame) {
    std::string without;
    {
        TemporaryDirectory directory;
        load();
        without = simtest::host::transcript();
        unload();
    }
    simtest::host::clear_transcript();
    TemporaryDirectory directory;
    directory.write("ZUV_DCL.CFG", "DIALOG_X = 10,20\nDIALOG_Y = -5,+7\n");
    load();
    EXPECT_EQ(simtest::host::transcript(), without);
    EXPECT_EQ(simtest::host::reactors().size(), 1u);
}

TEST_F(StartupShutdownTest, ShutdownDetachesDestroysThenRemovesTheGroup) {
    load();
    simtest::clear_call_log();
    unload();
    std::vector<std::string> calls =
        callsStartingWith({"registry.at(\"AcEditor\")", "removeReactor", "~AcEditorReactor",
                           "removeGroup", "acutPrintf", "acedPrompt"});
    EXPECT_THAT(calls, ElementsAre("registry.at(\"AcEditor\")", "removeReactor(@1)",
                                   "~AcEditorReactor(@1)", "removeGroup(\"Zarvesh\")"));
    EXPECT_THAT(simtest::host::reactors(), IsEmpty());
}

TEST_F(StartupShutdownTest, WithoutAnEditorTheRecorderStaysUnattachedAndIsStillDestroyed) {
    simtest::host::replace_service("AcEditor", simtest::host::foreign_object());
    load();
    EXPECT_THAT(simtest::host::reactors(), IsEmpty());
    EXPECT_THAT(callsStartingWith({"addReactor"}), IsEmpty());
    sim::host::run_host_command("LINE");
    callTorvel();
    EXPECT_THAT(lastPickerItems(), IsEmpty()) << "an unattached recorder hears nothing";
    unload();
    EXPECT_THAT(
        callsStartingWith({"removeReactor", "~AcEditorReactor", "removeGroup"}),
        ElementsAre(::testing::StartsWith("~AcEditorReactor("), "removeGroup(\"Zarvesh\")"));
}

TEST_F(StartupShutdownTest, AfterShutdownTorvelPrintsItsBannerAndSetsNoResult) {
    sim::host::Application& torvel = load();
    simtest::host::send_message(torvel, AcRx::kUnloadAppMsg);
    simtest::clear_call_log();
    simtest::host::clear_transcript();
    sim::host::LispResult result = callTorvel();
    EXPECT_EQ(result.kind, sim::host::LispResult::kNone);
    EXPECT_EQ(callsStartingWith({"acutPrintf"}).size(), 2u);
    EXPECT_THAT(simtest::picker::calls(), IsEmpty());
    // A second shut-down finds no recorder: only the group is removed.
    simtest::clear_call_log();
    simtest::host::send_message(torvel, AcRx::kUnloadAppMsg);
    EXPECT_THAT(callsStartingWith({"removeReactor", "~AcEditorReactor", "removeGroup"}),
                ElementsAre("removeGroup(\"Zarvesh\")"));
}

// A start-up after an unload message, the instance still loaded, makes a fresh recorder and
// attaches it: what runs after it is recorded, and only that.
TEST_F(StartupShutdownTest, AStartUpAfterAnUnloadMessageAttachesItsNewRecorder) {
    sim::host::Application& torvel = load();
    sim::host::run_host_command("LINE");
    simtest::host::send_message(torvel, AcRx::kUnloadAppMsg);
    ASSERT_THAT(simtest::host::reactors(), IsEmpty());
    simtest::clear_call_log();
    EXPECT_EQ(simtest::host::send_message(torvel, AcRx::kInitAppMsg), AcRx::kRetOK);
    EXPECT_EQ(callsStartingWith({"addReactor"}).size(), 1u);
    EXPECT_EQ(simtest::host::reactors().size(), 1u);
    sim::host::run_host_command("CIRCLE");
    sim::host::run_lisp_line("(setq a 1)");
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("(setq a 1)", "CIRCLE"));
    unload();
    EXPECT_THAT(simtest::host::reactors(), IsEmpty());
}

// A descriptor that the class dictionary lacks is not remembered as missing: the next
// lookup asks the dictionary again.
TEST_F(StartupShutdownTest, AMissingEditorDescriptorIsSoughtAgainAtShutdown) {
    simtest::host::hide_class("AcEditor", true);
    load();
    EXPECT_THAT(simtest::host::reactors(), IsEmpty()) << "no descriptor, so the editor is refused";
    simtest::host::hide_class("AcEditor", false);
    simtest::clear_call_log();
    unload();
    EXPECT_THAT(callsStartingWith({"ClassDictionary.at(\"AcEditor\")", "removeReactor"}),
                ElementsAre("ClassDictionary.at(\"AcEditor\")", "removeReactor(@1)"));
}

}  // namespace
