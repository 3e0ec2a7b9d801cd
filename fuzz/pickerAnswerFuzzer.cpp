// Fuzzes cadhost's reader of picker answers in a script: a line is an answer, no answer or
// a malformed one exactly as its first character says; an answer, written back in its
// plain form, reads back as the same answer; and applied to a list it chooses a text of
// that list or says why it chose none: the position is past the list, the text is not in
// it, or the text is longer than the choice hands back.
//
// Input: the answer line, then after a line feed the picker's texts, one a line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lispValue.h"
#include "pickerAnswer.h"
#include "textUtil.h"

namespace {

using cadhost::AnswerLine;
using cadhost::PickerAnswer;

void require(bool condition, const char* what, const std::string& line) {
    if (!condition) {
        std::fprintf(stderr, "picker answer fuzzer: %s: %s\n", what, line.c_str());
        std::abort();
    }
}

// The answer as a script would write it.
std::string written(const PickerAnswer& answer) {
    switch (answer.kind) {
        case PickerAnswer::Kind::kPosition:
            return "#pick " + std::to_string(answer.position);
        case PickerAnswer::Kind::kText:
            return "#pick " + cadhost::lisp::printed(cadhost::lisp::Value::ofString(answer.text));
        case PickerAnswer::Kind::kCancel:
            break;
    }
    return "#cancel";
}

bool sameAnswer(const PickerAnswer& left, const PickerAnswer& right) {
    return left.kind == right.kind && left.position == right.position && left.text == right.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t end = input.find('\n');
    const std::string line = input.substr(0, end);
    std::vector<std::string> texts;
    for (std::size_t start = end; start != std::string::npos && start < input.size();) {
        std::size_t next = input.find('\n', start + 1);
        texts.push_back(
            input.substr(start + 1, next == std::string::npos ? next : next - start - 1));
        start = next;
    }

    PickerAnswer answer;
    std::string why;
    AnswerLine kind = cadhost::readPickerAnswer(line, answer, why);
    const std::string trimmed = cadhost::trimmed(line);
    bool meant = !trimmed.empty() && trimmed[0] == '#';
    require((kind == AnswerLine::kNoAnswer) == !meant, "only a line beginning with # is meant",
            line);
    if (kind == AnswerLine::kMalformed) {
        require(!why.empty(), "a malformed answer says why", line);
        return 0;
    }
    if (kind == AnswerLine::kNoAnswer) {
        return 0;
    }
    if (answer.kind == PickerAnswer::Kind::kPosition) {
        require(answer.position >= 1, "positions count from 1", line);
    }
    PickerAnswer again;
    std::string whyAgain;
    const std::string plain = written(answer);
    require(cadhost::readPickerAnswer(plain, again, whyAgain) == AnswerLine::kAnswer,
            "an answer written back is an answer", plain);
    require(sameAnswer(again, answer), "and the same one", plain);

    why.clear();
    qam::picker::Answer chosen = cadhost::applyPickerAnswer(answer, texts, why);
    if (chosen.chosen) {
        require(why.empty(), "a choice says no reason", line);
        bool listed = false;
        for (const std::string& text : texts) {
            listed = listed || text == *chosen.chosen;
        }
        require(listed, "the chosen text is one of the list", line);
        if (answer.kind == PickerAnswer::Kind::kPosition) {
            require(*chosen.chosen == texts[answer.position - 1], "the text at the position", line);
        } else {
            require(answer.kind == PickerAnswer::Kind::kText && *chosen.chosen == answer.text,
                    "the text named", line);
        }
    } else {
        require(answer.kind == PickerAnswer::Kind::kCancel || !why.empty(),
                "an answer that chooses nothing says why", line);
        // The choice hands back a text of at most its capacity: a longer one is chosen by
        // neither its position nor its text.
        if (answer.kind == PickerAnswer::Kind::kPosition) {
            require(answer.position > texts.size() ||
                        texts[answer.position - 1].size() > qam::picker::choice_capacity,
                    "a position past the list, or of a text longer than the choice takes", line);
        } else if (answer.kind == PickerAnswer::Kind::kText) {
            for (const std::string& text : texts) {
                require(text != answer.text || text.size() > qam::picker::choice_capacity,
                        "a text named that is not listed, or longer than the choice takes", line);
            }
        }
    }
    return 0;
}
