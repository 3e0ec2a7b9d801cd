// The host's open drawings: their own LISP definitions, the messages applications hear as
// drawings open and close, and the host's end.
#include <gmock/gmock.h>
#include <rxsrvice.h>

#include "simtestFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DrawingsTest : public PlatformStandInTest {
  protected:
    void SetUp() override {
        PlatformStandInTest::SetUp();
        sim::host::set_trace_sink([this](const std::string& line) { mTrace.push_back(line); });
    }

    sim::host::Application& loadProbe() {
        std::string why;
        // The host puts its reason for a refusal into why, which is printed if the load fails.
        EXPECT_TRUE(sim::host::load_application(PROBE_ARX_PATH, &why)) << why;
        sim::host::Application* probe = sim::host::find_application("PROBE.ARX");
        EXPECT_NE(probe, nullptr);
        return *probe;
    }

    // The trace since the last call.
    std::vector<std::string> trace() {
        std::vector<std::string> lines;
        // The swap leaves mTrace empty, so the next call starts from here.
        lines.swap(mTrace);
        return lines;
    }

    std::vector<std::string> mTrace;
};

TEST_F(DrawingsTest, AFreshHostHasOneDrawingOpen) {
    EXPECT_THAT(sim::host::drawings(), ElementsAre("Drawing1"));
    EXPECT_EQ(sim::host::current_drawing(), "Drawing1");
    EXPECT_EQ(sim::host::drawing_count(), 1);
}

TEST_F(DrawingsTest, AnApplicationLoadedLateDefinesItsFunctionsInEveryOpenDrawing) {
    // Drawing1 is open from the start, so the first drawing opened without a name is number 2.
    EXPECT_EQ(sim::host::open_drawing(), "Drawing2");
    EXPECT_EQ(sim::host::open_drawing("PLAN"), "PLAN");
    // Loaded only now, after all three drawings are open, so each kLoadDwgMsg below comes from the
    // loading and not from a drawing's opening.
    loadProbe();
    EXPECT_THAT(trace(), ElementsAre("kInitAppMsg to PROBE.ARX: kRetOK",
                                     "kLoadDwgMsg to PROBE.ARX in Drawing1: kRetOK",
                                     "kLoadDwgMsg to PROBE.ARX in Drawing2: kRetOK",
                                     "kLoadDwgMsg to PROBE.ARX in PLAN: kRetOK"));
    EXPECT_EQ(sim::host::current_drawing(), "PLAN") << "loading changes no current drawing";
    for (const char* drawing : {"Drawing1", "Drawing2", "PLAN"}) {
        ASSERT_TRUE(sim::host::switch_drawing(drawing));
        EXPECT_NE(sim::host::find_lisp_definition("probe"), nullptr) << drawing;
    }
}

TEST_F(DrawingsTest, EachDrawingKeepsItsOwnDefinitions) {
    // Called from the test itself with no application loaded; the definition goes to the current
    // drawing, Drawing1.
    ASSERT_EQ(acedDefun("first", 1), RTNORM);
    sim::host::open_drawing();
    EXPECT_EQ(sim::host::find_lisp_definition("first"), nullptr);
    ASSERT_EQ(acedDefun("second", 2), RTNORM);
    EXPECT_EQ(acedUndef("first", 1), RTERROR) << "first lives in another drawing";
    ASSERT_TRUE(sim::host::switch_drawing("drawing1")) << "names match in any case";
    ASSERT_NE(sim::host::find_lisp_definition("FIRST"), nullptr);
    EXPECT_EQ(sim::host::find_lisp_definition("second"), nullptr);
    // Just "first" is listed: "second" was made in Drawing2, which is still open but not current.
    EXPECT_EQ(sim::host::lisp_definitions().size(), 1u);
}

TEST_F(DrawingsTest, ANewDrawingOpensAndIsHeardInIt) {
    loadProbe();
    // Throws away the lines of the loading, so that the next check sees the opening alone.
    trace();
    EXPECT_EQ(sim::host::open_drawing(), "Drawing2");
    EXPECT_THAT(trace(), ElementsAre("kLoadDwgMsg to PROBE.ARX in Drawing2: kRetOK"));
    EXPECT_NE(sim::host::find_lisp_definition("probe"), nullptr);
}

TEST_F(DrawingsTest, AnOpenNameCannotBeOpenedAgainAndNewNamesAvoidOpenOnes) {
    loadProbe();
    // Takes by hand the name that an unnamed drawing would get next, so the later open_drawing()
    // has to pass over it to Drawing3.
    EXPECT_EQ(sim::host::open_drawing("Drawing2"), "Drawing2");
    trace();
    // The empty name means that the drawing was refused; the case of the letters makes no
    // difference.
    EXPECT_EQ(sim::host::open_drawing("DRAWING2"), "");
    EXPECT_THAT(trace(), IsEmpty()) << "no application hears of a drawing that did not open";
    EXPECT_EQ(sim::host::open_drawing(), "Drawing3");
    EXPECT_FALSE(sim::host::switch_drawing("Drawing9"));
    EXPECT_EQ(sim::host::current_drawing(), "Drawing3");
}

TEST_F(DrawingsTest, ClosingTakesTheDrawingsDefinitionsAndMakesTheLastOpenedCurrent) {
    loadProbe();
    sim::host::open_drawing("A");
    sim::host::open_drawing("B");
    // With A current and B opened after it, closing A shows that the last opened drawing takes
    // over, and not Drawing1, the first.
    ASSERT_TRUE(sim::host::switch_drawing("A"));
    ASSERT_EQ(acedDefun("in-a", 7), RTNORM);
    trace();
    ASSERT_TRUE(sim::host::close_drawing());
    EXPECT_THAT(trace(), ElementsAre("beginClose()", "kUnloadDwgMsg to PROBE.ARX in A: kRetOK"));
    EXPECT_THAT(sim::host::drawings(), ElementsAre("Drawing1", "B"));
    EXPECT_EQ(sim::host::current_drawing(), "B");
    // The name comes back but "in-a" does not. The probe's function is there again because the new
    // drawing sends kLoadDwgMsg as it opens.
    EXPECT_EQ(sim::host::open_drawing("A"), "A") << "a closed name may open again";
    EXPECT_EQ(sim::host::find_lisp_definition("in-a"), nullptr) << "and starts afresh";
    EXPECT_NE(sim::host::find_lisp_definition("probe"), nullptr);
}

TEST_F(DrawingsTest, WithNoDrawingOpenThereIsNoLisp) {
    // Closes the only drawing, so the second call has nothing to close and returns false.
    ASSERT_TRUE(sim::host::close_drawing());
    EXPECT_FALSE(sim::host::close_drawing());
    EXPECT_EQ(sim::host::current_drawing(), "");
    EXPECT_EQ(acedDefun("nowhere", 0), RTERROR);
    EXPECT_EQ(acedUndef("nowhere", 0), RTERROR);
    EXPECT_EQ(sim::host::find_lisp_definition("nowhere"), nullptr);
    EXPECT_THAT(sim::host::lisp_definitions(), IsEmpty());
    // Throws away what closing the drawing left, so that only the loading is checked.
    trace();
    loadProbe();
    EXPECT_THAT(trace(), ElementsAre("kInitAppMsg to PROBE.ARX: kRetOK"))
        << "an application loaded with no drawing open hears of none";
}

TEST_F(DrawingsTest, UnloadingTakesTheApplicationsDefinitionsFromEveryDrawing) {
    sim::host::open_drawing();
    // The probe defines its function in both open drawings here, so the unloading has two places
    // to take it from.
    loadProbe();
    ASSERT_TRUE(sim::host::unload_application("probe.arx"));
    for (const char* drawing : {"Drawing1", "Drawing2"}) {
        ASSERT_TRUE(sim::host::switch_drawing(drawing));
        EXPECT_EQ(sim::host::find_lisp_definition("probe"), nullptr) << drawing;
    }
}

TEST_F(DrawingsTest, ReplacingTheCurrentDrawingClosesItThenOpensANewOne) {
    loadProbe();
    trace();
    simtest::host::new_drawing();
    EXPECT_THAT(trace(),
                ElementsAre("beginClose()", "kUnloadDwgMsg to PROBE.ARX in Drawing1: kRetOK",
                            "kLoadDwgMsg to PROBE.ARX in Drawing2: kRetOK"));
    EXPECT_THAT(sim::host::drawings(), ElementsAre("Drawing2"));
}

// How the host ends, after the reactors heard beginQuit: END and QUIT differ only in the
// messages they send before the drawings close.
struct Ending {
    const char* name;
    bool quit;
    std::vector<std::string> messages;
    friend void PrintTo(const Ending& ending, std::ostream* os) { *os << ending.name; }
};

class HostEndTest : public DrawingsTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(HostEndTest, SendsItsMessagesThenClosesEveryDrawingThenUnloads) {
    loadProbe();
    // The drawing opened last is current, so it closes first and Drawing1 follows it.
    sim::host::open_drawing("PLAN");
    trace();
    sim::host::end_host(GetParam().quit);
    // Built in the order the host must keep: the quit notification, the ending's own messages, a
    // pair of lines for each drawing, and the unloading.
    std::vector<std::string> expected = {"beginQuit()"};
    expected.insert(expected.end(), GetParam().messages.begin(), GetParam().messages.end());
    for (const char* drawing : {"PLAN", "Drawing1"}) {
        expected.push_back("beginClose()");
        expected.push_back(std::string("kUnloadDwgMsg to PROBE.ARX in ") + drawing + ": kRetOK");
    }
    // Sent once, after the last drawing has closed, so the application has heard kUnloadDwgMsg for
    // each drawing by then.
    expected.push_back("kUnloadAppMsg to PROBE.ARX: kRetOK");
    EXPECT_EQ(trace(), expected);
    EXPECT_THAT(sim::host::drawings(), IsEmpty());
    EXPECT_THAT(sim::host::applications(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Endings, HostEndTest,
                         ::testing::Values(Ending{"End", false, {"kEndMsg to PROBE.ARX: kRetOK"}},
                                           Ending{"Quit",
                                                  true,
                                                  {"kPreQuitMsg to PROBE.ARX: kRetOK",
                                                   "kQuitMsg to PROBE.ARX: kRetOK"}}),
                         [](const ::testing::TestParamInfo<Ending>& ending) {
                             // Names the two runs End and Quit in the test report, where
                             // GoogleTest would otherwise number them.
                             return ending.param.name;
                         });

}  // namespace
