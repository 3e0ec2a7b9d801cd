// Faults found by attacking the loaded module from the host's side: each case is a way in
// which a host could leave the module's recorder in the editor after the module is gone,
// or hand it garbage to record.
#include <gmock/gmock.h>

#include <filesystem>

#include "moduleHarness.h"
#include "portability.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = sim::host::LispResult::Kind;

class AttackTest : public ModuleTest {};

TEST_F(AttackTest, ASecondStartUpKeepsTheOneRecorderAndUnloadLeavesNoReactor) {
    sim::host::Application& torvel = load();
    sim::host::run_host_command("LINE");
    EXPECT_EQ(simtest::host::send_message(torvel, AcRx::kInitAppMsg), AcRx::kRetOK);
    EXPECT_EQ(simtest::host::reactors().size(), 1u);
    sim::host::run_host_command("CIRCLE");
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("CIRCLE", "LINE")) << "the same history goes on";
    unload();
    EXPECT_THAT(simtest::host::reactors(), IsEmpty());
    sim::host::run_host_command("ZOOM");  // would call into the unloaded module
}

TEST_F(AttackTest, ASecondStartUpAttachesTheKeptRecorderThatTheFirstFoundNoEditorFor) {
    simtest::host::hide_class("AcEditor", true);
    sim::host::Application& torvel = load();
    ASSERT_THAT(simtest::host::reactors(), IsEmpty()) << "no descriptor, so the editor is refused";
    simtest::host::hide_class("AcEditor", false);
    for (int startUp = 2; startUp <= 3; ++startUp) {
        simtest::clear_call_log();
        EXPECT_EQ(simtest::host::send_message(torvel, AcRx::kInitAppMsg), AcRx::kRetOK);
        ASSERT_EQ(simtest::host::reactors().size(), 1u) << "start-up " << startUp;
        // The second start-up attaches the recorder; the third finds it attached, and a
        // host that kept a reactor twice would call it after the unload.
        EXPECT_EQ(callsStartingWith({"addReactor"}).size(), startUp == 2 ? 1u : 0u)
            << "start-up " << startUp;
        sim::host::run_host_command(startUp == 2 ? "LINE" : "CIRCLE");
    }
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("CIRCLE", "LINE")) << "one recorder hears each";
    unload();
    EXPECT_THAT(simtest::host::reactors(), IsEmpty());
    sim::host::run_host_command("ZOOM");
}

TEST_F(AttackTest, TheSameLibraryUnderAnotherNameIsTheSameApplication) {
    TemporaryDirectory directory;
    std::filesystem::path alias = std::filesystem::path(directory.path()) / "ALIAS.ARX";
    linkUnderAnotherName(TORVEL_ARX_PATH, alias.string());
    load();
    std::string why;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(sim::host::load_application(alias.string(), &why));
        EXPECT_EQ(why, "ALIAS.ARX is already loaded as TORVEL.ARX");
    }
    EXPECT_EQ(sim::host::applications().size(), 1u);
    EXPECT_EQ(simtest::host::reactors().size(), 1u);
    EXPECT_FALSE(sim::host::unload_application("ALIAS", &why));
    unload();
    EXPECT_THAT(simtest::host::reactors(), IsEmpty());
    sim::host::run_host_command("LINE");
}

// Missing at shut-down, or replaced by an object the module refuses: the recorder is still
// in the editor's list and must come out of it before it is destroyed.
TEST_F(AttackTest, AnEditorGoneFromTheRegistryAtShutDownStillLosesTheRecorder) {
    for (AcRxObject* replacement :
         {static_cast<AcRxObject*>(nullptr), simtest::host::foreign_object()}) {
        load();
        ASSERT_EQ(simtest::host::reactors().size(), 1u);
        simtest::host::replace_service("AcEditor", replacement);
        unload();
        EXPECT_THAT(simtest::host::reactors(), IsEmpty());
        sim::host::run_host_command("LINE");  // would reach the destroyed recorder
        simtest::host::reset();
        simtest::record_calls(true);
        simtest::picker::record_calls(true);
    }
}

// The stack under the choice buffer holds the text of an earlier call; a picker that
// answers 1 without writing must not bring it back.
TEST_F(AttackTest, APickerThatAnswersOneWithoutWritingGivesNil) {
    load();
    sim::host::run_host_command("LINE");
    simtest::picker::script_answer(1, "LEFT ON THE STACK");
    EXPECT_EQ(callTorvel().text, "LEFT ON THE STACK");
    simtest::picker::script_answer_without_text(1);
    sim::host::LispResult result = callTorvel();
    EXPECT_EQ(result.kind, Kind::kNil);
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("LEFT ON THE STACK", "LINE"));
}

}  // namespace
