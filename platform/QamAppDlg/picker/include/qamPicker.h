// The picker of QamAppDlg as a host program sees it: what one pick asks and answers, the
// front ends the library has (a terminal one on POSIX, a dialog on Windows), and the one
// slot through which a host program says which front end answers the module's picker call.
// A host that sets nothing gets the dialog on Windows; on POSIX, with no terminal front end
// configured, every pick is cancelled.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QamAppDlg.h"

namespace qam::picker {

// One call of the picker: who asked and the texts to choose from, in the caller's order.
struct Request {
    HWND parent = nullptr;
    const CStringList* list = nullptr;  // the caller's list, which the answer may shorten

    // A copy of the list's texts, for a front end that keeps its own; one that only reads
    // them reads the list.
    std::vector<std::string> texts() const {
        std::vector<std::string> copy;
        if (list != nullptr) {
            copy.reserve(static_cast<std::size_t>(list->GetCount()));
            for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
                copy.emplace_back(static_cast<LPCTSTR>(list->GetNext(position)));
            }
        }
        return copy;
    }
};

// What the user did with one picker: its result code and, when there is one, the text the
// picker leaves in the choice buffer.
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

using FrontEnd = std::function<Answer(const Request& request)>;

// The front end that answers the picker calls from now on; none gives back the library's
// own choice (the dialog on Windows, nothing on POSIX).
QAM_API void use_front_end(FrontEnd frontEnd);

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
// error and cancels. On Windows, which has no curses, it cancels every pick.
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

}  // namespace qam::picker
