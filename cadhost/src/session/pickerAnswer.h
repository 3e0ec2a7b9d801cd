// The picker as a script answers it: the list as the transcript shows it, and the answers
// written in the script, "#pick N", "#pick "TEXT"" and "#cancel".
#pragma once

#include <qamPicker.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "console.h"

namespace cadhost {

struct PickerAnswer {
    enum class Kind { kPosition, kText, kCancel };
    Kind kind = Kind::kCancel;
    std::size_t position = 0;  // counted from 1, the picker's first (most recent) text
    std::string text;
};

enum class AnswerLine { kNoAnswer, kAnswer, kMalformed };

// The texts that a picker lists, read where they stand: the picker's view of the caller's
// list, which a script's answer needs no copy of, or texts of one's own.
class PickerTexts {
  public:
    PickerTexts(const qam::picker::Texts& texts) : mList(&texts) {}
    PickerTexts(const std::vector<std::string>& texts) : mTexts(&texts) {}
    std::size_t size() const;
    // Hands the visitor the texts from the first, each with its place counted from 1, until
    // it gives false or the texts end.
    void visit(
        const std::function<bool(std::size_t place, const std::string& text)>& visitor) const;

  private:
    const qam::picker::Texts* mList = nullptr;
    const std::vector<std::string>* mTexts = nullptr;
};

// Reads a script line as a picker answer. A line that begins with "#" is meant as one:
// kMalformed, with the reason in why, when it is not one of the three forms.
AnswerLine readPickerAnswer(const std::string& line, PickerAnswer& answer, std::string& why);

// What the picker gives back for the answer, given the texts it lists. An answer that
// names no text of the list, or a text longer than the choice buffer takes, cancels, with
// the reason in why.
qam::picker::Answer applyPickerAnswer(const PickerAnswer& answer, const PickerTexts& texts,
                                      std::string& why);

// Writes the picker's list as a transcript shows it: how many texts there are, then the
// first ten, numbered from 1.
void listPickerTexts(Console& console, const PickerTexts& texts);

// The three forms, for messages.
extern const char* const kPickerAnswerForms;

}  // namespace cadhost
