// What cadhost needs of the system it runs on, with one implementation for POSIX
// (hostSystemPosix.cpp) and one for Windows (hostSystemWindows.cpp): its standard streams,
// the terminal or console that a user types at, and where the program stands.
#pragma once

#include <qamPicker.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadhost {

// The program's arguments: on Windows the command line's own characters
// (GetCommandLineW) in UTF-8, whatever the system's code page; on POSIX argv as it is.
std::vector<std::string> programArguments(int argc, char** argv);

// File names as cadhost holds them: UTF-8 on Windows, opened through the wide API, so that
// any name works whatever the system's code page; bytes as they are on POSIX.
std::filesystem::path pathOf(const std::string& name);
std::string nameOf(const std::filesystem::path& path);
// Opens the named file to read its bytes; null, with errno set, when it cannot.
std::FILE* openToRead(const std::string& name);
// The kind and permissions of the named file (st_mode); false, with errno set, when there is
// none.
bool fileMode(const std::string& name, unsigned& mode);

// Makes a write past the limit on a file's size (ulimit -f) fail, with EFBIG, as one on a
// full disk does, for the whole process: on POSIX the signal that would end it (SIGXFSZ, with
// the output or the history file cut in a line) is ignored. Windows has no such limit.
void failWritesPastFileSizeLimit();
// Whether standard output is closed; a file opened next would take its place.
bool standardOutputClosed();
// Makes the standard streams carry bytes as they are: on Windows no line-end conversion,
// so that a transcript has the same bytes on every system.
void useBinaryStreams();
// Whether a user types the input at a terminal (a console on Windows).
bool inputIsTerminal();
// The terminal's encoding when none is asked for: the locale's on POSIX, UTF-8 at a Windows
// console, which cadhost sets to it.
std::string defaultTerminalEncoding();
// The encoding of the names that files are opened by, as FileNames takes it: the locale's
// on POSIX, by the same rule as the terminal's (UTF-8 in a locale of plain ASCII); UTF-8 on
// Windows, where pathOf opens a name through the wide API whatever the system's code page.
std::string fileSystemEncoding();

// The picker at the terminal that a user types at, for texts in the encoding's code page:
// on POSIX the terminal front end, which shows and matches texts with the encoding's
// conversions; on Windows, which has no curses, the dialog owned by the console's window
// (the host's main window), which Ctrl-C at the console cancels as Esc does. The height is
// the terminal picker's rows below the prompt (the dialog keeps a size of its own).
qam::picker::FrontEnd terminalPicker(const qam::picker::TerminalEncoding& encoding,
                                     qam::picker::TerminalHeight height);
// Where cadhost keeps the input history of the terminal from one session to the next, as
// shells do: CADHOST_HISTFILE when it is set (empty: nowhere), else the file
// cadhost/history in the user's state folder ($XDG_STATE_HOME, else ~/.local/state) on
// POSIX, in the user's local application data folder (%LOCALAPPDATA%) on Windows.
std::string defaultHistoryFile();
// The history file in the user's own folder for it, which cadhost makes when it is not there
// (a file that the user named elsewhere is used only in a folder that is there): the state
// folder on POSIX, the local application data folder on Windows; empty when the system names
// no such folder.
std::string userHistoryFile();
#if defined(_WIN32)
// Says a line on standard error: at a console as the console's own characters, whatever its
// code page, else in UTF-8.
void sayOnStandardError(const std::string& line);
#endif

// While it lives, the terminal shows and reads texts in the encoding: a Windows console's
// input and output code pages are set to it and put back at the end. On POSIX the terminal
// is the locale's, and nothing changes.
class TerminalEncodingScope {
  public:
    explicit TerminalEncodingScope(const std::string& encoding);
    ~TerminalEncodingScope();
    TerminalEncodingScope(const TerminalEncodingScope&) = delete;
    TerminalEncodingScope& operator=(const TerminalEncodingScope&) = delete;

  private:
    // The console's code pages before, on Windows.
    [[maybe_unused]] unsigned mSavedInput = 0;
    [[maybe_unused]] unsigned mSavedOutput = 0;
};

// Writes the bytes, in the terminal's encoding, to the stream when it is a Windows console,
// as the console's own characters (a console may not take its code page's bytes as they
// are); false, with nothing written, when the stream is no console.
bool writeToConsole(std::FILE* stream, const std::string& bytes);

// The errno of a write to the stream that has just failed, the same on every system: on
// Windows a pipe whose reader has gone is EPIPE, where the C run time says EINVAL.
int failedWriteError(std::FILE* stream);

// The folder of the running cadhost program, a name as pathOf takes it; empty when the
// system does not say.
std::string programFolder();
// Makes the terminal's window, where there is one, the host's main window, which owns the
// dialogs that modules open (the picker on Windows).
void useTerminalWindowAsMainWindow();

}  // namespace cadhost
