/*
 * Runs filters written in fzf's syntax over one small set of texts and compares the texts each
 * filter keeps with those in its table row. The test builds a Filter for the row, asks it about
 * the texts one by one and gathers the matches in the order of kTexts, so the expected lists must
 * follow that order too. Whether a text matches is all that counts here; scores and ranking play
 * no part. The two tables depend on each other: a text added to kTexts also belongs in the row of
 * every filter that keeps it, such as "!", which keeps them all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter.h"

namespace qam::picker {
namespace {

// fzf's syntax at its edges: each operator alone, with no term after it, with a term, and
// combined with the others. The texts each filter keeps are fzf 0.38's (`fzf --filter`);
// tests/picker/fzfSyntaxCases.py wrote them and checks them again where fzf is installed.
// clang-format off
const std::vector<std::string> kTexts = {
    // fzf-texts begin
    "v2",
    "v 2",
    "v2x",
    "xv2",
    "a$b",
    "a|b",
    "LINE",
    " line ",
    "CIRCLE",
    "^up",
    "x!y",
    "it's",
    "ZOOM",
    "(setq a 1)",
    // fzf-texts end
};

// Texts are compared whole, with case and blanks, so "LINE" and " line " are separate entries. An
// empty list means that the filter keeps nothing, as with "$$".
struct SyntaxCase {
    std::string filter;
    std::vector<std::string> kept;  // in the texts' order
};

// Near neighbours differ in one rule. "v2" is fuzzy and finds "v 2" across the blank, "'v2" wants
// the two characters side by side and drops it, and "!v2" negates that exact run, so it keeps "v
// 2". After a quote, '$' no longer ties the term to the end: "'v2$" keeps "v2x", which "2$" drops.
// The ends pass over blanks, so "^line$" keeps " line ".
const SyntaxCase kCases[] = {
    // fzf-cases begin
    {"!", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"'", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"^", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"$", {"a$b"}},
    {"|", {"a|b"}},
    {"!'", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"!^", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"!$", {"v2", "v 2", "v2x", "xv2", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"^$", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"'$", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"!^$", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"$$", {}},
    {"| |", {"a|b"}},
    {"v2", {"v2", "v 2", "v2x", "xv2"}},
    {"'v2", {"v2", "v2x", "xv2"}},
    {"^v", {"v2", "v 2", "v2x"}},
    {"2$", {"v2", "v 2", "xv2"}},
    {"^v2$", {"v2"}},
    {"!v2", {"v 2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"!^v", {"xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"!2$", {"v2x", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"!^v2$", {"v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"$b", {"a$b"}},
    {"a$", {}},
    {"|b", {"a|b"}},
    {"a|", {"a|b"}},
    {"^line", {"LINE", " line "}},
    {"line$", {"LINE", " line "}},
    {"^line$", {"LINE", " line "}},
    {"!!y", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "it's", "ZOOM", "(setq a 1)"}},
    {"!'v2", {"a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"'v2$", {"v2", "v2x", "xv2"}},
    {"!'v2$", {"a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"'^v", {}},
    {"^'v", {}},
    {"!'^v", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"'$b", {"a$b"}},
    {"!v2 !zoom", {"v 2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y", "it's", "(setq a 1)"}},
    {"LINE | zoom", {"LINE", "ZOOM"}},
    {"line | circle", {"LINE", " line ", "CIRCLE"}},
    {"| line", {}},
    {"line |", {"LINE", " line "}},
    {"line | | circle", {}},
    {"line | ! circle", {"LINE", " line ", "CIRCLE"}},
    {"'line | ^zo", {"LINE", " line ", "ZOOM"}},
    {"!line | circle", {"v2", "v 2", "v2x", "xv2", "a$b", "a|b", "CIRCLE", "^up", "x!y", "it's", "ZOOM", "(setq a 1)"}},
    {"v2 | zoom 2", {"v2", "v 2", "v2x", "xv2"}},
    // fzf-cases end
};
// clang-format on

TEST(PickerFilterSyntax, KeepsTheTextsFzfKeeps) {
    for (const SyntaxCase& c : kCases) {
        // One Filter serves all the texts of a row, so a match that changed the filter would show
        // in the texts after it. In code page 1252 a byte is a character.
        Filter filter(c.filter, 1252);
        std::vector<std::string> kept;
        for (const std::string& text : kTexts) {
            if (filter.matches(text)) {
                kept.push_back(text);
            }
        }
        // The brackets make blanks at the ends of a filter visible in a failure message.
        EXPECT_EQ(kept, c.kept) << "filter [" << c.filter << "]";
    }
}

}  // namespace
}  // namespace qam::picker
