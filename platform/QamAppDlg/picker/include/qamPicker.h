// The picker of QamAppDlg as a host program sees it: what one pick asks and answers, the
// front ends the library has (a terminal one on POSIX, a dialog on Windows), and the one
// slot through which a host program says which front end answers the module's picker call.
// A host that sets nothing gets the dialog on Windows; on POSIX, with no terminal front end
// configured, every pick is cancelled.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "choiceBuffer.h"
#include "qamApi.h"

namespace qam::picker {

// The texts of one call, in the caller's order, read where they stand: the library's entry
// makes this view of the caller's list for the call, and a front end that keeps the texts
// makes its own copy. It lives as long as the call.
class Texts {
  public:
    Texts() = default;
    Texts(const std::string_view* first, std::size_t count) : mFirst(first), mCount(count) {}

    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    // The text at its place counted from 0, which must be below size().
    std::string_view operator[](std::size_t place) const { return mFirst[place]; }
    // Hands the visitor the texts from the first, each with its place counted from 0, until
    // it gives false or the texts end.
    template <typename Visitor>
    void visit(Visitor&& visitor) const {
        for (std::size_t place = 0; place < mCount; ++place) {
            if (!visitor(place, mFirst[place])) {
                return;
            }
        }
    }
    std::vector<std::string> copy() const {
        return std::vector<std::string>(mFirst, mFirst + mCount);
    }

  private:
    const std::string_view* mFirst = nullptr;
    std::size_t mCount = 0;
};

// One call of the picker: who asked, the texts to choose from, and the filter that the
// picker starts with (in the code page, as the texts are), which the user then edits as if
// typed. The library's call from the module gives none; a host that opens the picker on
// what its user has typed so far sets it in its front end.
struct Request {
    HWND parent = nullptr;
    Texts texts;
    std::string filter;
};

// What the user did with one picker: the text chosen, if any, and the texts removed from
// the list (which the picker may only shorten), by their places counted from 0 in the list
// as it was given, in the order removed.
struct Answer {
    std::optional<std::string> chosen;
    std::vector<std::size_t> removed;
    // What the user typed right after the Esc that closed the terminal picker, as the
    // terminal sent it, which the picker did not read as a key of its own: for the host to
    // read before the terminal's next keys, so that no key typed quickly is lost. Empty
    // for every other way out, and from the dialog.
    std::string typedAfter = std::string();
};

using FrontEnd = std::function<Answer(const Request& request)>;

// The front end that answers the picker calls from now on; none gives back the library's
// own choice (the dialog on Windows, nothing on POSIX). Gives the one it replaces, none
// when it was the library's own, for the caller to put back when it is done.
QAM_API FrontEnd use_front_end(FrontEnd frontEnd);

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

// How much of the terminal the terminal front end takes: the whole screen, or, inline as
// fzf's --height draws, so many rows, or so many percent of the terminal's rows (at least
// kLeastPercentRows), below the line the cursor is on. Inline takes at least three rows,
// and never more than the terminal has.
struct TerminalHeight {
    static constexpr int kLeastPercentRows = 10;
    int rows = 0;     // inline in so many rows, when not 0
    int percent = 0;  // else inline in so many percent, when not 0; else the whole screen
};

// The interactive front end: a list in the terminal with type-to-filter, arrows and page
// keys, Enter to choose, Esc to cancel, starting with the request's filter as if typed,
// drawn in the height asked for. It gives the terminal back as it found it, and a key typed
// right after the Esc that closed it in the answer (typedAfter). On a terminal without
// cursor control (or of an unset or unknown type) it shows a numbered list instead, narrowed
// by the filter, and reads a number or a text; without a terminal it says why on standard
// error and cancels. On Windows, which has no curses, it cancels every pick.
QAM_API FrontEnd terminal_front_end(TerminalEncoding encoding,
                                    TerminalHeight height = TerminalHeight{});

#if defined(_WIN32)
// The Windows front end: a modal dialog owned by the parent window (when it is a window),
// with the texts in the code page, a filter that matches as the terminal front end's does,
// the arrow and page keys moving the selection while the filter keeps the focus, Enter or a
// double click to choose, and Esc or the close box to cancel. A text longer than the choice
// buffer is shown but never chosen. Each front end remembers the dialog's size and position
// from one pick to the next; the one a fresh process answers with keeps them for the
// session.
QAM_API FrontEnd dialog_front_end(int codePage = 949);

// Cancels the dialog that is open, as Esc does; from any thread, such as the one on which a
// console's control handler notes Ctrl-C. Nothing when no dialog is open.
QAM_API void cancel_dialog();
#endif

}  // namespace qam::picker
