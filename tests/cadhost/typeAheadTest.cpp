// The answers typed ahead, driven as the session drives them: each case a program of steps on
// the frames (a text that starts to run, a (command) call, words typed after a name, the
// prompts that take them), and what the steps that read gave, in order.
#include "typeAhead.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cadhostTesting.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;
using cadhost::testing::stepOf;

// Steps, one a string:
//   "words P"    a text starts to run from the place P
//   "fed A|B|C"  a (command) call feeds the texts A, B and C, from the place "fed:A|B|C"
//   "end"        the frame put on last goes
//   "add TEXT"   the words after a command's name
//   "word", "line"  a prompt takes an answer, without and with spaces: gives "word:TEXT"
//                or "word:none" (the same with "line:")
//   "next"       the next command line of the words left: "next:TEXT"
//   "drawing"    a drawing command takes its input: "drawing:A|B"
//   "dropWords", "dropAll"
//   "place"      where the text that runs stands: "place:P" or "place:none"
struct TypeAheadCase {
    const char* label;
    std::vector<std::string> steps;
    std::vector<std::string> gives;
};

std::vector<std::string> split(const std::string& texts) {
    std::vector<std::string> parts;
    std::stringstream in(texts);
    std::string part;
    while (std::getline(in, part, '|')) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> run(const std::vector<std::string>& steps) {
    TypeAhead typeAhead;
    std::vector<std::unique_ptr<TypeAhead::Scope>> scopes;
    std::vector<std::string> gives;
    for (const std::string& step : steps) {
        auto [verb, rest] = stepOf(step);
        std::string answer;
        if (verb == "words") {
            // A scope is neither copied nor moved: it stands where the call made it.
            scopes.emplace_back(new TypeAhead::Scope(typeAhead.words({1, rest})));
        } else if (verb == "fed") {
            scopes.emplace_back(
                new TypeAhead::Scope(typeAhead.fed(split(rest), {1, "fed:" + rest})));
        } else if (verb == "end") {
            scopes.pop_back();
        } else if (verb == "add") {
            typeAhead.add(rest);
        } else if (verb == "word" || verb == "line") {
            bool taken = typeAhead.takeAnswer(answer, verb == "line");
            gives.push_back(verb + ":" + (taken ? answer : "none"));
        } else if (verb == "next") {
            gives.push_back("next:" + typeAhead.nextCommandLine());
        } else if (verb == "drawing") {
            std::string taken;
            for (const std::string& text : typeAhead.takeDrawingInput()) {
                taken += (taken.empty() ? "" : "|") + text;
            }
            gives.push_back("drawing:" + taken);
        } else if (verb == "dropWords") {
            typeAhead.dropWords();
        } else if (verb == "dropAll") {
            typeAhead.dropAll();
        } else if (verb == "place") {
            const Place* place = typeAhead.place();
            gives.push_back("place:" + (place != nullptr ? place->text : std::string("none")));
        } else {
            ADD_FAILURE() << "no step " << step;
        }
    }
    return gives;
}

class TypeAheadTest : public ::testing::TestWithParam<TypeAheadCase> {};

TEST_P(TypeAheadTest, StepsGiveWhatThePromptsAndTheLineLoopTake) {
    EXPECT_EQ(run(GetParam().steps), GetParam().gives);
}

const TypeAheadCase kCases[] = {
    {"WordsOneAPrompt",
     {"words L1", "add 10,10  \t20,20 ", "word", "word", "word"},
     {"word:10,10", "word:20,20", "word:none"}},
    {"WithSpacesAPromptTakesTheRestTrimmed",
     {"words L1", "add   plan one  ", "line", "word"},
     {"line:plan one", "word:none"}},
    {"NewWordsGoBeforeThoseLeft",
     {"words L1", "add a b", "word", "add c d", "word", "word", "word"},
     {"word:a", "word:c", "word:d", "word:b"}},
    {"InnermostFrameFirst",
     {"words L1", "add outer", "fed X|Y", "words X", "add inner", "word", "word", "word", "word",
      "word"},
     {"word:inner", "word:X", "word:Y", "word:outer", "word:none"}},
    {"AFedTextIsTakenWhole",
     {"words L1", "fed 10 20|30", "word", "line"},
     {"word:10 20", "line:30"}},
    {"AnEndedFrameTakesItsAnswersAlong",
     {"words L1", "add a", "fed X", "words X", "add b", "end", "end", "place", "word", "word"},
     {"place:L1", "word:a", "word:none"}},
    {"AfterAnErrorNoWordIsLeftButFedTextsAre",
     {"words L1", "add a", "fed X|Y", "words X", "add b", "dropAll", "word", "next", "word",
      "word"},
     {"word:X", "next:", "word:Y", "word:none"}},
    {"ACommandThatDidNotStartDropsOnlyItsOwnWords",
     {"words L1", "add a", "fed X", "words X", "add b", "dropWords", "word", "word"},
     {"word:X", "word:a"}},
    {"ADrawingCommandTakesFedTextsUpToAnEmptyOne",
     {"words L1", "fed LINE|10,10|20,20| |ZOOM", "word", "words LINE", "add 5,5", "drawing", "word",
      "word"},
     {"word:LINE", "drawing:10,10|20,20| ", "word:ZOOM", "word:none"}},
    {"ADrawingCommandTakesEveryFedTextWithoutAnEmptyOne",
     {"words L1", "fed 1|2", "words CIRCLE", "drawing", "word"},
     {"drawing:1|2", "word:none"}},
    {"ADrawingCommandOfATypedLineTakesOnlyItsWords",
     {"words L1", "add 1 2", "drawing", "word"},
     {"drawing:", "word:none"}},
    {"TheTextThatRunsStandsWhereItCameFrom",
     {"place", "words L1", "place", "fed X", "place", "words L2", "place", "end", "place", "end",
      "end", "place"},
     {"place:none", "place:L1", "place:L1", "place:L2", "place:L1", "place:none"}},
    // A start-up file's (command) call runs before any line: its texts stand where it was.
    {"TextsFedBeforeAnyLineStandWhereTheCallWas",
     {"fed LINE", "place", "words LINE", "place", "end", "place"},
     {"place:fed:LINE", "place:LINE", "place:fed:LINE"}},
};

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Frames, TypeAheadTest, ::testing::ValuesIn(kCases),
                         labelOf<TypeAheadCase>);

// The command lines that the words after a command's name make once its prompts are done.
struct CommandLinesCase {
    const char* label;
    const char* words;
    std::vector<std::string> lines;
};

class TypeAheadCommandLinesTest : public ::testing::TestWithParam<CommandLinesCase> {};

TEST_P(TypeAheadCommandLinesTest, EachWordIsALineAndLispTheRest) {
    TypeAhead typeAhead;
    TypeAhead::Scope scope = typeAhead.words({1, "L1"});
    typeAhead.add(GetParam().words);
    std::vector<std::string> lines;
    while (typeAhead.hasWords()) {
        lines.push_back(typeAhead.nextCommandLine());
    }
    EXPECT_EQ(lines, GetParam().lines);
}

const CommandLinesCase kCommandLines[] = {
    {"Words", "LINE\t CIRCLE  ", {"LINE", "CIRCLE"}},
    {"LispExpression", "LINE (setq a \"x y\") ZOOM", {"LINE", "(setq a \"x y\") ZOOM"}},
    {"String", "\"text\" LINE", {"\"text\" LINE"}},
    {"QuotedList", "'(1 2) LINE", {"'(1 2) LINE"}},
    {"ValueOfAnExpression", "!(car x) LINE", {"!(car x) LINE"}},
    {"QuotedSymbol", "'a LINE", {"'a", "LINE"}},
    {"ValueOfAVariable", "!a LINE", {"!a", "LINE"}},
    {"Blanks", " \t ", {}},
};

INSTANTIATE_TEST_SUITE_P(Words, TypeAheadCommandLinesTest, ::testing::ValuesIn(kCommandLines),
                         labelOf<CommandLinesCase>);

}  // namespace
}  // namespace cadhost
