// The picker's matcher: which texts a filter keeps, what each scores, and which characters
// made the match, scored as fzf's default scheme scores them so that the picker ranks as
// fzf's Ctrl-R does.
//
// Characters. A text and the filter are bytes of a Windows code page; a character is one
// byte, or a lead and a trail byte of a double-byte code page, coded as one 16-bit number
// that never equals a single byte's. Only ASCII letters fold. Each text is prepared once
// when the picker opens (FilterText): its codes, its folded codes, and the bonus a match
// earns at each character, which depends only on the character and the one before it.
//
// The filter. Words apart by blanks; a text must match every group, and a group is one
// word or words joined by a lone "|", of which the best-scoring one counts. A word is read
// as fzf 0.38 reads it, in this order: "!" negates (a negated word is exact), a last "$"
// anchors it at the end (a lone "$" is the character), a first "'" flips exactness (exact,
// or fuzzy when negated, and the "$" no longer anchors), else a first "^" anchors it at the
// start. A word that is only operators is no term. A word with a capital is case sensitive.
//
// Scores. A matched character earns kScoreMatch (16) plus the bonus of its place:
// - after a blank, or at the text's start: kBonusBoundaryWhite (10);
// - after a delimiter (/ , : ; |): kBonusBoundaryDelimiter (9);
// - after other punctuation, or the punctuation itself: kBonusNonWord (8);
// - a capital after a small letter, a digit after a non-digit: kBonusCamel (7);
// - inside a word: nothing.
// The word boundary is worth half a match (kBonusBoundary, 8), so that a character at a
// word's start counts half again as much as one inside it; a blank says "a new word" more
// surely than a delimiter, and a delimiter more than other punctuation, one point each. A
// camel-case boundary has no character between the words, where "foo-bar" has the "-", a
// gap one character longer: so it earns the boundary less one gap extension, and "FooBar"
// and "foo-bar" come out equal. The first character's bonus counts
// kFirstCharacterMultiplier (2) times: where a match starts says most about what the user
// meant.
//
// Runs and gaps. A character right after the previous match continues a run: it earns the
// largest of its own bonus, the run's bonus (the first character's, raised by any word
// boundary met inside the run) and kBonusConsecutive, which is what a gap of two characters
// costs (4), so that a run outranks its characters spread apart. A gap of g characters
// between two matches costs kGapStart (-3) for its first character and kGapExtension (-1)
// for each further one: opening a gap costs most, its length little, so one long gap
// beats several short ones.
//
// The fuzzy match. The best score of the term's characters in order, by fzf's dynamic
// program: score[k][j] is the best match of the first k+1 characters that ends with
// character k at place j, either one after a match of k at j-1 (a run) or after a gap from
// any place j' <= j-2. The gap's cost is linear in j - j', so the best of all the earlier
// places is one running maximum of score[k-1][j'] - gapExtensionTo(j'), carried along the
// row: each cell costs the same, whatever the gap.
//
// Fast paths, in the order they are tried for a fuzzy term:
// - a pass over the text finds the first place of each of the term's characters in turn;
//   a text without them all fails there, in one pass, which is most texts at a keystroke;
// - a text of more than kMostCells cells (its characters times the term's) is matched at
//   those first places, scored as a match there, so a pasted program of megabytes costs one
//   pass: its best place may be missed, never its match;
// - a term of one character takes its place of best bonus, the first of equals: one pass;
// - a score alone (a keystroke ranking the list) needs only two rows of the program, and
//   only the window from the first character's first place to the last character's last;
// - the characters matched (the rows shown) need the whole table with the place each cell
//   came from, to walk back from the best end; the first of equal ends is kept.
// An anchored term (^, $, or both) looks at one place only, past the blanks at that end as
// fzf does (unless the term has a blank there); an exact term tries each place where its
// first character stands; a negated term stops at the first match it finds.
//
// Cost per text at a keystroke, for n characters and a term of m: O(n) to fail, O(m * w)
// time and O(w) memory to score, w the window's width, O(m * n) time and memory for the
// characters of a row shown, and O(n) past kMostCells. The opening prepares each text in
// O(n), once.
#include "filter.h"

#include <algorithm>
#include <climits>

namespace qam::picker {
namespace {

bool within(unsigned char byte, unsigned char first, unsigned char last) {
    return byte >= first && byte <= last;
}

// Whether the two bytes make one character of the code page.
bool isDoubleByte(int codePage, unsigned char lead, unsigned char trail) {
    switch (codePage) {
        case 932:  // Japanese, Shift JIS
            return (within(lead, 0x81, 0x9F) || within(lead, 0xE0, 0xFC)) &&
                   within(trail, 0x40, 0xFC) && trail != 0x7F;
        case 936:  // Simplified Chinese, GBK
            return within(lead, 0x81, 0xFE) && within(trail, 0x40, 0xFE) && trail != 0x7F;
        case 949:  // Korean, Unified Hangul Code
            return within(lead, 0x81, 0xFE) &&
                   (within(trail, 0x41, 0x5A) || within(trail, 0x61, 0x7A) ||
                    within(trail, 0x81, 0xFE));
        case 950:  // Traditional Chinese, Big5
            return within(lead, 0x81, 0xFE) &&
                   (within(trail, 0x40, 0x7E) || within(trail, 0xA1, 0xFE));
        case 1361:  // Korean, Johab
            return (within(lead, 0x84, 0xD3) || within(lead, 0xD8, 0xDE) ||
                    within(lead, 0xE0, 0xF9)) &&
                   (within(trail, 0x31, 0x7E) || within(trail, 0x81, 0xFE));
        default:
            return false;
    }
}

bool isCapital(const std::string& character) {
    return character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z';
}

// The scores of fzf's matcher, each derived as the file's opening says.
constexpr int kScoreMatch = 16;
constexpr int kGapStart = -3;
constexpr int kGapExtension = -1;
constexpr int kBonusBoundary = kScoreMatch / 2;
constexpr int kBonusBoundaryWhite = kBonusBoundary + 2;
constexpr int kBonusBoundaryDelimiter = kBonusBoundary + 1;
constexpr int kBonusNonWord = kScoreMatch / 2;
constexpr int kBonusCamel = kBonusBoundary + kGapExtension;
constexpr int kBonusConsecutive = -(kGapStart + kGapExtension);
constexpr int kFirstCharacterMultiplier = 2;
// Past this many cells (a text's characters times the term's) a fuzzy term is matched at
// the first places of its characters: about a millisecond of the full program per text,
// and the 16 bytes a cell that the matched characters' table holds, 16 MiB at most.
constexpr std::size_t kMostCells = 1 << 20;

enum class Kind { kWhite, kDelimiter, kNonWord, kLower, kUpper, kDigit, kLetter };

Kind kindOf(std::string_view text, std::size_t at, std::size_t length) {
    if (length > 1) {
        return Kind::kLetter;  // a character of a double-byte code page
    }
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
        return Kind::kWhite;
    }
    if (byte == '/' || byte == ',' || byte == ':' || byte == ';' || byte == '|') {
        return Kind::kDelimiter;
    }
    if (byte >= 'a' && byte <= 'z') {
        return Kind::kLower;
    }
    if (byte >= 'A' && byte <= 'Z') {
        return Kind::kUpper;
    }
    if (byte >= '0' && byte <= '9') {
        return Kind::kDigit;
    }
    return byte >= 0x80 ? Kind::kLetter : Kind::kNonWord;
}

// What a match of a character of this kind earns after one of the previous kind.
int bonusOf(Kind previous, Kind current) {
    switch (current) {
        case Kind::kWhite:
            return kBonusBoundaryWhite;
        case Kind::kDelimiter:
        case Kind::kNonWord:
            return kBonusNonWord;
        default:
            break;
    }
    switch (previous) {
        case Kind::kWhite:
            return kBonusBoundaryWhite;
        case Kind::kDelimiter:
            return kBonusBoundaryDelimiter;
        case Kind::kNonWord:
            return kBonusNonWord;
        default:
            break;
    }
    if ((previous == Kind::kLower && current == Kind::kUpper) ||
        (previous != Kind::kDigit && current == Kind::kDigit)) {
        return kBonusCamel;
    }
    return 0;
}

// The bonus of a run of consecutive matches, after a character of bonus `bonus` joined it:
// a word boundary inside the run raises it.
int runBonusAfter(int run, int bonus) {
    return bonus >= kBonusBoundary ? std::max(run, bonus) : run;
}

int gapPenalty(std::size_t gap) {
    return kGapStart + static_cast<int>(gap - 1) * kGapExtension;
}

// A gap from a match at j' to one at j (g = j - j' - 1 characters) costs
// kGapStart + (g - 1) * kGapExtension, that is gapCostTo(j) - gapExtensionTo(j'): the best
// score before a gap, less gapExtensionTo at its place, serves every later place at once.
int gapExtensionTo(std::size_t place) {
    return static_cast<int>(place) * kGapExtension;
}

int gapCostTo(std::size_t place) {
    return kGapStart + (static_cast<int>(place) - 2) * kGapExtension;
}

}  // namespace

namespace {

// The code of the character of `length` bytes at `at`: a single byte as it is, a double-byte
// character as its lead and trail bytes, which never equals a single byte's code.
std::uint16_t codeOf(std::string_view text, std::size_t at, std::size_t length) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead;
    }
    return static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[at + 1]));
}

bool isBlank(std::uint16_t code) {
    return code == ' ' || (code >= '\t' && code <= '\r');
}

std::uint16_t folded(std::uint16_t code) {
    return code >= 'A' && code <= 'Z' ? static_cast<std::uint16_t>(code + 32) : code;
}

// The score of a run of matches at `count` consecutive characters from `start`.
inline int runOf(const std::int8_t* bonus, std::size_t start, std::size_t count) {
    int first = bonus[start];
    int score = kScoreMatch + first * kFirstCharacterMultiplier;
    int run = first;
    for (std::size_t k = 1; k < count; ++k) {
        int here = bonus[start + k];
        score += kScoreMatch + std::max({here, run, kBonusConsecutive});
        run = runBonusAfter(run, here);
    }
    return score;
}

// Whether the term's codes stand at `start` in the text's.
inline bool runAt(const std::uint16_t* codes, std::size_t start, const std::uint16_t* term,
                  std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        if (codes[start + k] != term[k]) {
            return false;
        }
    }
    return true;
}

// The score of a match at these character indices, in order.
int scoreOf(const std::vector<std::int8_t>& bonus, const std::vector<std::size_t>& indices) {
    int score = 0;
    int run = 0;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        int here = bonus[indices[k]];
        if (k == 0) {
            score += kScoreMatch + here * kFirstCharacterMultiplier;
            run = here;
        } else if (indices[k] == indices[k - 1] + 1) {
            score += kScoreMatch + std::max({here, run, kBonusConsecutive});
            run = runBonusAfter(run, here);
        } else {
            score += gapPenalty(indices[k] - indices[k - 1] - 1) + kScoreMatch + here;
            run = here;
        }
    }
    return score;
}

}  // namespace

FilterText::FilterText(std::string_view text, int codePage) {
    mCodes.reserve(text.size());
    mFolded.reserve(text.size());
    mBonus.reserve(text.size());
    mStarts.reserve(text.size());
    Kind previous = Kind::kWhite;  // the start of a text is a word's start
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = characterLength(codePage, text, at);
        Kind kind = kindOf(text, at, length);
        std::uint16_t code = codeOf(text, at, length);
        mCodes.push_back(code);
        mFolded.push_back(folded(code));
        mBonus.push_back(static_cast<std::int8_t>(bonusOf(previous, kind)));
        mStarts.push_back(static_cast<std::uint32_t>(at));
        previous = kind;
        at += length;
    }
}

std::size_t characterLength(int codePage, std::string_view text, std::size_t at) {
    if (at + 1 < text.size() && isDoubleByte(codePage, static_cast<unsigned char>(text[at]),
                                             static_cast<unsigned char>(text[at + 1]))) {
        return 2;
    }
    return 1;
}

Filter::Filter(std::string_view filter, int codePage) : mCodePage(codePage) {
    std::vector<std::vector<std::string>> words;
    std::vector<std::string> word;
    auto finish = [&] {
        if (!word.empty()) {
            words.push_back(std::move(word));
        }
        word.clear();
    };
    for (std::size_t at = 0; at < filter.size();) {
        std::size_t length = characterLength(codePage, filter, at);
        std::string character(filter.substr(at, length));
        at += length;
        if (character == "\\" && at < filter.size() && filter[at] == ' ') {
            // "\ " is a blank inside the word rather than the end of it.
            word.emplace_back(" ");
            ++at;
        } else if (character == " ") {
            finish();
        } else {
            word.push_back(std::move(character));
        }
    }
    finish();

    // A word is read as fzf reads it: a lone "|" after a term joins the next term to it
    // (another lone "|" right after it, or one before any term, is the character itself);
    // then "!" negates, and a negated term is exact; a last "$" anchors at the end, unless it
    // is all that is left; a first "'" flips exactness (an exact term, or a fuzzy one when
    // negated), and overrides the "$"; else a first "^" anchors at the start.
    bool afterBar = false;
    bool joinsPrevious = false;  // stays across an operator alone, as in fzf
    for (const std::vector<std::string>& characters : words) {
        if (!mGroups.empty() && !afterBar && characters.size() == 1 && characters[0] == "|") {
            afterBar = true;
            joinsPrevious = true;
            continue;
        }
        afterBar = false;
        Term term;
        std::size_t first = 0;
        std::size_t end = characters.size();
        if (characters[first] == "!") {
            term.negated = true;
            term.kind = Term::kExact;
            ++first;
        }
        const bool loneDollar = end - first == 1 && characters[first] == "$";
        if (!loneDollar && end > first && characters[end - 1] == "$") {
            term.kind = Term::kSuffix;
            --end;
        }
        if (first < end && characters[first] == "'") {
            term.kind = term.negated ? Term::kFuzzy : Term::kExact;
            ++first;
        } else if (first < end && characters[first] == "^") {
            term.kind = term.kind == Term::kSuffix ? Term::kWhole : Term::kPrefix;
            ++first;
        }
        if (first == end) {
            continue;  // an operator alone
        }
        for (std::size_t k = first; k < end; ++k) {
            const std::string& character = characters[k];
            term.codes.push_back(codeOf(character, 0, character.size()));
            term.caseSensitive = term.caseSensitive || isCapital(character);
        }
        if (joinsPrevious) {
            mGroups.back().push_back(std::move(term));
        } else {
            mGroups.push_back(Group{std::move(term)});
        }
        joinsPrevious = false;
    }
}

// The best run of the term's characters where its kind allows one: anywhere, at the start, at
// the end, or as the whole text. A negated term only asks whether there is one.
std::optional<int> Filter::runScore(const FilterText& text, const Term& term,
                                    std::vector<std::size_t>* positions) const {
    const std::size_t count = term.codes.size();
    const std::size_t total = text.mCodes.size();
    if (count > total) {
        return std::nullopt;
    }
    const std::uint16_t* codes = codesOf(text, term).data();
    const std::uint16_t* wanted = term.codes.data();
    const std::int8_t* bonus = text.mBonus.data();
    if (term.kind != Term::kExact) {
        // One place only: the start, or the end, past the blanks there unless the term
        // itself starts (or ends) with one, as fzf anchors.
        std::size_t from = 0;
        std::size_t to = total;
        if (term.kind != Term::kSuffix && !isBlank(wanted[0])) {
            while (from < to && isBlank(codes[from])) {
                ++from;
            }
        }
        if (term.kind != Term::kPrefix && !isBlank(wanted[count - 1])) {
            while (to > from && isBlank(codes[to - 1])) {
                --to;
            }
        }
        if (to - from < count || (term.kind == Term::kWhole && to - from != count)) {
            return std::nullopt;
        }
        std::size_t start = term.kind == Term::kSuffix ? to - count : from;
        if (!runAt(codes, start, wanted, count)) {
            return std::nullopt;
        }
        if (positions != nullptr) {
            positions->resize(count);
            for (std::size_t k = 0; k < count; ++k) {
                (*positions)[k] = start + k;
            }
        }
        return term.negated ? 0 : runOf(bonus, start, count);
    }
    const std::uint16_t head = wanted[0];
    const std::size_t lastStart = total - count;
    std::optional<int> best;
    std::size_t bestStart = 0;
    for (std::size_t start = 0; start <= lastStart; ++start) {
        if (codes[start] != head || !runAt(codes, start + 1, wanted + 1, count - 1)) {
            continue;
        }
        if (term.negated) {
            return 0;  // found, which is all a negated term asks
        }
        int score = runOf(bonus, start, count);
        if (!best || score > *best) {
            best = score;
            bestStart = start;
        }
    }
    if (best && positions != nullptr) {
        positions->resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            (*positions)[k] = bestStart + k;
        }
    }
    return best;
}

// The best-scoring way the term's characters appear in order in the text, found as fzf's
// matcher finds it: for each character of the term and each place in the text, the best
// score of a match of the term so far that ends there, after a run or after a gap. Only the
// places from the first character's first appearance to the last character's last one can
// hold a match; without positions wanted, two rows of them serve.
std::optional<int> Filter::fuzzyScore(const FilterText& text, const Term& term,
                                      std::vector<std::size_t>* positions) const {
    const std::size_t m = term.codes.size();
    const std::size_t n = text.mCodes.size();
    const std::uint16_t* codes = codesOf(text, term).data();
    const std::uint16_t* wanted = term.codes.data();
    const std::int8_t* bonus = text.mBonus.data();
    std::size_t firstOf[64];
    std::vector<std::size_t> firstStore;
    std::size_t* first = firstOf;  // the first place each character appears, in order
    if (m > 64) {
        firstStore.resize(m);
        first = firstStore.data();
    }
    std::size_t found = 0;
    for (std::size_t index = 0; index < n && found < m; ++index) {
        if (codes[index] == wanted[found]) {
            first[found++] = index;
        }
    }
    if (found < m) {
        return std::nullopt;
    }
    if (m * n > kMostCells) {
        std::vector<std::size_t> indices(first, first + m);
        int score = scoreOf(text.mBonus, indices);
        if (positions != nullptr) {
            *positions = std::move(indices);
        }
        return score;
    }
    if (m == 1) {
        // A single character: its best place, the first among equals.
        std::size_t bestAt = first[0];
        int bestBonus = bonus[bestAt];
        for (std::size_t j = bestAt + 1; j < n; ++j) {
            if (codes[j] == wanted[0] && bonus[j] > bestBonus) {
                bestBonus = bonus[j];
                bestAt = j;
            }
        }
        if (positions != nullptr) {
            positions->assign(1, bestAt);
        }
        return kScoreMatch + bestBonus * kFirstCharacterMultiplier;
    }
    if (positions != nullptr) {
        return fuzzyPositions(text, term, first, positions);
    }
    std::size_t last = n - 1;
    while (codes[last] != wanted[m - 1]) {
        --last;
    }
    const std::size_t lo = first[0];
    const std::size_t width = last + 1 - lo;
    constexpr int kNone = INT_MIN / 2;
    mRows.assign(4 * width, kNone);
    int* prevScore = mRows.data();
    int* prevRun = prevScore + width;
    int* score = prevRun + width;
    int* run = score + width;
    for (std::size_t i = 0; i < width; ++i) {
        if (codes[lo + i] == wanted[0]) {
            prevScore[i] = kScoreMatch + bonus[lo + i] * kFirstCharacterMultiplier;
            prevRun[i] = bonus[lo + i];
        }
    }
    for (std::size_t k = 1; k < m; ++k) {
        int bestBeforeGap = kNone;  // of score - gapExtensionTo(place), places two or more back
        const std::uint16_t character = wanted[k];
        const std::size_t from = first[k] - lo;
        for (std::size_t i = 0; i < width; ++i) {
            if (i >= 2 && prevScore[i - 2] > kNone &&
                prevScore[i - 2] - gapExtensionTo(lo + i - 2) > bestBeforeGap) {
                bestBeforeGap = prevScore[i - 2] - gapExtensionTo(lo + i - 2);
            }
            score[i] = kNone;
            run[i] = 0;
            if (i < from || codes[lo + i] != character) {
                continue;
            }
            const int here = bonus[lo + i];
            if (i >= 1 && prevScore[i - 1] > kNone) {
                score[i] = prevScore[i - 1] + kScoreMatch +
                           std::max({here, prevRun[i - 1], kBonusConsecutive});
                run[i] = runBonusAfter(prevRun[i - 1], here);
            }
            if (bestBeforeGap > kNone) {
                int afterGap = bestBeforeGap + gapCostTo(lo + i) + kScoreMatch + here;
                if (afterGap > score[i]) {
                    score[i] = afterGap;
                    run[i] = here;
                }
            }
        }
        std::swap(prevScore, score);
        std::swap(prevRun, run);
    }
    int best = kNone;
    for (std::size_t i = 0; i < width; ++i) {
        best = std::max(best, prevScore[i]);
    }
    return best;
}

// The fuzzy match with its characters' places, over every place of the text, for the rows
// the picker highlights.
int Filter::fuzzyPositions(const FilterText& text, const Term& term, const std::size_t* first,
                           std::vector<std::size_t>* positions) const {
    const std::size_t m = term.codes.size();
    const std::size_t n = text.mCodes.size();
    const std::uint16_t* codes = codesOf(text, term).data();
    constexpr int kNone = INT_MIN / 2;
    std::vector<int> score(m * n, kNone);
    std::vector<int> run(m * n, 0);
    std::vector<std::size_t> from(m * n, 0);
    for (std::size_t k = 0; k < m; ++k) {
        int bestBeforeGap = kNone;  // of score - gapExtensionTo(place), places two or more back
        std::size_t bestBeforeGapAt = 0;
        const std::size_t row = k * n;
        const std::size_t above = row - n;  // used only when k > 0
        for (std::size_t j = 0; j < n; ++j) {
            if (k > 0 && j >= 2 && score[above + j - 2] > kNone &&
                score[above + j - 2] - gapExtensionTo(j - 2) > bestBeforeGap) {
                bestBeforeGap = score[above + j - 2] - gapExtensionTo(j - 2);
                bestBeforeGapAt = j - 2;
            }
            if (j < first[k] || codes[j] != term.codes[k]) {
                continue;
            }
            const int here = text.mBonus[j];
            if (k == 0) {
                score[j] = kScoreMatch + here * kFirstCharacterMultiplier;
                run[j] = here;
                continue;
            }
            if (j >= 1 && score[above + j - 1] > kNone) {
                score[row + j] = score[above + j - 1] + kScoreMatch +
                                 std::max({here, run[above + j - 1], kBonusConsecutive});
                run[row + j] = runBonusAfter(run[above + j - 1], here);
                from[row + j] = j - 1;
            }
            if (bestBeforeGap > kNone) {
                int afterGap = bestBeforeGap + gapCostTo(j) + kScoreMatch + here;
                if (afterGap > score[row + j]) {
                    score[row + j] = afterGap;
                    run[row + j] = here;
                    from[row + j] = bestBeforeGapAt;
                }
            }
        }
    }
    const std::size_t last = (m - 1) * n;
    std::size_t end = n;
    for (std::size_t j = 0; j < n; ++j) {
        if (score[last + j] > kNone && (end == n || score[last + j] > score[last + end])) {
            end = j;
        }
    }
    positions->assign(m, 0);
    std::size_t j = end;
    for (std::size_t k = m; k > 0; --k) {
        (*positions)[k - 1] = j;
        j = from[(k - 1) * n + j];
    }
    return score[last + end];
}

std::optional<int> Filter::termScore(const FilterText& text, const Term& term,
                                     std::vector<std::size_t>* positions) const {
    std::optional<int> found = term.kind == Term::kFuzzy ? fuzzyScore(text, term, positions)
                                                         : runScore(text, term, positions);
    if (term.negated) {
        if (positions != nullptr) {
            positions->clear();
        }
        return found ? std::nullopt : std::optional<int>(0);
    }
    return found;
}

std::optional<int> Filter::score(std::string_view bytes, std::vector<std::size_t>* matched) const {
    if (mGroups.empty()) {
        if (matched != nullptr) {
            matched->clear();
        }
        return 0;
    }
    return score(FilterText(bytes, mCodePage), matched);
}

std::optional<int> Filter::score(const FilterText& text, std::vector<std::size_t>* matched) const {
    if (mGroups.empty()) {
        if (matched != nullptr) {
            matched->clear();
        }
        return 0;
    }
    int total = 0;
    std::vector<std::size_t> all;
    std::vector<std::size_t> indices;
    std::vector<std::size_t> bestIndices;
    for (const Group& group : mGroups) {
        std::optional<int> best;
        for (const Term& term : group) {
            std::optional<int> score =
                termScore(text, term, matched != nullptr ? &indices : nullptr);
            if (score && (!best || *score > *best)) {
                best = score;
                bestIndices.swap(indices);
            }
        }
        if (!best) {
            return std::nullopt;
        }
        total += *best;
        for (std::size_t index : bestIndices) {
            all.push_back(text.mStarts[index]);
        }
        bestIndices.clear();
    }
    if (matched != nullptr) {
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        *matched = std::move(all);
    }
    return total;
}

bool Filter::matches(std::string_view text, std::vector<std::size_t>* matched) const {
    return score(text, matched).has_value();
}

}  // namespace qam::picker
