#include "filter.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

char foldAscii(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

bool isCapital(const std::string& character) {
    return character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z';
}

// The scores of fzf's matcher.
constexpr int kScoreMatch = 16;
constexpr int kGapStart = -3;
constexpr int kGapExtension = -1;
constexpr int kBonusBoundaryWhite = 10;
constexpr int kBonusBoundaryDelimiter = 9;
constexpr int kBonusNonWord = 8;
constexpr int kBonusCamel = 7;
constexpr int kBonusConsecutive = 4;
constexpr int kFirstCharacterMultiplier = 2;
// Texts longer than this many characters times the term's are matched at the first place
// the term's characters appear, not at the best one, so that a huge text stays quick.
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
    if (byte != 0 && std::strchr("/,:;|", byte) != nullptr) {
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

// The bonus of a run of consecutive matches, after a character of bonus `bonus` joined it.
int runBonusAfter(int run, int bonus) {
    return bonus >= kBonusNonWord ? std::max(run, bonus) : run;
}

int gapPenalty(std::size_t gap) {
    return kGapStart + static_cast<int>(gap - 1) * kGapExtension;
}

}  // namespace

// A text as the filter scores it: where each character starts, and what a match there earns.
struct Filter::Text {
    Text(std::string_view text, int codePage) : bytes(text) {
        Kind previous = Kind::kWhite;  // the start of a text is a word's start
        for (std::size_t at = 0; at < text.size();) {
            std::size_t length = characterLength(codePage, text, at);
            Kind kind = kindOf(text, at, length);
            starts.push_back(at);
            lengths.push_back(length);
            bonus.push_back(bonusOf(previous, kind));
            previous = kind;
            at += length;
        }
    }

    std::string_view bytes;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> lengths;
    std::vector<int> bonus;
};

namespace {

// The score of a match at these character indices, in order.
int scoreOf(const std::vector<int>& bonus, const std::vector<std::size_t>& indices) {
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

    bool joinsPrevious = false;
    for (const std::vector<std::string>& characters : words) {
        if (characters.size() == 1 && characters[0] == "|") {
            joinsPrevious = !mGroups.empty();
            continue;
        }
        Term term;
        std::size_t first = 0;
        std::size_t end = characters.size();
        if (characters[first] == "!") {
            term.negated = true;
            ++first;
        }
        if (first < end && characters[first] == "'") {
            term.kind = Term::kExact;
            ++first;
        } else if (first < end && characters[first] == "^") {
            term.kind = Term::kPrefix;
            ++first;
        }
        if (end > first && characters[end - 1] == "$") {
            term.kind = term.kind == Term::kPrefix ? Term::kWhole : Term::kSuffix;
            --end;
        }
        if (first == end) {
            continue;  // an operator alone
        }
        if (term.negated && term.kind == Term::kFuzzy) {
            term.kind = Term::kExact;  // "!word" leaves the texts without the word itself
        }
        term.characters.assign(characters.begin() + static_cast<long>(first),
                               characters.begin() + static_cast<long>(end));
        for (const std::string& character : term.characters) {
            mCaseSensitive = mCaseSensitive || isCapital(character);
        }
        if (joinsPrevious) {
            mGroups.back().push_back(std::move(term));
        } else {
            mGroups.push_back(Group{std::move(term)});
        }
        joinsPrevious = false;
    }
}

bool Filter::same(const Text& text, std::size_t index, const std::string& character) const {
    std::size_t at = text.starts[index];
    std::size_t length = text.lengths[index];
    if (length != character.size()) {
        return false;
    }
    if (length == 1 && !mCaseSensitive) {
        return foldAscii(text.bytes[at]) == foldAscii(character[0]);
    }
    return text.bytes.compare(at, length, character) == 0;
}

// The best run of the term's characters where its kind allows one: anywhere, at the start, at
// the end, or as the whole text.
std::optional<int> Filter::runScore(const Text& text, const Term& term,
                                    std::vector<std::size_t>* positions) const {
    std::size_t count = term.characters.size();
    std::size_t total = text.starts.size();
    if (count > total || (term.kind == Term::kWhole && count != total)) {
        return std::nullopt;
    }
    std::size_t firstStart = term.kind == Term::kSuffix ? total - count : 0;
    std::size_t lastStart = term.kind == Term::kExact ? total - count : firstStart;
    std::optional<int> best;
    std::vector<std::size_t> indices(count);
    std::vector<std::size_t> bestIndices;
    for (std::size_t start = firstStart; start <= lastStart; ++start) {
        std::size_t k = 0;
        while (k < count && same(text, start + k, term.characters[k])) {
            indices[k] = start + k;
            ++k;
        }
        if (k < count) {
            continue;
        }
        int score = scoreOf(text.bonus, indices);
        if (!best || score > *best) {
            best = score;
            bestIndices = indices;
        }
    }
    if (best && positions != nullptr) {
        *positions = std::move(bestIndices);
    }
    return best;
}

// The best-scoring way the term's characters appear in order in the text, found as fzf's
// matcher finds it: for each character of the term and each place in the text, the best
// score of a match of the term so far that ends there, after a run or after a gap.
std::optional<int> Filter::fuzzyScore(const Text& text, const Term& term,
                                      std::vector<std::size_t>* positions) const {
    const std::size_t m = term.characters.size();
    const std::size_t n = text.starts.size();
    std::vector<std::size_t> first;  // the first place each character appears, in order
    for (std::size_t index = 0; index < n && first.size() < m; ++index) {
        if (same(text, index, term.characters[first.size()])) {
            first.push_back(index);
        }
    }
    if (first.size() < m) {
        return std::nullopt;
    }
    if (m * n > kMostCells) {
        if (positions != nullptr) {
            *positions = first;
        }
        return scoreOf(text.bonus, first);
    }
    constexpr int kNone = INT_MIN / 2;
    std::vector<int> score(m * n, kNone);
    std::vector<int> run(m * n, 0);
    std::vector<std::size_t> from(m * n, 0);
    for (std::size_t k = 0; k < m; ++k) {
        int bestBeforeGap = kNone;  // of score + place, over the places two or more back
        std::size_t bestBeforeGapAt = 0;
        const std::size_t row = k * n;
        const std::size_t above = row - n;  // used only when k > 0
        for (std::size_t j = 0; j < n; ++j) {
            if (k > 0 && j >= 2 && score[above + j - 2] > kNone &&
                score[above + j - 2] + static_cast<int>(j - 2) > bestBeforeGap) {
                bestBeforeGap = score[above + j - 2] + static_cast<int>(j - 2);
                bestBeforeGapAt = j - 2;
            }
            if (j < first[k] || !same(text, j, term.characters[k])) {
                continue;
            }
            const int here = text.bonus[j];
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
                // A gap of g characters costs kGapStart + (g - 1) * kGapExtension, which for a
                // match at j after one at j' is j' - j - 1.
                int afterGap = bestBeforeGap - static_cast<int>(j) - 1 + kScoreMatch + here;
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
    if (positions != nullptr) {
        positions->assign(m, 0);
        std::size_t j = end;
        for (std::size_t k = m; k > 0; --k) {
            (*positions)[k - 1] = j;
            j = from[(k - 1) * n + j];
        }
    }
    return score[last + end];
}

std::optional<int> Filter::termScore(const Text& text, const Term& term,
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
    Text text(bytes, mCodePage);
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
            all.push_back(text.starts[index]);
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
