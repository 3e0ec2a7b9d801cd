/*
 * Reads a script line that answers the picker and applies it to the picker's texts.
 * readPickerAnswer judges only the form of the line; applyPickerAnswer then looks the position or
 * text up in a PickerTexts, and listPickerTexts prints the start of that list under the same
 * positions. Positions count from 1, in the order in which PickerTexts::visit hands the texts out.
 */
#include "pickerAnswer.h"

#include <cstdio>

#include "lispReader.h"
#include "textUtil.h"

namespace cadhost {

// Quoted in the reason for a malformed line, so it has to keep step with the forms
// readPickerAnswer takes.
const char* const kPickerAnswerForms = "#pick N, #pick \"TEXT\" or #cancel";

namespace {

// How many texts of the picker's list a transcript shows.
constexpr std::size_t kListedTexts = 10;

// False for empty text, so that std::stol is not handed an argument without digits.
bool allDigits(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The text, chosen at its position (counted from 1), unless the choice buffer cannot take it
// whole.
qam::picker::Answer chooseWhole(const std::string& text, std::size_t position, std::string& why) {
    // A text of exactly choice_capacity bytes still passes. A longer one is refused with a reason
    // rather than cut short.
    if (text.size() > qam::picker::choice_capacity) {
        why = "text " + std::to_string(position) + " is " + std::to_string(text.size()) +
              " bytes long, and the picker hands back at most " +
              std::to_string(qam::picker::choice_capacity);
        return {};
    }
    return {text, {}};
}

}  // namespace

// kNoAnswer leaves answer and why untouched, kMalformed sets only why, and kAnswer sets only
// answer.
AnswerLine readPickerAnswer(const std::string& line, PickerAnswer& answer, std::string& why) {
    std::string text = trimmed(line);
    if (text.empty() || text[0] != '#') {
        return AnswerLine::kNoAnswer;
    }
    auto malformed = [&] {
        why = "not a picker answer: " + text + "; a picker answer is " + kPickerAnswerForms;
        return AnswerLine::kMalformed;
    };
    if (text == "#cancel") {
        answer = PickerAnswer{};
        return AnswerLine::kAnswer;
    }
    // The blank belongs to the prefix, so "#pick3" is malformed, as is "#Pick 3".
    if (text.compare(0, 6, "#pick ") != 0) {
        return malformed();
    }
    std::string argument = trimmed(text.substr(6));
    if (allDigits(argument)) {
        // At most 9 digits fit a 32-bit long, so std::stol cannot throw for overflow. 0 is refused
        // because positions start at 1; "007" is position 7.
        if (argument.size() > 9 || std::stol(argument) == 0) {
            return malformed();
        }
        answer = PickerAnswer{PickerAnswer::Kind::kPosition, std::stoul(argument), {}};
        return AnswerLine::kAnswer;
    }
    if (argument.empty() || argument[0] != '"') {
        return malformed();
    }
    lisp::ReadResult read = lisp::readForms(argument);
    // Exactly one complete string is taken: "a" "b" gives two forms and is malformed.
    if (read.status != lisp::ReadResult::Status::kComplete || read.forms.size() != 1 ||
        read.forms[0].kind != lisp::Value::Kind::kString) {
        return malformed();
    }
    answer = PickerAnswer{PickerAnswer::Kind::kText, 0, read.forms[0].text};
    return AnswerLine::kAnswer;
}

std::size_t PickerTexts::size() const {
    if (mTexts != nullptr) {
        return mTexts->size();
    }
    return mList != nullptr ? mList->size() : 0;
}

void PickerTexts::visit(
    const std::function<bool(std::size_t place, const std::string& text)>& visitor) const {
    if (mTexts != nullptr) {
        for (std::size_t i = 0; i < mTexts->size(); ++i) {
            if (!visitor(i + 1, (*mTexts)[i])) {
                return;
            }
        }
        return;
    }
    if (mList == nullptr) {
        return;
    }
    // The list counts from 0, the visitor from 1. Passing on the visitor's result hands its wish
    // to stop to the list.
    mList->visit([&visitor](std::size_t place, std::string_view text) {
        return visitor(place + 1, std::string(text));
    });
}

// A cancel and a refusal both return an empty Answer; only a refusal sets why.
qam::picker::Answer applyPickerAnswer(const PickerAnswer& answer, const PickerTexts& texts,
                                      std::string& why) {
    std::size_t count = texts.size();
    qam::picker::Answer chosen;
    bool found = false;
    switch (answer.kind) {
        case PickerAnswer::Kind::kCancel:
            return {};
        case PickerAnswer::Kind::kPosition:
            if (count == 0) {
                why = "its list is empty";
                return {};
            }
            if (answer.position > count) {
                why = "there is no text " + std::to_string(answer.position) + " in its list of " +
                      std::to_string(count);
                return {};
            }
            // For position 3, places 1 and 2 are passed over and place 3 ends the walk.
            texts.visit([&](std::size_t place, const std::string& text) {
                if (place < answer.position) {
                    return true;
                }
                chosen = chooseWhole(text, place, why);
                return false;
            });
            return chosen;
        case PickerAnswer::Kind::kText:
            texts.visit([&](std::size_t place, const std::string& text) {
                if (text != answer.text) {
                    return true;
                }
                chosen = chooseWhole(text, place, why);
                // Set even when chooseWhole refuses the text, so that its reason is not replaced
                // by the one below.
                found = true;
                return false;
            });
            if (!found) {
                why = "its list holds no text " + lisp::printed(lisp::Value::ofString(answer.text));
            }
            return chosen;
    }
    return {};
}

void listPickerTexts(Console& console, const PickerTexts& texts) {
    std::size_t count = texts.size();
    if (count == 0) {
        console.message("Picker: no texts");
        return;
    }
    console.message("Picker: " + std::to_string(count) + (count == 1 ? " text" : " texts") +
                    ", the most recent first");
    texts.visit([&](std::size_t place, const std::string& text) {
        // Ends the walk after the tenth text; with 13 texts the last line then reads "... and 3
        // more".
        if (place > kListedTexts) {
            return false;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%4zu  ", place);
        console.message(number + text);
        return true;
    });
    if (count > kListedTexts) {
        console.message("      ... and " + std::to_string(count - kListedTexts) + " more");
    }
}

}  // namespace cadhost
