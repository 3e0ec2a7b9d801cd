// Where the session's input lines come from: a script file, standard input or a terminal.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadhost {

// What a typed word may be, for Tab to complete it.
enum class NameKind {
    kCommands,       // at the start of a line
    kLispFunctions,  // after an opening parenthesis
    kArgumentOf,     // after a command's name and a blank: what its argument may be
};
// The names of a kind that Tab completes, in the terminal's encoding. For kArgumentOf, those
// of the argument of the command named as typed (in any case); nothing when that command
// takes no argument that Tab completes, so that Tab goes on as after any other word. The
// command is ignored for the other kinds, which always give names.
using NameProvider = std::function<std::optional<std::vector<std::string>>(
    NameKind kind, const std::string& command)>;

// What Ctrl-R gives for the line being typed (as read() would hand it on): a text to put
// in its place for further editing, or nothing to leave it as it was. It may write to the
// terminal, which the source has left on a line of its own, and shows the prompt after.
using LinePicker = std::function<std::optional<std::string>(const std::string& typed)>;

class LineSource {
  public:
    virtual ~LineSource() = default;
    // Reads the next line, without its line end, into line; false at the end of the input.
    // A source that a user types at shows the prompt first.
    virtual bool read(const std::string& prompt, std::string& line) = 0;
    // Whether a user types the lines at a terminal, and so sees them already.
    virtual bool typed() const = 0;
    // Where the line read last stands, for messages: "demo.scr:12".
    virtual std::string position() const = 0;
    // The number of the line read last, counted from 1.
    virtual long lineNumber() const = 0;
    // Whether the user cancelled the line read last, which came back empty.
    virtual bool cancelled() const { return false; }
    // Keeps a line in the input history, to bring back and edit: each line read that the
    // session takes (one that it refuses is not kept), and one that the user chose rather
    // than typed, such as a text of the picker.
    virtual void remember(const std::string& line) { (void)line; }
    // What Ctrl-R does from now on at a source that a user types at; none rings the bell.
    virtual void pickLinesWith(LinePicker picker) { (void)picker; }
    // Keys typed at the terminal that another reader of it took and left (the picker, after
    // the Esc that closed it), as the terminal sent them: read before the terminal's next.
    virtual void typedAhead(const std::string& keys) { (void)keys; }
};

// The lines of a file or of standard input, one after the other.
class ScriptSource : public LineSource {
  public:
    // Reads from the stream, which the source closes unless it is standard input.
    ScriptSource(std::FILE* stream, std::string name);
    ~ScriptSource() override;
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    bool read(const std::string& prompt, std::string& line) override;
    bool typed() const override { return false; }
    std::string position() const override;
    long lineNumber() const override { return mLineNumber; }

  private:
    std::FILE* mStream;
    std::string mName;
    long mLineNumber = 0;
};

// The source of the lines typed at the terminal, with Tab completing the names and the input
// history kept in the history file (none: for the session only): GNU Readline on POSIX
// (readlineSource.cpp), cadhost's own line editor on the console's keys on Windows
// (consoleSource.cpp). It gives lines in the terminal's encoding.
std::unique_ptr<LineSource> terminalSource(NameProvider names, const std::string& encoding,
                                           const std::string& historyFile);

}  // namespace cadhost
