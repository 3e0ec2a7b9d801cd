// Message dispatch of the application object.
#include "frame/arxApplication.h"

#include <adslib.h>

#include "platformFixture.h"

namespace {

// An application that notes which handler ran and what the host had seen by then.
class RecordingApplication : public CArxApplication {
  public:
    std::vector<std::string> handled;
    int resultToSet = AcRx::kRetOK;
    // No handler runs for -1, so by default note() leaves the result alone.
    int setResultFor = -1;

    void note(const char* handler) {
        handled.emplace_back(handler);
        if (mMessage == setResultFor) {
            mResult = resultToSet;
        }
    }
    void onNull() override { note("onNull"); }
    void onInitApp() override {
        simtest::log_call("onInitApp");
        note("onInitApp");
    }
    void onUnloadApp() override { note("onUnloadApp"); }
    void onLoadDwg() override { note("onLoadDwg"); }
    void onUnloadDwg() override { note("onUnloadDwg"); }
    void onInvokeSubr() override { note("onInvokeSubr"); }
    void onConfig() override { note("onConfig"); }
    void onEnd() override { note("onEnd"); }
    void onQuit() override { note("onQuit"); }
    void onSave() override { note("onSave"); }
    void onDependency() override { note("onDependency"); }
    void onNoDependency() override { note("onNoDependency"); }
    void onOleUnloadApp() override { note("onOleUnloadApp"); }
    void onPreQuit() override { note("onPreQuit"); }
};

class DispatchTest : public PlatformTest {
  protected:
    RecordingApplication app;
    int packet = 0;
};

struct HandlerCase {
    int msg;
    const char* handler;
    // GoogleTest finds this by argument-dependent lookup and names a failing case by its handler
    // instead of dumping its bytes.
    friend void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.handler; }
};

class DispatchEachMessage : public DispatchTest,
                            public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(DispatchEachMessage, RunsItsOwnHandlerOnceAndAnswersOK) {
    const HandlerCase& c = GetParam();
    EXPECT_EQ(app.dispatchMessage(c.msg, &packet), AcRx::kRetOK);
    // Comparing the whole list checks three things at once: the right handler ran, it ran once,
    // and no other ran.
    EXPECT_EQ(app.handled, std::vector<std::string>{c.handler});
    EXPECT_EQ(app.message(), c.msg);
}

INSTANTIATE_TEST_SUITE_P(AllCodes, DispatchEachMessage,
                         ::testing::Values(HandlerCase{AcRx::kNullMsg, "onNull"},
                                           HandlerCase{AcRx::kInitAppMsg, "onInitApp"},
                                           HandlerCase{AcRx::kUnloadAppMsg, "onUnloadApp"},
                                           HandlerCase{AcRx::kLoadDwgMsg, "onLoadDwg"},
                                           HandlerCase{AcRx::kUnloadDwgMsg, "onUnloadDwg"},
                                           HandlerCase{AcRx::kInvkSubrMsg, "onInvokeSubr"},
                                           HandlerCase{AcRx::kCfgMsg, "onConfig"},
                                           HandlerCase{AcRx::kEndMsg, "onEnd"},
                                           HandlerCase{AcRx::kQuitMsg, "onQuit"},
                                           HandlerCase{AcRx::kSaveMsg, "onSave"},
                                           HandlerCase{AcRx::kDependencyMsg, "onDependency"},
                                           HandlerCase{AcRx::kNoDependencyMsg, "onNoDependency"},
                                           HandlerCase{AcRx::kOleUnloadAppMsg, "onOleUnloadApp"},
                                           HandlerCase{AcRx::kPreQuitMsg, "onPreQuit"}));

class DispatchOutOfRange : public DispatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(DispatchOutOfRange, RunsNoHandlerButKeepsTheCode) {
    EXPECT_EQ(app.dispatchMessage(GetParam(), &packet), AcRx::kRetOK);
    EXPECT_TRUE(app.handled.empty());
    EXPECT_EQ(app.message(), GetParam());
    EXPECT_TRUE(simtest::call_log().empty());
}

// Negative and large codes, with the int limits: a dispatch that used the code as an index would
// have to check both ends to pass.
INSTANTIATE_TEST_SUITE_P(Codes, DispatchOutOfRange,
                         ::testing::Values(14, -1, 1000, INT32_MIN, INT32_MAX));

TEST_F(DispatchTest, InitUnlocksThenRegistersWithThePacketBeforeStartingUp) {
    sim::host::Application record;
    record.name = "SOME.ARX";
    app.dispatchMessage(AcRx::kInitAppMsg, &record);
    EXPECT_EQ(callsStartingWith({"unlockApplication", "registerAppMDIAware", "onInitApp"}),
              (std::vector<std::string>{"unlockApplication(@1)", "registerAppMDIAware(@1)",
                                        "onInitApp"}));
    EXPECT_EQ(simtest::object_name(&record), "@1") << "both calls carried the message's packet";
}

TEST_F(DispatchTest, InitStillStartsUpWhenTheDynamicLinkerIsMissingOrRefused) {
    for (AcRxObject* service :
         {static_cast<AcRxObject*>(nullptr), simtest::host::foreign_object()}) {
        simtest::host::reset();
        app.handled.clear();
        simtest::host::replace_service("DynamicLinker", service);
        app.dispatchMessage(AcRx::kInitAppMsg, &packet);
        EXPECT_EQ(app.handled, std::vector<std::string>{"onInitApp"});
        EXPECT_TRUE(callsStartingWith({"unlockApplication", "registerAppMDIAware"}).empty());
    }
}

TEST_F(DispatchTest, AResultSetByAHandlerIsAnsweredAndResetForTheNextMessage) {
    app.setResultFor = AcRx::kSaveMsg;
    app.resultToSet = AcRx::kRetError;
    EXPECT_EQ(app.dispatchMessage(AcRx::kSaveMsg, &packet), AcRx::kRetError);
    // End shows that the error set for Save is not carried over, and the second Save that it can
    // be set again. Code 99 then shows the reset for a message that runs no handler.
    EXPECT_EQ(app.dispatchMessage(AcRx::kEndMsg, &packet), AcRx::kRetOK);
    EXPECT_EQ(app.dispatchMessage(AcRx::kSaveMsg, &packet), AcRx::kRetError);
    EXPECT_EQ(app.dispatchMessage(99, &packet), AcRx::kRetOK);
}

// The module's own handlers for the messages it does not act on: nothing reaches the host.
TEST_F(DispatchTest, TheRealHandlersOfTheQuietMessagesDoNothingAndAnswerOK) {
    CArxApplication real;
    for (int msg : {AcRx::kNullMsg, AcRx::kUnloadDwgMsg, AcRx::kCfgMsg, AcRx::kEndMsg,
                    AcRx::kQuitMsg, AcRx::kSaveMsg, AcRx::kDependencyMsg, AcRx::kNoDependencyMsg,
                    AcRx::kOleUnloadAppMsg, AcRx::kPreQuitMsg}) {
        EXPECT_EQ(real.dispatchMessage(msg, &packet), AcRx::kRetOK) << "message " << msg;
        EXPECT_EQ(real.message(), msg);
    }
    EXPECT_TRUE(simtest::call_log().empty());
    EXPECT_TRUE(simtest::host::transcript().empty());
    EXPECT_EQ(real.functionCount(), 0);
    EXPECT_STREQ(real.groupName(), "");
}

TEST_F(DispatchTest, NewApplicationStartsEmpty) {
    CArxApplication fresh;
    EXPECT_EQ(fresh.functionCount(), 0);
    EXPECT_EQ(fresh.message(), 0);
    EXPECT_EQ(fresh.result(), AcRx::kRetOK);
    EXPECT_STREQ(fresh.groupName(), "");
}

}  // namespace
