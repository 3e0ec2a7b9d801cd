// The input history file's system calls on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "inputHistory.h"

namespace cadhost::historyfile {
namespace {

// The errno of a failed call of the system, for the messages that the history says.
int errnoOfLastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        default:
            return EIO;
    }
}

HANDLE handleOf(std::FILE* file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

}  // namespace

long processId() {
    return static_cast<long>(GetCurrentProcessId());
}

bool processRuns(long id) {
    if (id <= 0) {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        // A process of another user's that runs refuses to be opened, but runs.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD status = 0;
    bool runs = GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

// Opened through the wide API, so that any name works whatever the system's code page, and
// sharing the file's deletion, which is what lets another session move it aside while it is
// open (replace).
std::FILE* open(const std::filesystem::path& path, const char* mode) {
    bool plus = std::string(mode).find('+') != std::string::npos;
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_ALWAYS;
    int flags = 0;
    switch (mode[0]) {
        case 'r':
            access = plus ? access : GENERIC_READ;
            disposition = OPEN_EXISTING;
            flags = plus ? 0 : _O_RDONLY;
            break;
        case 'w':
            access = plus ? access : GENERIC_WRITE;
            disposition = CREATE_ALWAYS;
            break;
        default:
            flags = _O_APPEND;
            break;
    }
    HANDLE handle = CreateFileW(path.c_str(), access,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOfLastError();
        return nullptr;
    }
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor == -1) {
        CloseHandle(handle);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, mode);
    if (file == nullptr) {
        _close(descriptor);
    }
    return file;
}

// A byte far past any history's end: Windows refuses the bytes that one handle locks to every
// other's reads and writes, and a session that only reads the file at its start takes no lock.
bool lock(std::FILE* file) {
    OVERLAPPED place = {};
    place.OffsetHigh = 0x7FFFFFFF;
    return LockFileEx(handleOf(file), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place) != 0;
}

bool isFileAt(std::FILE* file, const std::filesystem::path& path) {
    HANDLE named = CreateFileW(path.c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION open = {};
    BY_HANDLE_FILE_INFORMATION there = {};
    bool same = GetFileInformationByHandle(handleOf(file), &open) &&
                GetFileInformationByHandle(named, &there) &&
                open.dwVolumeSerialNumber == there.dwVolumeSerialNumber &&
                open.nFileIndexHigh == there.nFileIndexHigh &&
                open.nFileIndexLow == there.nFileIndexLow;
    CloseHandle(named);
    return same;
}

// Windows renames nothing over a file that is open, as other sessions waiting for its lock
// hold it, but it renames an open file whose every handle shares its deletion (open): so the
// file goes aside first, the temporary takes its name, and the file aside is deleted, gone
// once the last session holding it closes it. Those sessions then find the file at path to
// be another, and open that one.
bool replace(const std::filesystem::path& temporary, const std::filesystem::path& target,
             std::error_code& error) {
    std::filesystem::path aside = temporary;
    aside.replace_extension(".old");
    bool moved = MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!moved && GetLastError() != ERROR_FILE_NOT_FOUND) {
        error.assign(errnoOfLastError(), std::generic_category());
        return false;
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), 0)) {
        error.assign(errnoOfLastError(), std::generic_category());
        if (moved) {
            MoveFileExW(aside.c_str(), target.c_str(), 0);
        }
        return false;
    }
    if (moved) {
        DeleteFileW(aside.c_str());
    }
    return true;
}

}  // namespace cadhost::historyfile
