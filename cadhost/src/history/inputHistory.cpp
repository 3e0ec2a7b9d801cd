#include "inputHistory.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "hostSystem.h"
#include "inputFile.h"

namespace cadhost {
namespace {

namespace fs = std::filesystem;

// Why a path that is there but no regular file is not used, as the message says it.
std::string notRegular(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo:
            return "it is a FIFO, not a regular file";
        case fs::file_type::character:
        case fs::file_type::block:
            return "it is a device, not a regular file";
        case fs::file_type::directory:
            return "it is a folder, not a regular file";
        default:
            return "it is not a regular file";
    }
}

// The whole of an open file, from its start; false when a read fails.
bool readAll(std::FILE* file, std::string& text) {
    text.clear();
    return std::fseek(file, 0, SEEK_SET) == 0 && readToEnd(file, text);
}

// The lines worth keeping: no empty line, no line equal to the one before it, and no line
// holding a NUL, which a line editor would cut there.
std::vector<std::string> keptLines(const std::string& text) {
    std::vector<std::string> kept;
    for (std::string& line : splitLines(text)) {
        if (!line.empty() && line.find('\0') == std::string::npos &&
            (kept.empty() || kept.back() != line)) {
            kept.push_back(std::move(line));
        }
    }
    return kept;
}

void keepLast(std::vector<std::string>& lines) {
    if (lines.size() > kInputHistoryLines) {
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kInputHistoryLines));
    }
}

std::string reason(int error) {
    return std::strerror(error);
}

// Where the file's lines are written: the file a symbolic link names, or the file itself.
fs::path writtenFile(const fs::path& file, std::error_code& error) {
    return fs::is_symlink(file, error) ? fs::canonical(file, error) : file;
}

// The prefix of a temporary file that a session writes beside the history file, before its
// process id and ".tmp".
std::string temporaryPrefix(const fs::path& file) {
    return nameOf(file.filename()) + "-";
}

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

InputHistory::InputHistory(std::string path, bool makeFolder, Report report)
    : mPath(std::move(path)), mFile(pathOf(mPath)), mReport(std::move(report)) {
    if (!mPath.empty()) {
        load(makeFolder);
    }
}

void InputHistory::say(const std::string& message) {
    if (!mSaid && mReport) {
        mSaid = true;
        mReport(message);
    }
}

void InputHistory::giveUp(const std::string& why) {
    say("cadhost: the input history file " + mPath + " is not used: " + why +
        "; the input history is kept for this session only");
    mPath.clear();
    mFile.clear();
}

void InputHistory::load(bool makeFolder) {
    std::error_code error;
    fs::file_status status = fs::status(mFile, error);
    if (status.type() == fs::file_type::not_found) {
        fs::path folder = mFile.parent_path();
        if (folder.empty() || fs::is_directory(folder, error)) {
            return;  // made at the first line
        }
        if (!makeFolder) {
            giveUp("its folder " + nameOf(folder) + " does not exist");
            return;
        }
        // Each folder made is the user's alone, as the lines typed may be.
        std::vector<fs::path> made;
        for (fs::path missing = folder; !missing.empty() && !fs::exists(missing, error);
             missing = missing.parent_path()) {
            made.push_back(missing);
            if (missing == missing.parent_path()) {
                break;
            }
        }
        fs::create_directories(folder, error);
        for (const fs::path& each : made) {
            if (!error) {
                fs::permissions(each, fs::perms::owner_all, error);
            }
        }
        if (error) {
            giveUp("its folder " + nameOf(folder) + " cannot be made: " + error.message());
        }
        return;
    }
    if (error) {
        giveUp(error.message());
        return;
    }
    // Examined before it is opened, since opening a FIFO waits for a writer.
    if (status.type() != fs::file_type::regular) {
        giveUp(notRegular(status.type()));
        return;
    }
    std::FILE* file = historyfile::open(mFile, "rb");
    if (file == nullptr) {
        giveUp("it cannot be read: " + reason(errno));
        return;
    }
    std::string text;
    bool read = readAll(file, text);
    int readError = errno;
    std::fclose(file);
    if (!read) {
        giveUp("it cannot be read: " + reason(readError));
        return;
    }
    mLines = keptLines(text);
    keepLast(mLines);
    removeStaleTemporaries();
}

bool InputHistory::add(const std::string& line) {
    if (line.empty() || (!mLines.empty() && mLines.back() == line)) {
        return false;
    }
    mLines.push_back(line);
    keepLast(mLines);
    if (!mPath.empty()) {
        append(line);
    }
    return true;
}

// Under the file's lock, what the file holds now (another session's lines among them) is
// read, and the line goes after it: appended, or, with the file full, the file rewritten
// through a temporary that is renamed over it. A session that finds the file replaced by
// another's rewrite once it holds the lock opens it again.
void InputHistory::append(const std::string& line) {
    // Each new try follows another session's rewrite; the bound only keeps a session from
    // waiting on others for ever.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::error_code error;
        fs::file_status status = fs::status(mFile, error);
        if (fs::exists(status) && status.type() != fs::file_type::regular) {
            giveUp(notRegular(status.type()));
            return;
        }
        std::FILE* file = historyfile::open(mFile, "a+b");
        if (file == nullptr) {
            say("cadhost: cannot write the input history file " + mPath + ": " + reason(errno));
            return;
        }
        bool locked = historyfile::lock(file);
        if (locked && !historyfile::isFileAt(file, mFile)) {
            std::fclose(file);
            continue;
        }
        std::string text;
        if (!readAll(file, text)) {
            int readError = errno;
            std::fclose(file);
            say("cadhost: cannot read the input history file " + mPath + ": " + reason(readError));
            return;
        }
        std::vector<std::string> held = keptLines(text);
        if (!held.empty() && held.back() == line) {
            std::fclose(file);
            return;
        }
        std::string why;
        bool written = false;
        if (held.size() >= kInputHistoryLines || held.size() != splitLines(text).size()) {
            // Full, or holding lines not worth keeping: written anew, the last lines only.
            held.push_back(line);
            keepLast(held);
            written = rewrite(file, held, why);
        } else {
            // A last line without its line end, left by a write cut short, stays a line of
            // its own.
            std::string added = text.empty() || text.back() == '\n' || text.back() == '\r'
                                    ? line + "\n"
                                    : "\n" + line + "\n";
            written = std::fwrite(added.data(), 1, added.size(), file) == added.size() &&
                      std::fflush(file) == 0;
            if (!written) {
                why = reason(errno);
                // What a write cut short left is taken off again.
                std::clearerr(file);
                fs::resize_file(mFile, text.size(), error);
            }
        }
        std::fclose(file);
        if (!written) {
            say("cadhost: cannot write the input history file " + mPath + ": " + why);
        }
        return;
    }
    say("cadhost: cannot write the input history file " + mPath +
        ": other sessions keep replacing it");
}

// Writes the lines to a temporary beside the open file and puts it in the file's place (on
// POSIX renamed over it, so that the file holds either its old lines or the new ones); false
// with why when that fails, and no temporary is left.
bool InputHistory::rewrite(std::FILE* open, const std::vector<std::string>& lines,
                           std::string& why) {
    std::error_code error;
    fs::path target = writtenFile(mFile, error);
    if (error) {
        why = error.message();
        return false;
    }
    fs::path temporary = target.parent_path() / (temporaryPrefix(target) +
                                                 std::to_string(historyfile::processId()) + ".tmp");
    std::FILE* file = historyfile::open(temporary, "wb");
    if (file == nullptr) {
        why = reason(errno);
        return false;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    int writeError = errno;
    written = std::fclose(file) == 0 && written;
    if (written) {
        fs::permissions(temporary, fs::status(target, error).permissions(), error);
        if (historyfile::replace(open, temporary, target, error)) {
            return true;
        }
        writeError = error.value();
    }
    why = reason(writeError);
    fs::remove(temporary, error);
    return false;
}

// Removes the temporaries of sessions that died while they rewrote the file.
void InputHistory::removeStaleTemporaries() {
    std::error_code error;
    // Beside the file that rewrite() writes, where they are.
    fs::path file = writtenFile(mFile, error);
    if (error) {
        return;
    }
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string prefix = temporaryPrefix(file);
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = nameOf(entry->path().filename());
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0) {
            continue;
        }
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        long id = std::stol(digits);
        if (id == historyfile::processId() || !historyfile::processRuns(id)) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

}  // namespace cadhost
