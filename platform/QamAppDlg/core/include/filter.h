// The picker's filter, the same for every front end: which texts it leaves, how well each
// matches, and which characters made the match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qam::picker {

// Bytes of the character of the Windows code page that starts at `at`: two for a lead byte
// followed by a valid trail byte of a double-byte code page (932, 936, 949, 950, 1361), one
// otherwise.
std::size_t characterLength(int codePage, std::string_view text, std::size_t at);

// The filter as the user writes it, with fzf's syntax: terms apart by spaces, each of which a
// text must match, in any order; "\ " puts a space inside a term. A term matches fuzzily, its
// characters in order with anything between them; "'word" as one run; "^word" at the text's
// start and "word$" at its end (both as one run, past blanks there); "!word" (also "!^word",
// "!word$") only a text without it as one run, and "!'word" only a text it does not match
// fuzzily. Terms joined by "|" ("a | b") match when either does; a "|" that starts or ends a
// longer word, or comes before any term, is one of its characters, and so is a lone "$".
// Operators with no character after them are no term. Letters
// compare without regard to case unless the term holds a capital (smart case, decided
// term by term); only single-byte ASCII letters have a case, so a trail byte is never a letter.
// Texts and filter are in the code page, and a match starts and ends on its character boundaries.
//
// A match scores as fzf's does: each character matched counts, more at the start of the text
// or of a word (after a blank, a delimiter or a punctuation mark, a capital after a small
// letter), with the first character's bonus doubled; a run of consecutive characters keeps
// the bonus of its first one; a gap costs, more at its start. Of all the ways a fuzzy term
// matches, the best-scoring one counts, and its characters are the ones shown as matched.
class Filter;

// A text prepared for the filter once, when the picker opens, rather than at every keystroke:
// its characters as codes (the byte of a single-byte one, lead and trail together for a
// double-byte one), with ASCII letters folded, where each starts, and what a match there
// earns.
class FilterText {
  public:
    FilterText(std::string_view text, int codePage);

  private:
    friend class Filter;
    std::vector<std::uint16_t> mCodes;
    std::vector<std::uint16_t> mFolded;
    std::vector<std::int8_t> mBonus;
    std::vector<std::uint32_t> mStarts;
};

class Filter {
  public:
    Filter(std::string_view filter, int codePage);

    // Whether the text matches every term; the byte offsets at which the matched characters
    // start go to *matched, in order and each once, when it is given.
    bool matches(std::string_view text, std::vector<std::size_t>* matched = nullptr) const;
    // The text's score when it matches (higher is better), with *matched as for matches().
    std::optional<int> score(std::string_view text,
                             std::vector<std::size_t>* matched = nullptr) const;
    // The same, of a text prepared in the filter's code page.
    std::optional<int> score(const FilterText& text,
                             std::vector<std::size_t>* matched = nullptr) const;
    bool empty() const { return mGroups.empty(); }

  private:
    struct Term {
        enum Kind { kFuzzy, kExact, kPrefix, kSuffix, kWhole };
        Kind kind = kFuzzy;
        bool negated = false;
        bool caseSensitive = false;        // it holds a capital
        std::vector<std::uint16_t> codes;  // its characters, as FilterText codes them
    };
    using Group = std::vector<Term>;  // terms of which any one must match

    std::optional<int> termScore(const FilterText& text, const Term& term,
                                 std::vector<std::size_t>* positions) const;
    std::optional<int> fuzzyScore(const FilterText& text, const Term& term,
                                  std::vector<std::size_t>* positions) const;
    std::optional<int> runScore(const FilterText& text, const Term& term,
                                std::vector<std::size_t>* positions) const;
    int fuzzyPositions(const FilterText& text, const Term& term, const std::size_t* first,
                       std::vector<std::size_t>* positions) const;
    // The codes a term is compared with: folded unless the term is case sensitive.
    static const std::vector<std::uint16_t>& codesOf(const FilterText& text, const Term& term) {
        return term.caseSensitive ? text.mCodes : text.mFolded;
    }

    std::vector<Group> mGroups;
    int mCodePage;
    // The fuzzy match's rows, kept from one text to the next.
    mutable std::vector<int> mRows;
};

}  // namespace qam::picker
