// What the picker library offers host programs and tests: the front end that answers a
// picker call (scripted, or a terminal one), and a record of the calls it answered.
#pragma once

#include <testonly.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QamAppDlg.h"

namespace sim::picker {

// What the user did with one picker: its result code and, when there is one, the text
// the picker leaves in the choice buffer.
struct Answer {
    Answer() = default;
    Answer(int resultCode, bool withText, std::string chosen,
           std::vector<std::size_t> removedTexts = {})
        : result(resultCode),
          hasText(withText),
          text(std::move(chosen)),
          removed(std::move(removedTexts)) {}

    int result = 0;
    bool hasText = false;
    std::string text;
    // The positions in the list of the texts that the user removed from it, counted from
    // 0 in the list as it was given, in the order removed.
    std::vector<std::size_t> removed;
};

// The most bytes of text that the choice buffer takes, before its terminating zero. A front
// end never chooses a longer text, since the caller would get only a piece of it.
inline constexpr std::size_t choice_capacity = 1023;

using FrontEnd = std::function<Answer(HWND parent, const std::vector<std::string>& items)>;

// The front end that answers from now on; none restores the scripted one. A fresh process
// answers with the dialog on Windows, since a real host has no way to choose, and with the
// scripted front end elsewhere, where a host program such as cadhost chooses.
QAM_API void set_front_end(FrontEnd frontEnd);

// The scripted front end answers from a queue; with the queue empty it cancels.
QAM_API void script_choose_index(int index);  // zero-based, from the head of the list
QAM_API void script_choose_text(const std::string& text);
QAM_API void script_cancel();
QAM_API void script_answer(int result, const std::string& text);
QAM_API void script_answer_without_text(int result);
QAM_API void script_throw(const std::string& what);

// One call of the picker as the library saw it.
struct Call {
    HWND parent = nullptr;
    const CStringList* list = nullptr;
    std::vector<std::string> items;
    HINSTANCE resourceHandle = nullptr;  // MFC's current resource handle during the call
};

// Whether the calls from now on are kept for calls(); off until a test or tool turns it on,
// since every record holds a copy of the whole list.
QAM_API void record_calls(bool on);
// The calls answered while recording was on, oldest first.
QAM_API const std::vector<Call>& calls();
// Forgets the calls and the scripted answers, turns recording off, and restores the
// scripted front end.
QAM_API void reset();

// How the terminal front end carries texts between the host and the terminal, which draws
// in the locale's encoding. An empty conversion passes the bytes as they are.
struct TerminalEncoding {
    // The host's code page, which says which bytes of a text make one character.
    int codePage = 949;
    // A host text in the terminal's encoding.
    std::function<std::string(const std::string&)> toTerminal;
    // Text typed at the terminal in the host's code page; nothing when the code page has
    // no such character.
    std::function<std::optional<std::string>(const std::string&)> fromTerminal;
};

// The interactive front end: a list in the terminal with type-to-filter, arrows and page
// keys, Enter to choose, Esc to cancel. It gives the terminal back as it found it. On a
// terminal without cursor control (or of an unset or unknown type) it shows a numbered
// list instead and reads a number or a text; without a terminal it says why on standard
// error and cancels.
QAM_API FrontEnd terminal_front_end(TerminalEncoding encoding);

#if defined(_WIN32)
// The Windows front end: a modal dialog owned by the parent window (when it is a window),
// with the texts in the code page, a filter that matches as the terminal front end's does,
// the arrow and page keys moving the selection while the filter keeps the focus, Enter or a
// double click to choose, and Esc or the close box to cancel. A text longer than the choice
// buffer is shown but never chosen. Each front end remembers the dialog's size and position
// from one pick to the next; the one a fresh process answers with keeps them for the
// session.
QAM_API FrontEnd dialog_front_end(int codePage = 949);
#endif

}  // namespace sim::picker
