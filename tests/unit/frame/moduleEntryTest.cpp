// The library entry and the MFC extension attachment. The API version handshake keeps a
// value that only a fresh load clears, so the lifecycle tests cover it.
#include "frame/moduleEntry.h"

#include <acui.h>

#include "frame/moduleObjects.h"
#include "platformFixture.h"

namespace {

// The address of a static byte gives a handle that is not null and is the same at each call, so
// the tests can compare it.
HINSTANCE fakeInstance() {
    static char instance;
    return reinterpret_cast<HINSTANCE>(&instance);
}

class ModuleEntryTest : public PlatformTest {
  protected:
    // The module state and the instance are globals that outlive a test. Detaching comes first,
    // while the state still records what was attached; overwriting it earlier would lose that
    // record and leave the attachment behind for the next test.
    void TearDown() override {
        gExtensionModule.detachModule();
        gExtensionModule = CExtensionModuleState{};
        gModuleInstance = nullptr;
        PlatformTest::TearDown();
    }
};

TEST_F(ModuleEntryTest, ProcessAttachSavesTheInstanceAttachesAndInitialisesTheUi) {
    HINSTANCE previous = reinterpret_cast<HINSTANCE>(0x1234);
    AfxSetResourceHandle(previous);
    EXPECT_TRUE(DllMain(fakeInstance(), DLL_PROCESS_ATTACH, nullptr));

    EXPECT_EQ(gModuleInstance, fakeInstance());
    EXPECT_TRUE(gExtensionModule.mAttached);
    EXPECT_EQ(gExtensionModule.mDefaultResource, previous);
    EXPECT_EQ(gExtensionModule.mModuleResource, fakeInstance());
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 1);
    EXPECT_EQ(callsStartingWith({"AfxInit", "CDynLinkLibrary", "InitAcUiDLL"}),
              (std::vector<std::string>{"AfxInitExtensionModule(@1)", "CDynLinkLibrary(@1)",
                                        "InitAcUiDLL()"}));

    EXPECT_TRUE(DllMain(fakeInstance(), DLL_PROCESS_DETACH, nullptr));
    EXPECT_FALSE(gExtensionModule.mAttached);
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 0);
    EXPECT_EQ(simtest::mfc::attached_extension_count(), 0);
}

TEST_F(ModuleEntryTest, RefusedAttachmentStillLoadsAndDetachesWithoutTermination) {
    simtest::mfc::refuse_extension_modules(true);
    EXPECT_TRUE(DllMain(fakeInstance(), DLL_PROCESS_ATTACH, nullptr));
    EXPECT_FALSE(gExtensionModule.mAttached);
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 0);
    EXPECT_EQ(simtest::host::ui_init_count(), 1);

    EXPECT_TRUE(DllMain(fakeInstance(), DLL_PROCESS_DETACH, nullptr));
    EXPECT_TRUE(callsStartingWith({"AfxTermExtensionModule", "CDynLinkLibrary"}).empty());
}

TEST_F(ModuleEntryTest, ResourceLinkThatCannotBeAllocatedLeavesTheAttachmentStanding) {
    simtest::crt::fail_allocation(1);
    EXPECT_EQ(gExtensionModule.attachModule(fakeInstance()), TRUE);
    EXPECT_TRUE(gExtensionModule.mAttached);
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 0);
}

TEST_F(ModuleEntryTest, SecondAttachmentIsRefusedAndChangesNothing) {
    ASSERT_TRUE(gExtensionModule.attachModule(fakeInstance()));
    static char other;
    EXPECT_FALSE(gExtensionModule.attachModule(reinterpret_cast<HINSTANCE>(&other)));
    EXPECT_EQ(gExtensionModule.mModuleResource, fakeInstance());
    EXPECT_EQ(simtest::mfc::resource_chain_length(), 1);
}

TEST_F(ModuleEntryTest, ThreadNotificationsChangeNothing) {
    DllMain(fakeInstance(), DLL_PROCESS_ATTACH, nullptr);
    simtest::clear_call_log();
    CExtensionModuleState before = gExtensionModule;
    for (DWORD reason : {DWORD{DLL_THREAD_ATTACH}, DWORD{DLL_THREAD_DETACH}}) {
        EXPECT_TRUE(DllMain(fakeInstance(), reason, nullptr));
    }
    EXPECT_TRUE(simtest::call_log().empty());
    EXPECT_EQ(gExtensionModule.mAttached, before.mAttached);
    EXPECT_EQ(gModuleInstance, fakeInstance());
}

}  // namespace
