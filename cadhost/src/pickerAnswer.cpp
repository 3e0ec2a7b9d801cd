#include "pickerAnswer.h"

#include <cstdio>

#include "lispReader.h"
#include "textUtil.h"

namespace cadhost {

const char* const kPickerAnswerForms = "#pick N, #pick \"TEXT\" or #cancel";

namespace {

// How many texts of the picker's list a transcript shows.
constexpr std::size_t kListedTexts = 10;

// Accepts ASCII digits only, so a sign, as in "-1", is refused before the number is converted.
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

// The text at the position, counted from 1, unless the choice buffer cannot take it whole.
qam::picker::Answer chooseWhole(const std::vector<std::string>& texts, std::size_t position,
                                std::string& why) {
    const std::string& text = texts[position - 1];
    if (text.size() > qam::picker::choice_capacity) {
        why = "text " + std::to_string(position) + " is " + std::to_string(text.size()) +
              " bytes long, and the picker hands back at most " +
              std::to_string(qam::picker::choice_capacity);
        return {};
    }
    return {1, true, text};
}

}  // namespace

// The answer is written only when kAnswer is returned, and why only with kMalformed.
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
    // The space is part of the form, so "#pick" alone and "#pick3" are malformed.
    if (text.compare(0, 6, "#pick ") != 0) {
        return malformed();
    }
    std::string argument = trimmed(text.substr(6));
    if (allDigits(argument)) {
        // Nine digits make at most 999999999, which fits a 32-bit long, so the conversions cannot
        // throw. The length counts leading zeros too. Zero is refused because places start at 1.
        if (argument.size() > 9 || std::stol(argument) == 0) {
            return malformed();
        }
        answer = PickerAnswer{PickerAnswer::Kind::kPosition, std::stoul(argument), {}};
        return AnswerLine::kAnswer;
    }
    if (argument.empty() || argument[0] != '"') {
        return malformed();
    }
    // The LISP reader handles the quotes and escapes. Exactly one complete string has to result,
    // so an unclosed quote or a second string is malformed.
    lisp::ReadResult read = lisp::readForms(argument);
    if (read.status != lisp::ReadResult::Status::kComplete || read.forms.size() != 1 ||
        read.forms[0].kind != lisp::Value::Kind::kString) {
        return malformed();
    }
    answer = PickerAnswer{PickerAnswer::Kind::kText, 0, read.forms[0].text};
    return AnswerLine::kAnswer;
}

qam::picker::Answer applyPickerAnswer(const PickerAnswer& answer,
                                      const std::vector<std::string>& texts, std::string& why) {
    switch (answer.kind) {
        case PickerAnswer::Kind::kCancel:
            return {};
        case PickerAnswer::Kind::kPosition:
            if (texts.empty()) {
                why = "its list is empty";
                return {};
            }
            if (answer.position > texts.size()) {
                why = "there is no text " + std::to_string(answer.position) + " in its list of " +
                      std::to_string(texts.size());
                return {};
            }
            return chooseWhole(texts, answer.position, why);
        case PickerAnswer::Kind::kText:
            for (std::size_t index = 0; index < texts.size(); ++index) {
                if (texts[index] == answer.text) {
                    return chooseWhole(texts, index + 1, why);
                }
            }
            why = "its list holds no text " + lisp::printed(lisp::Value::ofString(answer.text));
            return {};
    }
    return {};
}

void listPickerTexts(Console& console, const std::vector<std::string>& texts) {
    if (texts.empty()) {
        console.message("Picker: no texts");
        return;
    }
    console.message("Picker: " + std::to_string(texts.size()) +
                    (texts.size() == 1 ? " text" : " texts") + ", the most recent first");
    for (std::size_t i = 0; i < texts.size() && i < kListedTexts; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%4zu  ", i + 1);
        console.message(number + texts[i]);
    }
    if (texts.size() > kListedTexts) {
        console.message("      ... and " + std::to_string(texts.size() - kListedTexts) + " more");
    }
}

}  // namespace cadhost
