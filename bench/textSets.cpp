/*
 * Builds each set by making one candidate text at a time and keeping it only if its length is
 * right, the history would record it and it has not come before. Realistic and short candidates
 * are drawn from a generator seeded afresh in every call, so a smaller set is the beginning of a
 * larger one. Long candidates draw nothing themselves: they are cut from a cached realistic set,
 * which makeTexts builds by calling itself once with the other kind.
 */
#include "textSets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "history/historyRecorder.h"
#include "seededRandom.h"

namespace bench {
namespace {

const char* const kCommands[] = {
    "LINE",   "CIRCLE",   "ARC",        "PLINE",     "ZOOM",       "PAN",     "MOVE",    "COPY",
    "ROTATE", "SCALE",    "MIRROR",     "OFFSET",    "TRIM",       "EXTEND",  "FILLET",  "CHAMFER",
    "ERASE",  "EXPLODE",  "HATCH",      "DIMLINEAR", "DIMALIGNED", "LAYER",   "INSERT",  "BLOCK",
    "WBLOCK", "XREF",     "PROPERTIES", "MATCHPROP", "REGEN",      "REDRAW",  "UNDO",    "REDO",
    "QSAVE",  "PLOT",     "LIST",       "DIST",      "AREA",       "STRETCH", "ARRAY",   "BREAK",
    "JOIN",   "LENGTHEN", "DTEXT",      "MTEXT",     "DDEDIT",     "STYLE",   "UNITS",   "LIMITS",
    "OSNAP",  "PURGE",    "AUDIT",      "ATTDEF",    "ATTEDIT",    "POLYGON", "RECTANG", "ELLIPSE",
    "SPLINE", "DONUT",    "XLINE",      "DIMSTYLE"};
const char* const kCommandForms[] = {"%s", "_%s", "-%s", "_.%s", "'%s"};
const char* const kLayers[] = {"0", "WALLS", "DOORS", "DIM", "TEXT", "HATCH", "GRID", "FURN"};
const char* const kFunctions[] = {"getpoint", "getdist", "getreal", "getint", "getstring"};

// Replaces each %s in turn and copies every other character as it is. A pattern may hold at most
// three, since the index into parts is not checked.
std::string formatted(const char* pattern, const std::string& a, const std::string& b = {},
                      const std::string& c = {}) {
    std::string result;
    int used = 0;
    const std::string* parts[] = {&a, &b, &c};
    for (const char* at = pattern; *at != 0; ++at) {
        if (at[0] == '%' && at[1] == 's') {
            result += *parts[used++];
            ++at;
        } else {
            result += *at;
        }
    }
    return result;
}

std::string realisticText(SeededRandom& random) {
    auto number = [&](std::uint32_t bound) { return std::to_string(random.below(bound)); };
    std::uint32_t kind = random.below(100);
    // About 30 draws in 100 give a command, but 60 names in 5 forms make at most 300 distinct
    // texts. As repeats are dropped, a set of 20000 holds at most 1.5 percent of them.
    if (kind < 30) {
        const char* command = kCommands[random.below(std::size(kCommands))];
        return formatted(kCommandForms[random.below(std::size(kCommandForms))], command);
    }
    // Drawn even for the cases that use no layer; moving it into them would shift every later draw
    // and change the set.
    const char* layer = kLayers[random.below(std::size(kLayers))];
    switch (random.below(10)) {
        case 0:
            return formatted("(setq %s %s)", "r" + number(40), number(500));
        case 1:
            // The doubled backslash puts a backslash and an n into the text, not a line break, so
            // the text stays on one line.
            return formatted("(setq p%s (%s \"\\nPoint %s: \"))", number(30),
                             kFunctions[random.below(std::size(kFunctions))], number(30));
        case 2:
            return formatted("(command \"_.LINE\" p%s p%s \"\")", number(30), number(30));
        case 3:
            return formatted("(setq ss (ssget \"X\" '((0 . \"LINE\") (8 . \"%s\"))))", layer);
        case 4:
            return formatted("(load \"tool%s.lsp\")", number(200));
        case 5:
            return formatted("(princ (strcat \"\\nArea: \" (rtos a%s 2 %s)))", number(50),
                             number(4));
        case 6:
            return formatted("(command \"_.LAYER\" \"_S\" \"%s\" \"\")", layer + number(20));
        case 7:
            return formatted("(command \"_.INSERT\" \"%s\" p%s \"1\" \"1\" \"0\")",
                             std::string("DOOR") + layer + number(10), number(30));
        case 8:
            return formatted(
                "(foreach e (ss-list ss) (entmod (subst (cons 8 \"%s\") (assoc 8 e) e)))",
                layer + number(100));
        default:
            return formatted("(c:%s)", "tool" + number(300));
    }
}

std::string shortText(SeededRandom& random) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text(6, ' ');
    for (char& letter : text) {
        // The 1 taken off keeps the array's closing NUL from being drawn, which would cut the C
        // string short.
        letter = kLetters[random.below(sizeof kLetters - 1)];
    }
    return text;
}

constexpr std::size_t kLongLength = 1000;
constexpr std::size_t kLongSpread = 24;

// The realistic texts that long ones are joined from, made once.
const std::vector<std::string>& longPieces() {
    // The realistic kind never comes back here, so this initialisation does not re-enter itself.
    static const std::vector<std::string> pieces = makeTexts(TextSet::kRealistic, 20000);
    return pieces;
}

// The long text of the given number: pieces from where the one before ended, joined by
// blanks until there are enough bytes, and cut to its length.
std::string longText(std::size_t number, std::size_t& next) {
    const std::vector<std::string>& pieces = longPieces();
    // Text 30 gets 1000 + 30 % 24 = 1006 bytes. makeTexts works out the same length for its check,
    // so the two must change together.
    const std::size_t length = kLongLength + number % kLongSpread;
    std::string text;
    while (text.size() < length) {
        text += pieces[next++ % pieces.size()];
        text += ' ';
    }
    // Only ever shortens, as the loop has reached the length; the rest of the last piece is
    // dropped, not carried into the next text.
    text.resize(length);
    return text;
}

}  // namespace

const char* textSetName(TextSet set) {
    switch (set) {
        case TextSet::kRealistic:
            return "realistic";
        case TextSet::kShort:
            return "short";
        case TextSet::kLong:
            return "long";
    }
    return "?";
}

std::vector<std::string> makeTexts(TextSet set, std::size_t count) {
    SeededRandom random(20021231);
    std::vector<std::string> texts;
    std::unordered_set<std::string> seen;
    std::size_t nextPiece = 0;
    // Does not end if count exceeds the distinct texts the set can give.
    while (texts.size() < count) {
        std::size_t stated = 0;
        std::string text;
        if (set == TextSet::kLong) {
            stated = kLongLength + texts.size() % kLongSpread;
            text = longText(texts.size(), nextPiece);
        } else {
            text = set == TextSet::kRealistic ? realisticText(random) : shortText(random);
            // The foreach form has 67 fixed bytes: layer DIM with number 7 makes 71 and stays,
            // with 12 makes 72 and is drawn again.
            if (text.size() > 71) {
                continue;
            }
            stated = text.size();
        }
        // What the recorders measure is the C string: a NUL byte in a text would make it
        // shorter than its set says, and every figure of the set a lie.
        if (std::strlen(text.c_str()) != stated) {
            std::fprintf(stderr, "makeTexts: %s text %zu is %zu bytes as a C string, not %zu\n",
                         textSetName(set), texts.size(), std::strlen(text.c_str()), stated);
            std::abort();
        }
        // The set keeps its own copy, so the text can be moved out below.
        if (isExcludedText(text.c_str()) || !seen.insert(text).second) {
            continue;
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace bench
