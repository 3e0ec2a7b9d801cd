// Lines typed at a Windows console, edited by cadhost's own line editor on the console's
// key events: Tab completes names, Up and Down walk the input history, Ctrl-R hands the
// line to the session's picker.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "inputHistory.h"
#include "lineEditor.h"
#include "typedSource.h"

namespace cadhost {

// The console's input history kept in the history file, whose lines are UTF-8, whatever the
// console's code page: the console's characters converted each way.
class FileEditHistory : public EditHistory {
  public:
    // As InputHistory takes them: the file (empty: none), whether to make its folder, and
    // what to do with what the history has to tell.
    FileEditHistory(std::string path, bool makeFolder, InputHistory::Report report);

    std::size_t count() const override { return mHistory.lines().size(); }
    std::wstring line(std::size_t index) const override;
    void add(const std::wstring& line) override;

  private:
    InputHistory mHistory;
};

class ConsoleSource : public TypedSource {
  public:
    // Reads the console's keys and hands each line on in the code page given, the one the
    // console's output is written in; Tab completes the names of the provider, and Up and
    // Down walk the history (the session's own when none is given).
    ConsoleSource(unsigned codePage, NameProvider names,
                  std::unique_ptr<EditHistory> history = std::make_unique<MemoryHistory>());
    ~ConsoleSource() override;
    ConsoleSource(const ConsoleSource&) = delete;
    ConsoleSource& operator=(const ConsoleSource&) = delete;

    void pickLinesWith(LinePicker picker) override { mPicker = std::move(picker); }

  private:
    // Ctrl-C cancels the line being typed; Ctrl-Z then Enter at the start of a line ends the
    // input. A block pasted stands on the line whole until Enter.
    Typed readTyped(const std::string& prompt, std::string& text) override;
    void show(const std::string& text) override;
    void addToHistory(const std::string& line) override;
    std::wstring widened(const std::string& text) const;

    unsigned mCodePage;
    NameProvider mNames;
    std::unique_ptr<EditHistory> mHistory;
    LineEditor mEditor;
    LinePicker mPicker;
    void* mOutput;  // the console's screen, whatever standard output is
};

}  // namespace cadhost
