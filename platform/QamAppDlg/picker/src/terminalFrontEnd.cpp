// The picker's terminal front end: the keys of the user applied to the list, with the
// texts carried between the host's code page and the terminal as the host configured.
#include <wctype.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numberedList.h"
#include "pickerKeys.h"
#include "pickerView.h"
#include "qamPicker.h"
#include "terminal.h"
#include "terminalText.h"

namespace qam::picker {
namespace {

std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The picker on the open screen: the view, and the commands of the keys carried out on it.
class ScreenPicker {
  public:
    // The picker starts with the filter, a text of the code page, as if it were typed.
    ScreenPicker(Terminal& terminal, std::vector<std::string> texts, const std::string& filter,
                 const TerminalEncoding& encoding)
        : mTerminal(terminal),
          mEncoding(encoding),
          mView(
              std::move(texts),
              [&encoding](const std::string& text) { return shownOnTerminal(text, encoding); },
              [&encoding](wchar_t typed) {
                  return codePageBytes(typed, encoding).value_or(std::string());
              },
              encoding.codePage),
          mList(mView.list()) {
        if (terminal.isInline()) {
            mView.putFilterFirst();
        }
        for (wchar_t character : shownOnTerminal(filter, encoding)) {
            type(character);
        }
    }

    // Runs until the user chooses or cancels; the answer to a cancel has no text.
    Answer run() {
        for (;;) {
            if (mTerminal.endingSignal() != 0) {
                return cancelled();
            }
            // Keys that have come already, as a paste's, are taken before the list follows
            // the filter and the screen is drawn.
            if (!mTerminal.inputPending()) {
                mView.draw();
                mTerminal.present();
            }
            Key key = mTerminal.readKey();
            mView.setNotice(std::wstring());
            switch (key.kind) {
                case Key::kInterrupt:
                case Key::kResized:
                case Key::kOther:
                    continue;  // drawn anew, at the new size; an ending signal ends it above
                case Key::kClosed:
                    return cancelled();
                case Key::kMouse:
                    if (std::optional<Answer> answer = mouse(key)) {
                        return *answer;
                    }
                    continue;
                case Key::kPress:
                    break;
            }
            const KeyPress& press = key.press;
            Command command = commandFor(press);
            if (command == Command::kNone && press.key == KeyPress::kCharacter) {
                type(press.character);
                continue;
            }
            if (std::optional<Answer> answer = apply(command)) {
                return *answer;
            }
        }
    }

  private:
    Answer cancelled() const { return Answer{std::nullopt, mList.removed()}; }

    // A click selects the row under it, a double click chooses it, the wheel moves the
    // selection.
    std::optional<Answer> mouse(const Key& key) {
        mView.refilter();
        switch (key.mouse) {
            case Key::kWheelUp:
                mList.moveBy(-1);
                return std::nullopt;
            case Key::kWheelDown:
                mList.moveBy(1);
                return std::nullopt;
            case Key::kClick:
            case Key::kDoubleClick:
                break;
        }
        std::optional<std::size_t> row = mView.rowAt(key.line);
        if (!row) {
            return std::nullopt;
        }
        mList.moveBy(static_cast<long>(*row) - static_cast<long>(mList.selectedRow()));
        if (key.mouse == Key::kDoubleClick) {
            return chooseSelected();
        }
        return std::nullopt;
    }

    // Has the filter line carry out the command and does what it leaves to the front end;
    // gives the answer when it ends the picker.
    std::optional<Answer> apply(Command command) {
        mView.refilter();
        Outcome outcome = mView.filter().carryOut(command, mView.listRows());
        switch (outcome.action) {
            case Outcome::kNothing:
            case Outcome::kCursorMoved:
                break;
            case Outcome::kEdited:
                mView.filterEdited();
                break;
            case Outcome::kRefused:
                mTerminal.beep();
                break;
            case Outcome::kMoveBy:
                mList.moveBy(outcome.rows);
                break;
            case Outcome::kMoveToFirst:
                mList.moveToFirst();
                break;
            case Outcome::kMoveToLast:
                mList.moveToLast();
                break;
            case Outcome::kRemoveSelected:
                if (!removeSelected()) {
                    mTerminal.beep();
                }
                break;
            case Outcome::kUndoRemoval:
                if (!mList.undoRemoval()) {
                    mTerminal.beep();
                }
                break;
            case Outcome::kSwitchOrder:
                mList.setHistoryOrder(!mList.historyOrder());
                break;
            case Outcome::kChoose:
                return chooseSelected();
            case Outcome::kCancel:
            case Outcome::kInterrupt:
                return cancelled();
            case Outcome::kSuspend:
                // As at the host's prompt: the process stops, and fg brings the picker back
                // as it was.
                mTerminal.suspend();
                break;
            case Outcome::kRepaint:
                mTerminal.repaint();
                break;
        }
        return std::nullopt;
    }

    // Removes the selected text, and says which and how to have it back.
    bool removeSelected() {
        std::optional<std::size_t> removed = mList.removeSelected();
        if (removed) {
            mView.setNotice(L"Removed " + mView.shownText(*removed) + L"  ^_ undo");
        }
        return removed.has_value();
    }

    // Enter on a text that cannot be chosen says why, and the picker stays open.
    std::optional<Answer> chooseSelected() {
        const std::string* text = mList.selectedText();
        if (text == nullptr) {
            return cancelled();
        }
        if (!choosable(*text)) {
            mView.setNotice(wide(tooLongToChoose(text->size())));
            mTerminal.beep();
            return std::nullopt;
        }
        return Answer{*text, mList.removed()};
    }

    void type(wchar_t character) {
        if (character < 0x20 || !iswprint(static_cast<wint_t>(character))) {
            return;
        }
        if (codePageBytes(character, mEncoding)) {
            mView.filter().type(character);
            mView.filterEdited();
        } else {
            mTerminal.beep();
        }
    }

    Terminal& mTerminal;
    const TerminalEncoding& mEncoding;
    PickerView mView;
    PickerList& mList;
};

// Shows the picker on the terminal as well as the terminal allows. A signal that ended it
// is raised again once the terminal is back as it was, for the caller's handler to take.
Answer pickInTerminal(std::vector<std::string> texts, const std::string& filter,
                      const TerminalEncoding& encoding, const TerminalHeight& height) {
    Answer answer;
    int signal = 0;
    {
        Terminal terminal(height);
        if (terminal.isOpen()) {
            answer = ScreenPicker(terminal, std::move(texts), filter, encoding).run();
            answer.typedAfter = terminal.typedAfterEscape();
            signal = terminal.endingSignal();
        } else if (terminal.lineInput() != nullptr) {
            answer = pickFromNumberedList(terminal.lineInput(), terminal.lineOutput(),
                                          std::move(texts), filter, encoding, terminal.whyNot());
        } else {
            std::fprintf(stderr, "The picker cannot be shown, since %s; nothing is chosen.\n",
                         terminal.whyNot().c_str());
        }
    }
    if (signal != 0) {
        std::raise(signal);
    }
    return answer;
}

}  // namespace

FrontEnd terminal_front_end(TerminalEncoding encoding, TerminalHeight height) {
    return [encoding = std::move(encoding), height](const Request& request) {
        // The picker keeps its own copy of the texts, for as long as it is open.
        return pickInTerminal(request.texts.copy(), request.filter, encoding, height);
    };
}

}  // namespace qam::picker
