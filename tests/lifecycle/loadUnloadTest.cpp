// Loading, unloading and loading again: every load starts with fresh module-wide objects.
#include <gmock/gmock.h>

#include "moduleHarness.h"
#include "portability.h"
#include "win32api.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LoadUnloadTest : public ModuleTest {};

TEST_F(LoadUnloadTest, LoadingUnlocksRegistersAndDefinesTorvelForTheDrawing) {
    sim::host::Application& torvel = load();
    EXPECT_TRUE(torvel.unlocked);
    EXPECT_TRUE(torvel.mdiAware);
    EXPECT_THAT(callsStartingWith({"unlockApplication", "registerAppMDIAware", "acedDefun"}),
                ElementsAre("unlockApplication(TORVEL.ARX)", "registerAppMDIAware(TORVEL.ARX)",
                            "acedDefun(\"torvel\", 0)"));
    const sim::host::LispDefinition* definition = sim::host::find_lisp_definition("TORVEL");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->code, 0);
    EXPECT_EQ(definition->application, &torvel);
    EXPECT_EQ(simtest::host::ui_init_count(), 1);
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 1);
}

TEST_F(LoadUnloadTest, EveryDrawingDefinesTorvelAgainUnderTheSameCode) {
    load();
    simtest::host::new_drawing();
    simtest::host::new_drawing();
    EXPECT_THAT(callsStartingWith({"acedDefun"}),
                ElementsAre("acedDefun(\"torvel\", 0)", "acedDefun(\"torvel\", 0)",
                            "acedDefun(\"torvel\", 0)"));
    ASSERT_NE(sim::host::find_lisp_definition("torvel"), nullptr);
}

TEST_F(LoadUnloadTest, ASecondLoadStartsWithFreshModuleObjects) {
    load();
    sim::host::run_host_command("LINE");
    sim::host::run_lisp_line("(setq a 1)");
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("(setq a 1)", "LINE"));
    unload();
    EXPECT_EQ(simtest::mfc::attached_extension_count(), 0);
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 0);
    EXPECT_THAT(simtest::host::reactors(), IsEmpty());

    simtest::clear_call_log();
    load();
    // A fresh function table holds torvel once, under code 0; a fresh extension record
    // attaches to MFC again; a fresh history is empty.
    EXPECT_THAT(callsStartingWith({"acedDefun", "AfxInitExtensionModule"}),
                ElementsAre("AfxInitExtensionModule(@1)", "acedDefun(\"torvel\", 0)"));
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 1);
    callTorvel();
    EXPECT_THAT(lastPickerItems(), IsEmpty());
}

TEST_F(LoadUnloadTest, RefusedMfcAttachmentStillLoadsAndUnloadsWithoutTermination) {
    simtest::mfc::refuse_extension_modules(true);
    load();
    EXPECT_EQ(simtest::host::ui_init_count(), 1);
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 0);
    sim::host::run_host_command("CIRCLE");
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("CIRCLE"));
    unload();
    EXPECT_THAT(callsStartingWith({"AfxTermExtensionModule", "CDynLinkLibrary"}), IsEmpty());
}

TEST_F(LoadUnloadTest, ThreadAttachAndDetachChangeNothing) {
    sim::host::Application& torvel = load();
    sim::host::run_host_command("LINE");
    simtest::clear_call_log();
    runThreadWhileLoaded(torvel.module);
    EXPECT_THAT(simtest::call_log(), IsEmpty());
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("LINE"));
}

TEST_F(LoadUnloadTest, UnlockedModuleIsTheOnlyKindTheHostUnloads) {
    load();
    EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked("TORVEL.ARX"));
    unload();
    EXPECT_EQ(sim::host::find_application("TORVEL.ARX"), nullptr);
}

// The handshake keeps one value for the life of a load: the loader's first call answered
// with the release (or the load would have failed) and kept the host's argument.
TEST_F(LoadUnloadTest, ApiVersionHandshakeKeepsItsValueForOneLoad) {
    auto handshake = [this] {
        HMODULE module = load().module;
        return sim::win32::proc_as<AcRxApiVersionProc>(GetProcAddress(module, "acrxGetApiVersion"));
    };
    AcRxApiVersionProc version = handshake();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(0x00000F0F), 0x000F0F0F) << "combined with the loader's argument";
    EXPECT_EQ(version(0x00000F0F), 0x000F0000);
    EXPECT_EQ(version(0), 0) << "cleared";
    EXPECT_EQ(version(0x12345678), 0x12345678) << "combined with the cleared value";
    unload();

    // The reload may land elsewhere: the old entry is gone with the old mapping.
    version = handshake();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(0x00000001), 0x000F0001) << "a fresh load starts the handshake again";
}

}  // namespace
