// The LISP of each drawing: each case a program of steps on the drawings, and what the
// variable X holds in the current LISP when a step asks.
#include "drawingLisp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhostTesting.h"
#include "lispReader.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;
using cadhost::testing::stepOf;

// A host of no applications, whose LISP prints nothing and feeds no commands.
class QuietHost : public lisp::LispHost {
  public:
    void print(const std::string&) override {}
    void feedCommandLines(const std::vector<std::string>&) override {}
    bool applicationDefines(const std::string&) override { return false; }
    bool callApplicationFunction(const std::string&, lisp::Value&) override { return false; }
    bool loadApplication(const std::string&, std::string&) override { return false; }
    bool unloadApplication(const std::string&, std::string&) override { return false; }
    std::vector<std::string> applicationNames() override { return {}; }
};

lisp::Value evaluated(lisp::Evaluator& lisp, const std::string& text) {
    lisp::ReadResult read = lisp::readForms(text);
    EXPECT_EQ(read.status, lisp::ReadResult::Status::kComplete) << text;
    lisp::Value value;
    for (const lisp::Value& form : read.forms) {
        value = lisp.evaluate(form);
    }
    return value;
}

// Steps, one a string: "follow NAME" (no name: no drawing), "close NAME", "release",
// "set N" (X becomes N in the current LISP), "x" (gives "x:" and what X holds) and "known"
// (gives "known:" and the drawings known, a space between).
struct DrawingLispCase {
    const char* label;
    std::vector<std::string> steps;
    std::vector<std::string> gives;
};

class DrawingLispTest : public ::testing::TestWithParam<DrawingLispCase> {};

TEST_P(DrawingLispTest, EachDrawingHasItsOwnSymbols) {
    QuietHost host;
    DrawingLisp drawings(host);
    std::vector<std::string> gives;
    for (const std::string& step : GetParam().steps) {
        auto [verb, rest] = stepOf(step);
        if (verb == "follow") {
            drawings.follow(rest);
        } else if (verb == "close") {
            drawings.close(rest);
        } else if (verb == "release") {
            drawings.release();
        } else if (verb == "set") {
            evaluated(drawings.current(), "(setq x " + rest + ")");
        } else if (verb == "x") {
            gives.push_back("x:" + lisp::printed(evaluated(drawings.current(), "x")));
        } else if (verb == "known") {
            std::string known;
            for (const std::string& drawing : drawings.knownDrawings()) {
                known += (known.empty() ? "" : " ") + drawing;
            }
            gives.push_back("known:" + known);
        } else {
            ADD_FAILURE() << "no step " << step;
        }
    }
    EXPECT_EQ(gives, GetParam().gives);
}

const DrawingLispCase kCases[] = {
    {"DrawingsApart",
     {"follow Drawing1", "set 1", "follow Drawing2", "x", "set 2", "follow Drawing1", "x"},
     {"x:nil", "x:1"}},
    {"ANameInAnyCase",
     {"follow Plan", "set 1", "follow PLAN", "x", "follow plan", "x", "known"},
     {"x:1", "x:1", "known:Plan"}},
    {"NoDrawingIsNoneOfTheDrawings",
     {"follow", "set 3", "follow Drawing1", "x", "follow", "x", "known"},
     {"x:nil", "x:3", "known:Drawing1"}},
    {"AClosedDrawingOpenedAgainStartsAfresh",
     {"follow Drawing1", "set 1", "close Drawing1", "follow", "release", "follow Drawing1", "x",
      "known"},
     {"x:nil", "known:Drawing1"}},
    {"ClosingAnotherDrawingKeepsThisOnesSymbols",
     {"follow A", "set 1", "follow B", "close B", "release", "follow A", "x"},
     {"x:1"}},
    {"ClosingADrawingNeverOpenChangesNothing",
     {"follow A", "set 1", "close B", "release", "x"},
     {"x:1"}},
    {"KnownInTheOrderTheyWereFirstCurrent",
     {"follow B", "follow A", "follow b", "close A", "follow A", "follow C", "known"},
     {"known:B A C"}},
    // Each spelling once: a drawing opened again may be named in another case.
    {"KnownAsSpelled", {"follow a", "close a", "follow A", "known"}, {"known:a A"}},
};

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Steps, DrawingLispTest, ::testing::ValuesIn(kCases),
                         labelOf<DrawingLispCase>);

// The line that closed a drawing may go on evaluating in its LISP: that LISP lives until the
// line has ended.
TEST(DrawingLispLifeTest, ALineGoesOnInTheLispOfTheDrawingItClosed) {
    QuietHost host;
    DrawingLisp drawings(host);
    drawings.follow("Drawing1");
    lisp::Evaluator& line = drawings.current();
    evaluated(line, "(setq x 1)");
    drawings.close("Drawing1");
    drawings.follow("Drawing2");
    EXPECT_NE(&drawings.current(), &line);
    EXPECT_EQ(lisp::printed(evaluated(line, "(setq x (+ x 1))")), "2");
    drawings.release();
    EXPECT_EQ(lisp::printed(evaluated(drawings.current(), "x")), "nil");
}

}  // namespace
}  // namespace cadhost
