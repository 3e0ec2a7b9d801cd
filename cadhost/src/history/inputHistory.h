// The input history of the lines typed at a terminal, and the file that keeps it from one
// session to the next as shells keep theirs. Free of any line editor: a line source keeps
// its editor's own list in step with lines() and add().
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace cadhost {

// The most lines that the input history keeps, in the session and in its file.
constexpr std::size_t kInputHistoryLines = 1000;

class InputHistory {
  public:
    // What the history has to tell the user: a file it cannot use, a write that failed.
    using Report = std::function<void(const std::string& message)>;

    // Starts with the last lines of the file at path (empty: no file, the history lasts for
    // the session). Only a regular file is read and written; anything else, a file that
    // cannot be read, or a folder that is missing (and not to be made: makeFolder) is
    // reported once, and the session goes on without the file. Temporaries that sessions
    // no longer running left beside the file are removed.
    // The path is a name as cadhost holds file names (UTF-8 on Windows).
    InputHistory(std::string path, bool makeFolder, Report report);

    // The lines, oldest first: the file's at the start, then those added.
    const std::vector<std::string>& lines() const { return mLines; }
    // Whether the file is in use.
    bool keepsFile() const { return !mPath.empty(); }

    // Adds a line typed or chosen; false, with nothing added, for an empty line and for
    // one equal to the line before it. The line goes to the end of what the file holds
    // when it is written, whole or not at all, so that sessions sharing the file keep every
    // line of each; the file keeps the last kInputHistoryLines. A write that fails is
    // reported once.
    bool add(const std::string& line);

  private:
    void load(bool makeFolder);
    void append(const std::string& line);
    bool rewrite(std::FILE* open, const std::vector<std::string>& lines, std::string& why);
    void removeStaleTemporaries();
    // Reports the message unless one was reported already.
    void say(const std::string& message);
    // Says why the file cannot be used, and goes on without it.
    void giveUp(const std::string& why);

    std::string mPath;
    std::filesystem::path mFile;  // mPath as the system names it
    Report mReport;
    bool mSaid = false;
    std::vector<std::string> mLines;
};

// The lines of a text, split at LF, CR LF or CR; a line end at the very end starts no
// further line.
std::vector<std::string> splitLines(const std::string& text);

// What differs by system for the history file (inputHistoryPosix.cpp,
// inputHistoryWindows.cpp).
namespace historyfile {
// This process's id, which names its temporary file.
long processId();
// Whether a process of the id runs.
bool processRuns(long id);
// Opens the file as std::fopen does in the mode ("rb", "a+b", "wb"); null, with errno set,
// when it cannot.
std::FILE* open(const std::filesystem::path& path, const char* mode);
// Holds the open file locked against other sessions' locks until it is closed; false when
// the system refuses, and the file is then used unlocked.
bool lock(std::FILE* file);
// Whether the open file is still the one at path, which another session may have replaced.
bool isFileAt(std::FILE* file, const std::filesystem::path& path);
// Puts the temporary, written whole, in the place of the file at target, which this session
// holds open and locked (file) and other sessions waiting for the lock hold open; false,
// with error set, when it cannot. The temporary is then gone, or left to the caller.
bool replace(std::FILE* file, const std::filesystem::path& temporary,
             const std::filesystem::path& target, std::error_code& error);
}  // namespace historyfile

}  // namespace cadhost
