// The input history of the lines typed at a terminal, and the file that keeps it from one
// session to the next as shells keep theirs. Free of any line editor: a line source keeps
// its editor's own list in step with lines() and add().
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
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
    bool rewrite(const std::vector<std::string>& lines, std::string& why);
    void removeStaleTemporaries();
    // Reports the message unless one was reported already.
    void say(const std::string& message);
    // Says why the file cannot be used, and goes on without it.
    void giveUp(const std::string& why);

    std::string mPath;
    Report mReport;
    bool mSaid = false;
    std::vector<std::string> mLines;
};

// The lines of a text, split at LF, CR LF or CR; a line end at the very end starts no
// further line.
std::vector<std::string> splitLines(const std::string& text);

// What differs by system for the history file (inputHistoryPosix.cpp).
namespace historyfile {
// This process's id, which names its temporary file.
long processId();
// Whether a process of the id runs.
bool processRuns(long id);
// Holds the open file locked against other sessions' locks until it is closed; false when
// the system refuses, and the file is then used unlocked.
bool lock(std::FILE* file);
// Whether the open file is still the one at path, which another session may have replaced.
bool isFileAt(std::FILE* file, const std::string& path);
}  // namespace historyfile

}  // namespace cadhost
