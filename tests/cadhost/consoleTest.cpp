// The command line's layout, which every transcript shares: the steps of a session written
// to the console, and the bytes that reach the terminal.
#include "console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cadhostTesting.h"
#include "memoryTerminal.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;
using cadhost::testing::MemoryTerminal;
using cadhost::testing::stepOf;

// One call of the console: "print TEXT", "message TEXT", "echo PROMPT|LINE", "typed" or
// "end".
using Steps = std::vector<std::string>;

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct LayoutCase {
    const char* label;
    Steps steps;
    std::string written;
};

// Two rules run through the table. A message or an echo first ends a line that is under way, so
// "42" is followed by a break before "Done.". One line break at the start of a print is dropped at
// the session's start and after a message, an echo or a typed line: of "\n\nBanner" after
// "Done.\n", one break remains. The last case shows that an empty print does not use up that drop.
const LayoutCase kLayoutCases[] = {
    {"PrintsRunOnOneLine", {"print 1", "print 2"}, "12"},
    {"AMessageEndsTheLineBeforeIt", {"print 42", "message Done."}, "42\nDone.\n"},
    {"AMessageAtALineStartAddsNoEmptyLine", {"print a\n", "message Done."}, "a\nDone.\n"},
    {"AnEchoEndsTheLineBeforeIt", {"print 42", "echo Command: |LINE"}, "42\nCommand: LINE\n"},
    {"ALineBreakRightAfterAMessageIsDropped", {"message Done.", "print \nBanner"}, "Done.\nBanner"},
    {"ALineBreakRightAfterAnEchoIsDropped",
     {"echo Command: |(torvel)", "print \nTorvel: pick"},
     "Command: (torvel)\nTorvel: pick"},
    {"ALineBreakRightAfterATypedLineIsDropped", {"typed", "print \nBanner"}, "Banner"},
    {"OnlyTheFirstLineBreakIsDropped", {"message Done.", "print \n\nBanner"}, "Done.\n\nBanner"},
    {"ALineBreakAfterPrintedTextIsKept", {"print a\n", "print \nb"}, "a\n\nb"},
    {"ALineBreakAtTheStartOfTheSessionIsDropped", {"print \nHello"}, "Hello"},
    {"EndingTheLineMidLine", {"print nil", "end", "end"}, "nil\n"},
    {"EndingTheLineAtALineStartWritesNothing", {"print a\n", "end", "message b"}, "a\nb\n"},
    {"AnEmptyPrintChangesNothing", {"message Done.", "print ", "print \nx"}, "Done.\nx"},
};

// Runs the steps on a console without conversion and gives what it wrote.
std::string written(const Steps& steps) {
    MemoryTerminal terminal;
    Console console(terminal.file(), nullptr);
    for (const std::string& step : steps) {
        auto [kind, text] = stepOf(step);
        if (kind == "print") {
            console.print(text);
        } else if (kind == "message") {
            console.message(text);
        } else if (kind == "echo") {
            std::size_t bar = text.find('|');
            console.echo(text.substr(0, bar), text.substr(bar + 1));
        } else if (kind == "typed") {
            console.typed();
        } else if (kind == "end") {
            console.endLine();
        } else {
            ADD_FAILURE() << "no such step: " << step;
        }
    }
    return terminal.written();
}

class ConsoleLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ConsoleLayoutTest, WritesTheLinesOfTheSession) {
    EXPECT_EQ(written(GetParam().steps), GetParam().written);
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Console, ConsoleLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         labelOf<LayoutCase>);

TEST(ConsoleTest, TextsReachTheTerminalConverted) {
    MemoryTerminal terminal;
    auto toTerminal = std::make_unique<TextConverter>("CP949", "UTF-8");
    // Checked before the move below, which leaves this pointer null.
    ASSERT_TRUE(toTerminal->valid());
    Console console(terminal.file(), std::move(toTerminal));
    console.message("\xc7\xd1\xb1\xdb");  // "Korean" in code page 949
    console.echo("Command: ", "\xb0\xa1");
    console.print("\xff");  // no character of code page 949
    // The message's four bytes become two characters of three bytes each, the echoed two bytes
    // become one, and the byte that cannot be converted shows as "?". The plain prompt passes
    // unchanged.
    EXPECT_EQ(terminal.written(), "\xed\x95\x9c\xea\xb8\x80\nCommand: \xea\xb0\x80\n?");
}

}  // namespace
}  // namespace cadhost
