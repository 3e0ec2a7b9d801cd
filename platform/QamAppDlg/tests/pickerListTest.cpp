/*
 * Tests the picker from a single match up to the window of rows: whether and where a Filter
 * matches a text, how it scores, how a PickerList orders, selects, removes and restores texts, and
 * how a row is cut to its width. A list gets its texts, the most recent first, and a code page,
 * which decides which bytes form one character; setFilter then settles which texts are shown and
 * in what order. Texts are named by their index in the list as given, which stays the same through
 * filtering and removal. Rows count within what is shown, so the same row can mean another text
 * after a change of filter or order.
 */
#include "pickerList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "terminalText.h"

namespace qam::picker {
namespace {

// The offsets rise through the text whatever the order of the filter's words, and a double-byte
// character counts once, at its first byte. Negated words match without marking anything, so a
// text can be found with no offsets at all.
struct MatchCase {
    const char* name;
    std::string text;
    std::string filter;
    bool found;
    std::vector<std::size_t> matched;  // byte offsets of the matched characters
};

// Code page 949: "\xb0\xa1\xb3\xaa" is two Hangul syllables; "\x81\x41" is one whose trail
// byte is the ASCII letter 'A'.
const MatchCase kMatchCases[] = {
    {"empty filter", "LINE", "", true, {}},
    {"only spaces", "LINE", "   ", true, {}},
    {"fuzzy: characters in order", "(setq radius 25)", "sqr", true, {1, 4, 6}},
    {"fuzzy: characters out of order", "CIRCLE", "ec", false, {}},
    {"fuzzy: at the text's start rather than after a mark", "a_a_b", "ab", true, {0, 4}},
    {"fuzzy: a run rather than scattered characters", "xaxbab", "ab", true, {4, 5}},
    {"fuzzy: the words a person sees",
     "the more it goes, the terminal end",
     "more end",
     true,
     {4, 5, 6, 7, 31, 32, 33}},
    {"words in any order",
     "(setq radius 25)",
     "radius setq",
     true,
     {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
    {"every word must match", "(setq radius 25)", "radius zoom", false, {}},
    {"lower case matches either case", "(command \"LINE\")", "line", true, {10, 11, 12, 13}},
    {"a capital makes the filter case-sensitive", "(command \"line\")", "LINE", false, {}},
    {"a capital binds its own word", "Line circle", "L CIRCLE", false, {}},
    {"a capital binds only its own word", "Line CIRCLE", "L circle", true, {0, 5, 6, 7, 8, 9, 10}},
    {"a small word beside a negated capital one",
     "(command \"_LAYER\")",
     "lay !_S",
     true,
     {11, 12, 13}},
    {"a negated capital word is case-sensitive", "LAYER_S", "lay !_S", false, {}},
    {"a negated small word is not", "LAYER_S", "lay !_s", false, {}},
    {"capital matches capital", "(command \"LINE\")", "LN", true, {10, 12}},
    {"exact: one run", "CIRCLE", "'irc", true, {1, 2, 3}},
    {"exact: no run", "CIRCLE", "'ice", false, {}},
    {"exact: a run that ends the text", "CIRCLE", "'cle", true, {3, 4, 5}},
    {"exact and fuzzy words together", "(setq radius 25)", "'25 rad", true, {6, 7, 8, 13, 14}},
    {"a lone quote matches anything", "ZOOM", "'", true, {}},
    {"a quote inside a word is a character", "(setq a 'b)", "a'b", true, {6, 8, 9}},
    {"an escaped blank is part of the word", "(setq radius 25)", "'q\\ r", true, {4, 5, 6}},
    {"an escaped blank must match a blank", "(setq-radius 25)", "'q\\ r", false, {}},
    {"a backslash before anything else is itself", "(princ \"\\n\")", "\\n", true, {8, 9}},
    {"pattern longer than text", "li", "line", false, {}},
    {"trail byte is no letter", "\x81\x41", "a", false, {}},
    {"trail byte is no letter, exactly", "x\x81\x41", "'A", false, {}},
    {"whole double-byte character", "\xb0\xa1\xb3\xaa", "\xb3\xaa", true, {2}},
    {"bytes across a character boundary", "\xb0\xa1\xb3\xaa", "'\xa1\xb3", false, {}},
    {"double-byte characters do not fold", "\x81\x61", "\x81\x41", false, {}},
    {"letters after Hangul", "\xc7\xd1\xb1\xdb TEXT", "t", true, {5}},
    {"Hangul fuzzily", "\xc7\xd1\xb1\xdb TEXT", "\xc7\xd1x", true, {0, 7}},
    {"a capital with Hangul", "\xc7\xd1 text", "\xc7\xd1 T", false, {}},
    {"lone lead byte at the end", "abc\x81", "\x81", true, {3}},
    {"prefix", "CIRCLE", "^ci", true, {0, 1}},
    {"prefix elsewhere", "(CIRCLE)", "^ci", false, {}},
    {"suffix", "CIRCLE", "le$", true, {4, 5}},
    {"suffix elsewhere", "CIRCLE 2", "le$", false, {}},
    {"the whole text", "ZOOM", "^zoom$", true, {0, 1, 2, 3}},
    {"more than the whole text", "ZOOM E", "^zoom$", false, {}},
    {"negation: without the word", "CIRCLE", "!zoom", true, {}},
    {"negation: with the word", "CIRCLE", "!irc", false, {}},
    {"negation is exact", "CIRCLE", "!ce", true, {}},
    {"negated prefix", "(setq a 1)", "!^(", false, {}},
    {"negated suffix", "(setq a 1)", "!)$ setq", false, {}},
    {"either word", "ARC", "line | arc", true, {0, 1, 2}},
    {"neither word", "ZOOM", "line | arc", false, {}},
    {"either, and another word", "ARC 25", "line | arc 5", true, {0, 1, 2, 5}},
    {"operators alone are no words", "ZOOM", "^ ! ' !^ ^$", true, {}},
    {"a word that starts with a bar is no operator", "LINE", "line |circle", false, {}},
    {"a word that ends with a bar is no operator", "LINE", "line circle|", false, {}},
    {"a bar that starts a word matches a bar",
     "line |circle",
     "line |circle",
     true,
     {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}},
    {"of matches that score the same, the first is shown", "ab ab", "ab", true, {0, 1}},
    {"of places of one character that score the same, the first is shown", "ab ab", "b", true, {1}},
    {"of either words, the better match is shown", "ARC LINE", "arc | line", true, {4, 5, 6, 7}},
    // The letters at the ends of the alphabet fold and bind as the others do.
    {"lower z matches a capital Z", "ZOOM", "z", true, {0}},
    {"a capital A makes the filter case-sensitive", "(setq a 1)", "A", false, {}},
    {"a capital A matches itself", "ARC", "A", true, {0}},
    {"a capital Z makes the filter case-sensitive", "(zoom)", "Z", false, {}},
    {"a capital binds the small letters after it", "(command \"line\")", "Li", false, {}},
};

// For "sqr" in "(setq radius 25)" the s is at 1, the q at 4 and the r at 6, which gives {1, 4, 6}.
// In "L circle" the capital makes only its own word case-sensitive, so "circle" still finds
// CIRCLE.
TEST(PickerFilter, MatchesWordsFuzzilyOrExactlyWithSmartCase) {
    for (const MatchCase& c : kMatchCases) {
        Filter filter(c.filter, 949);
        std::vector<std::size_t> matched;
        EXPECT_EQ(filter.matches(c.text, &matched), c.found) << c.name;
        // Offsets count only for a text that matches; what the vector holds after a failed match
        // is left open.
        if (c.found) {
            EXPECT_EQ(matched, c.matched) << c.name;
        }
        // The vector is optional, and leaving it out must not change whether the text matches.
        EXPECT_EQ(filter.matches(c.text), c.found) << c.name;
    }
}

// A keystroke ranks the texts by their scores alone, and the rows shown find their matched
// characters apart: both must come to the same score, on short texts and on long ones with
// many ways to match, whatever the term's kind.
TEST(PickerFilter, ScoresTheSameWithAndWithoutTheMatchedCharacters) {
    // Forty near copies give a text of about 1600 bytes in which "li" or "line" fits in many
    // places, so there are many ways to match and a best one to be found among them.
    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "(command \"_.LINE\" '(0 0) (list x" + std::to_string(i) + " 25)) ";
    }
    const std::string texts[] = {"(setq radius 25)", "a_a_b",
                                 "CIRCLE",           "lililine",
                                 longText,           "(princ \"\xb0\xa1\xb3\xaa\") \xb0\xa1"};
    const char* const filters[] = {"l",         "li",           "lin",   "line", "cmd",
                                   "(co 25",    "'lin",         "^(",    "e)$",  "!zoom",
                                   "lin | arc", "\xb0\xa1\xb3", "rad 2", "x3 )"};
    for (const std::string& text : texts) {
        // Prepared with the same code page as the filters, so that both divide the bytes into the
        // same characters. One prepared text then serves all the filters.
        FilterText prepared(text, 949);
        for (const char* written : filters) {
            Filter filter(written, 949);
            std::vector<std::size_t> matched;
            // Pairs that do not match are compared as well, such as "cmd" with "CIRCLE": the
            // answer for no match must also be the same with and without the vector.
            EXPECT_EQ(filter.score(prepared), filter.score(prepared, &matched))
                << written << " in " << text.substr(0, 20);
            // A plain string may be scored directly, and has to score as its prepared form does.
            EXPECT_EQ(filter.score(prepared), filter.score(text)) << written;
        }
    }
}

// A text too long for the best match is matched where the term's characters first appear,
// its gaps costing what they cost in a short text.
TEST(PickerFilter, AHugeTextCostsItsGapsAsAShortOneDoes) {
    // The filter "ab" has no y, so the tail makes the text huge without offering another place to
    // match.
    const std::string tail(600000, 'y');
    // 0 puts the two letters side by side; 1, 2 and 7 tell the cost of opening a gap from the cost
    // of making it longer.
    for (std::size_t gap : {0, 1, 2, 7}) {
        std::string shortText = "a" + std::string(gap, 'x') + "b";
        Filter filter("ab", 949);
        // The a and the b occur once each, so where they first appear is also the best match, and
        // the two scores can be expected to be equal.
        EXPECT_EQ(filter.score(shortText + tail), filter.score(shortText)) << gap;
    }
}

// The length is that of the first character, in bytes. It is 1 for a lead byte with no valid trail
// byte after it, whether another byte follows, as in "\x81\x40" for 949, or the text ends there,
// as in "\xb0".
struct LengthCase {
    int codePage;
    std::string bytes;
    std::size_t length;
};

// The same two bytes make one character or two depending on the code page's lead and
// trail bytes.
const LengthCase kLengthCases[] = {
    {949, "\x81\x41", 2},
    {949, "\x81\x40", 1},
    {949, "\xb0\xa1", 2},
    {949, "\x80\xa1", 1},
    {949, "A\xa1", 1},
    {949, "\xb0", 1},
    {932, "\x82\xa0", 2},
    {932, "\xa0\xa0", 1},
    {932, "\xe0\x40", 2},
    {932, "\x81\x7f", 1},
    {936, "\x81\x40", 2},
    {936, "\xff\x40", 1},
    {950, "\xa4\x40", 2},
    {950, "\xa4\x80", 1},
    {1361, "\x88\x61", 2},
    {1361, "\xd4\x61", 1},
    {1252, "\xb0\xa1", 1},
    {65001, "\xea\xb0", 1},
    // The last lead and trail bytes of each range still make one character.
    {949, "\xfe\xfe", 2},
    {949, "\x81\x5a", 2},
    {949, "\x81\x7a", 2},
    {949, "\x81\x5b", 1},
    {932, "\x9f\xfc", 2},
    {932, "\xfc\x40", 2},
    {936, "\xfe\xfe", 2},
    {950, "\xfe\x7e", 2},
    {950, "\xa4\xfe", 2},
    {1361, "\xd3\x7e", 2},
    {1361, "\xde\xfe", 2},
    {1361, "\xf9\x31", 2},
};

// Trail bytes can have holes in their range. In 949 the byte 5a is a trail byte and 5b is not, so
// 81 5a is one character of two bytes, while 81 5b starts with a character of one byte.
TEST(PickerFilter, CharactersAreAsLongAsTheCodePageSays) {
    for (const LengthCase& c : kLengthCases) {
        EXPECT_EQ(characterLength(c.codePage, c.bytes, 0), c.length)
            << "code page " << c.codePage << ", bytes " << ::testing::PrintToString(c.bytes);
    }
}

// The byte 41 is the letter A when it stands alone. In 949 and 950 it belongs to the character
// that 81 begins, so the filter "a" must not find it; in 1252 it is a character and matches.
TEST(PickerFilter, ATrailByteIsALetterOnlyInASingleByteCodePage) {
    EXPECT_FALSE(Filter("a", 949).matches("\x81\x41"));
    EXPECT_FALSE(Filter("a", 950).matches("\x81\x41"));
    EXPECT_TRUE(Filter("a", 1252).matches("\x81\x41"));
    // Both lists get the same texts, so the code page alone explains the difference: {1} in 949,
    // where the first text has no letter, and {1, 0} in 1252, where both match and the older ARC
    // ranks higher.
    std::vector<std::string> texts = {"\x81\x41", "ARC"};
    PickerList korean(texts, 949);
    korean.setFilter("a");
    EXPECT_EQ(korean.shown(), (std::vector<std::size_t>{1}));
    PickerList western(texts, 1252);
    western.setFilter("a");
    EXPECT_EQ(western.shown(), (std::vector<std::size_t>{1, 0})) << "ARC's A starts a word";
}

// A text whose index is missing from the expected order is one that the filter hides.
struct RankCase {
    const char* name;
    std::vector<std::string> texts;  // the most recent first
    std::string filter;
    std::vector<std::size_t> shown;  // indices into the texts, in the order shown
};

// Most rows put the better match behind a more recent one, so that order by age alone would fail.
// For "cir" the first text has its c, i and r scattered over several words, while CIRCLE has them
// as a run at its start and goes first, hence {1, 0}.
const RankCase kRankCases[] = {
    {"an obvious match above a scattered one, though older",
     {"(defun C:ROOM0 () (command \"LINE\") (princ))", "CIRCLE"},
     "cir",
     {1, 0}},
    {"the bare word first", {"(command \"ZOOM\" \"E\")", "zoom in", "ZOOM"}, "ZOOM", {2, 0}},
    {"at a word's start above inside a word", {"xline", "x line"}, "line", {1, 0}},
    {"fewer gaps above more", {"l_i_n_e", "lin_e"}, "line", {1, 0}},
    {"equal matches, the most recent first", {"ARC 1", "ARC 2", "ARC 3"}, "arc", {0, 1, 2}},
    {"no filter, the history's order", {"b", "ab", "a"}, "", {0, 1, 2}},
    {"only the word itself", {"ZOOM E", "(ZOOM)", "ZOOM", "zoom"}, "^ZOOM$", {2}},
    {"prefixes, equal", {"(zoom)", "zoom e", "ZOOM"}, "^zo", {1, 2}},
    {"suffixes, at a word's start first", {"LINE", "line e", "ZOOM"}, "e$", {1, 0}},
    {"every text without the word", {"(setq a 1)", "LINE", "(SETQ b 2)", "ZOOM"}, "!setq", {1, 3}},
    {"either word, the better first", {"ARC", "LINE", "ZOOM", "CIRCLE"}, "line | circle", {3, 1}},
};

// With "line | circle" the texts at 1 and 3 match. CIRCLE, with six matched characters, goes
// before LINE with four, although LINE is the more recent: {3, 1}.
TEST(PickerRank, BestMatchesFirstAndTheMostRecentAmongEquals) {
    for (const RankCase& c : kRankCases) {
        PickerList list(c.texts, 949);
        list.setFilter(c.filter);
        EXPECT_EQ(list.shown(), c.shown) << c.name;
    }
}

// History order keeps the list's order whatever matched better, and the selected text stays
// selected across the switch.
// Orders that fzf 0.38 gives (`fzf --filter QUERY --tiebreak=index`, its default scheme
// with ties by the list's order) where a bonus or a gap's cost one point off would give
// another: the camel-case bonus, a word's start after a blank or a mark, and gaps of one or
// more characters against runs.
struct FzfCase {
    std::vector<std::string> texts;  // the most recent first
    std::string filter;
    // Texts instead of indices, as fzf prints them. One that is missing here does not match, as
    // "xa  aax" does not match "ab".
    std::vector<std::string> shown;  // in fzf's order
};

// In the row for "bar" all three texts hold the word as a run, so only what stands before it
// decides: after a mark it ranks highest, a capital after a small letter comes next, and the
// middle of a word is last. That reverses the order in which the texts are given.
const FzfCase kFzfCases[] = {
    {{"BBB ", "a xBB_x  ", "x_Abbb "}, "bb", {"BBB ", "a xBB_x  ", "x_Abbb "}},
    {{"_ baB", "bB", "_bB"}, "bb", {"bB", "_ baB", "_bB"}},
    {{"xBaBa_ba", "BB_xAxBa", "BBxx _a"}, "bba", {"BB_xAxBa", "BBxx _a", "xBaBa_ba"}},
    {{"BaABAaa", "bbx aB_xA", "xa B xab"}, "aa", {"bbx aB_xA", "BaABAaa", "xa B xab"}},
    {{"ax__a", "_aa", "cxaxc aa"}, "aa", {"cxaxc aa", "_aa", "ax__a"}},
    {{"_aba", "xa  aax", "aabc b_"}, "ab", {"_aba", "aabc b_"}},
    {{"baaabc", "baca a _", "ba__babc"}, "ab", {"baaabc", "ba__babc"}},
    {{"nnL_N_(L", "InNlNlL(", "Ln"}, "ll", {"nnL_N_(L", "InNlNlL("}},
    {{"Eni(lii_", "LinL ", "NinIe"}, "il", {"Eni(lii_", "LinL "}},
    {{"LELi", "(LNInL El", "Nn"}, "ll", {"(LNInL El", "LELi"}},
    {{"lLnL_IIlL", "__nieLenl", "EnInle"}, "nn", {"__nieLenl", "EnInle"}},
    {{"a _bb_xx", "cx__babcb", "xaxbxa _b"}, "ab", {"a _bb_xx", "cx__babcb", "xaxbxa _b"}},
    {{"iiiLieiLn", "II", "l_l e_ie"}, "li", {"iiiLieiLn", "l_l e_ie"}},
    {{"(eee", "i  ne(Ln", "l(ee n"}, "ln", {"i  ne(Ln", "l(ee n"}},
    {{"_(lIL( l", "LeIn", "  n li (L"}, "li", {"  n li (L", "_(lIL( l", "LeIn"}},
    {{"bxa_b_", "xx___bb", "a_cxc_c"}, "bb", {"xx___bb", "bxa_b_"}},
    {{"foobar", "fooBar", "foo_bar"}, "bar", {"foo_bar", "fooBar", "foobar"}},
    {{"xlinE", "xLine", "x_line"}, "line", {"x_line", "xLine", "xlinE"}},
    {{"(command \"_pline\")", "PolyLine", "PLINE"},
     "pl",
     {"PLINE", "(command \"_pline\")", "PolyLine"}},
    {{"LINE2", "line 2", "lineX2"}, "l2", {"line 2", "LINE2", "lineX2"}},
};

TEST(PickerRank, OrdersAsFzfDoes) {
    for (const FzfCase& c : kFzfCases) {
        PickerList list(c.texts, 1252);
        list.setFilter(c.filter);
        std::vector<std::string> shown;
        // The list answers with indices, which are turned back into texts for the comparison with
        // fzf's order.
        for (std::size_t index : list.shown()) {
            shown.push_back(list.text(index));
        }
        EXPECT_EQ(shown, c.shown) << c.filter << " over " << ::testing::PrintToString(c.texts);
    }
}

// Equal matches stay in the list's order however many there are, past the few that a sort
// orders by insertion alone: Enter chooses the most recent of twenty equal texts.
TEST(PickerRank, ManyEqualMatchesKeepTheMostRecentFirst) {
    // The twenty matches have even indices, and "zoom" at the odd ones matches none of the
    // filters, so the expected order is 0, 2, 4 and so on up to 38. The number behind ARC tells
    // the texts apart and lies outside what the filters match.
    std::vector<std::string> texts;
    std::vector<std::size_t> inOrder;
    for (std::size_t i = 0; i < 40; ++i) {
        texts.push_back(i % 2 == 0 ? "ARC " + std::to_string(i) : "zoom");
        if (i % 2 == 0) {
            inOrder.push_back(i);
        }
    }
    // A fuzzy, a prefix, an exact and an either-or filter: under each of them the twenty texts
    // must tie.
    for (const char* filter : {"arc", "^arc", "'rc", "rc | qq"}) {
        PickerList list(texts, 949);
        list.setFilter(filter);
        EXPECT_EQ(list.shown(), inOrder) << filter;
        // Stops the test when nothing is selected, because the next check reads through the
        // pointer.
        ASSERT_NE(list.selectedText(), nullptr);
        EXPECT_EQ(*list.selectedText(), "ARC 0") << filter;
    }
}

TEST(PickerRank, HistoryOrderKeepsTheListsOrder) {
    std::vector<std::string> texts = {"LINE", "ZOOM", "(command \"line\")", "ARC", "li"};
    PickerList list(texts, 949);
    // Moves the selection away from the top first, so that the check for row 0 shows that
    // setFilter puts it back there.
    list.moveToLast();
    list.setFilter("li");
    // "LINE" and "li" both match at their start and tie, so 0 comes before 4. In the text at 2 the
    // word follows a quote, which scores less and puts it last.
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 4, 2}));
    EXPECT_EQ(list.selectedRow(), 0u);
    // Selects row 1, which is "li", the text with index 4. Once the order is switched that text
    // stands in row 2, and the selection has to follow the text rather than stay at the row.
    list.moveBy(1);
    list.setHistoryOrder(true);
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(*list.selectedText(), "li");
    // Takes a row, not an index: row 1 is now (command "line"), whose l and i are at 10 and 11.
    EXPECT_EQ(list.matchedCharacters(1), (std::vector<std::size_t>{10, 11}));
    list.setFilter("l");
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 2, 4})) << "until switched back";
    list.setHistoryOrder(false);
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 4, 2}));
    // An empty filter shows every text but matches no characters, so no row has anything to mark.
    list.setFilter("");
    EXPECT_TRUE(list.matchedCharacters(0).empty());
    list.setFilter("q");
    EXPECT_TRUE(list.shown().empty());
    EXPECT_EQ(list.selectedText(), nullptr);
    // With no row shown, moving and switching the order must find nothing to select instead of
    // pointing at a row that is not there.
    list.moveBy(1);
    list.moveToLast();
    list.setHistoryOrder(true);
    EXPECT_EQ(list.selectedText(), nullptr);
}

// A removed text leaves the list, whatever the filter, and is named by its index in the
// texts as given; the selection stays at its row, or the last one.
TEST(PickerRemove, TakesTheSelectedTextOutWhateverTheFilter) {
    std::vector<std::string> texts = {"LINE", "ZOOM", "(command \"line\")", "ARC", "li"};
    PickerList list(texts, 949);
    list.setFilter("li");
    // The filter shows {0, 4, 2}, so row 1 is the text with index 4, and that index is what the
    // removal returns.
    list.moveBy(1);
    EXPECT_EQ(list.removeSelected(), std::optional<std::size_t>(4));
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 2}));
    // The row stays 1, but it now holds the text with index 2, which moved up into the gap; the
    // next removal takes that one.
    EXPECT_EQ(list.selectedRow(), 1u);
    EXPECT_EQ(list.removeSelected(), std::optional<std::size_t>(2));
    EXPECT_EQ(list.selectedRow(), 0u) << "the last row went: the one before it is selected";
    // Clearing the filter proves that the two texts left the list itself and not just the filtered
    // view.
    list.setFilter("");
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(list.total(), 3u);
    // In the order of removal, not sorted.
    EXPECT_EQ(list.removed(), (std::vector<std::size_t>{4, 2}));
    list.setFilter("q");
    EXPECT_EQ(list.removeSelected(), std::nullopt) << "nothing shown, nothing removed";
    // Counts the texts still in the list, shown or not, so it stays 3 while the filter hides them
    // all.
    EXPECT_EQ(list.total(), 3u);
}

// Undo puts the texts back the last removed first, each at its place and selected, and
// the removals left are the ones the caller hears of.
TEST(PickerRemove, UndoPutsTheLastRemovedTextBackAtItsPlace) {
    std::vector<std::string> texts = {"LINE", "ZOOM", "CIRCLE", "ARC"};
    PickerList list(texts, 949);
    list.moveBy(1);
    EXPECT_EQ(list.removeSelected(), std::optional<std::size_t>(1));
    // Row 1 now holds CIRCLE, so one step down is ARC in row 2. Its index is still 3: the removal
    // of 1 does not renumber the texts behind it.
    list.moveBy(1);
    EXPECT_EQ(list.removeSelected(), std::optional<std::size_t>(3));
    EXPECT_EQ(list.removed(), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(list.undoRemoval(), std::optional<std::size_t>(3));
    // An undone removal is dropped from the record, so a caller that reads it afterwards takes out
    // only the text that is still gone.
    EXPECT_EQ(list.removed(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(*list.selectedText(), "ARC");
    EXPECT_EQ(list.undoRemoval(), std::optional<std::size_t>(1));
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(*list.selectedText(), "ZOOM");
    EXPECT_EQ(list.total(), 4u);
    EXPECT_EQ(list.undoRemoval(), std::nullopt) << "nothing left to undo";
    EXPECT_TRUE(list.removed().empty());

    // A text put back that the filter does not show leaves the selection where it was.
    list.setFilter("li");
    EXPECT_EQ(list.removeSelected(), std::optional<std::size_t>(0));
    // The filter changes between removal and undo. LINE does not match "zo", so undoRemoval names
    // index 0 while the rows shown remain {1}, with ZOOM selected.
    list.setFilter("zo");
    EXPECT_EQ(list.undoRemoval(), std::optional<std::size_t>(0));
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(*list.selectedText(), "ZOOM");
    list.setFilter("");
    // LINE counts in the list again although the filter hid it when it came back.
    EXPECT_EQ(list.total(), 4u);
}

// Runs its tests under a UTF-8 LC_CTYPE and puts the earlier locale back afterwards. setlocale
// acts on the whole process, so without that step the tests that follow would run under the
// changed locale.
class PickerFit : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null name asks for the current locale without changing it. The answer is copied into a
        // string, because a later setlocale call may overwrite the memory it points to.
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        mSaved = current != nullptr ? current : "C";
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            // Skips the test body, but TearDown still runs, which is why mSaved is filled before
            // this point.
            GTEST_SKIP() << "no C.UTF-8 locale";
        }
    }
    void TearDown() override { std::setlocale(LC_CTYPE, mSaved.c_str()); }

  private:
    std::string mSaved;
};

// The width is in terminal columns, not characters: a Hangul syllable takes two and the marker
// one.
struct FitCase {
    std::wstring text;
    int width;
    std::wstring shown;
};

// The four syllables need 8 columns. In 7, three of them and the marker fit exactly. In 6, a third
// syllable would leave no column for the marker, so two are kept and one column stays empty. A
// text that fits, such as LINE in 4, gets no marker, and a tab is shown as a question mark.
TEST_F(PickerFit, CutsWhereTheMarkerStillFits) {
    const FitCase cases[] = {
        {L"LINE", 10, L"LINE"},
        {L"LINE", 4, L"LINE"},
        {L"CIRCLE", 4, L"CIR\u2026"},
        {L"CIRCLE", 1, L"\u2026"},
        {L"CIRCLE", 0, L""},
        {L"\ud55c\uae00\ud55c\uae00", 8, L"\ud55c\uae00\ud55c\uae00"},
        {L"\ud55c\uae00\ud55c\uae00", 7, L"\ud55c\uae00\ud55c\u2026"},
        {L"\ud55c\uae00\ud55c\uae00", 6, L"\ud55c\uae00\u2026"},
        {L"\ud55c\uae00\ud55c\uae00", 4, L"\ud55c\u2026"},
        {L"a\tb", 10, L"a?b"},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fitToWidth(c.text, c.width, L'\u2026'), c.shown) << "width " << c.width;
    }
}

// Without a filter the 40 texts fill rows 0 to 39. firstVisibleRow gets the height of the window
// and returns the row at its top, which depends on where the window was before, so the order of
// these calls matters. A full window starts no lower than 40 less its height: row 18 for 22 rows,
// row 10 for 30.
TEST(PickerScroll, KeepsTheSelectionInViewAndTheWindowFull) {
    std::vector<std::string> texts(40, "X");
    PickerList list(texts, 949);
    EXPECT_EQ(list.firstVisibleRow(22), 0u);
    list.moveBy(22);
    // A window from row 0 ends at row 21, so showing row 22 takes one step down.
    EXPECT_EQ(list.firstVisibleRow(22), 1u);
    list.moveToLast();
    EXPECT_EQ(list.firstVisibleRow(22), 18u);
    list.moveBy(-5);
    // Row 34 already lies within rows 18 to 39, so the window does not move with the selection.
    EXPECT_EQ(list.firstVisibleRow(22), 18u);
    // A taller window shows more of the list above rather than empty rows below.
    EXPECT_EQ(list.firstVisibleRow(30), 10u);
    list.moveToFirst();
    // Row 0 lies above a window that starts at 10, so the window moves up to it.
    EXPECT_EQ(list.firstVisibleRow(30), 0u);
}

}  // namespace
}  // namespace qam::picker
