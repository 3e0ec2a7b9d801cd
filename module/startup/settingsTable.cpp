// The dialog settings table and the reader of its file.
#include "startup/settingsTable.h"

#include <adslib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

CSettingsTable gSettings{};

namespace {

constexpr std::size_t kPathSize = 256;
constexpr int kPieceSize = 256;  // a piece of at most 255 characters and its zero
constexpr std::size_t kLongestBase = kPathSize - sizeof ".CFG";

// White space as the C library's scanning functions know it in the "C" locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* skipBlanks(const char* p) {
    while (isBlank(*p)) {
        ++p;
    }
    return p;
}

// Reads an optionally signed run of decimal digits. Gives the position after the last digit,
// or nullptr when there is no digit or the number lies outside the 32-bit range.
const char* scanInteger(const char* p, std::int32_t* value) {
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!isDigit(*p)) {
        return nullptr;
    }
    constexpr std::int64_t kMostNegative = 2147483648;  // magnitude of INT32_MIN
    std::int64_t magnitude = 0;
    for (; isDigit(*p); ++p) {
        // Past the limit the digits are still consumed, but the magnitude stops growing.
        if (magnitude <= kMostNegative) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    if (magnitude > (negative ? kMostNegative : kMostNegative - 1)) {
        return nullptr;
    }
    *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return p;
}

}  // namespace

int scanSettingLine(const char* line, char* name, std::int32_t* first, std::int32_t* second) {
    const char* p = skipBlanks(line);
    const char* nameStart = p;
    while (*p != 0 && !isBlank(*p)) {
        ++p;
    }
    std::size_t nameLength = static_cast<std::size_t>(p - nameStart);
    // A piece of the file is never longer than 255 characters, but a direct caller may hand
    // over anything; a longer name would not fit the caller's buffer.
    if (nameLength == 0 || nameLength >= static_cast<std::size_t>(kSettingNameSize)) {
        return RTERROR;
    }
    p = skipBlanks(p);
    if (*p != '=') {
        return RTERROR;
    }
    std::int32_t firstValue = 0;
    p = scanInteger(skipBlanks(p + 1), &firstValue);
    if (p == nullptr || *p != ',') {
        return RTERROR;
    }
    std::int32_t secondValue = 0;
    if (scanInteger(skipBlanks(p + 1), &secondValue) == nullptr) {
        return RTERROR;
    }
    std::memcpy(name, nameStart, nameLength);
    name[nameLength] = 0;
    *first = firstValue;
    *second = secondValue;
    return RTNORM;
}

int CSettingsTable::loadSettings(const char* base) {
    mCount = 0;
    // "%s.CFG" of a longer base would not fit the path buffer; refused, not cut short,
    // so that no other file is read in its place.
    if (std::strlen(base) > kLongestBase) {
        return RTERROR;
    }
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%s.CFG", base);
    // Only a regular file is read: a FIFO without a writer would block the start-up for
    // ever in the opening, and a device such as /dev/zero would never end. Anything else is
    // taken as a file that cannot be opened.
    struct stat info;
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        return RTERROR;
    }
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        return RTERROR;
    }
    char piece[kPieceSize];
    char name[kSettingNameSize];
    std::int32_t first = 0;
    std::int32_t second = 0;
    // fgets stops at the end of the file and at a read error alike; both end the reading.
    while (std::fgets(piece, kPieceSize, file) != nullptr) {
        if (scanSettingLine(piece, name, &first, &second) == RTNORM) {
            storeSetting(name, first, second);
        }
    }
    std::fclose(file);
    return RTNORM;
}

void CSettingsTable::storeSetting(const char* name, std::int32_t first, std::int32_t second) {
    std::int32_t unusedFirst = 0;
    std::int32_t unusedSecond = 0;
    if (findSetting(name, &unusedFirst, &unusedSecond) != 0) {
        updateSetting(name, first, second);
    } else {
        addSetting(name, first, second);
    }
}

int CSettingsTable::findSetting(const char* name, std::int32_t* first, std::int32_t* second) const {
    // An empty name would match the first free record.
    if (name[0] == 0) {
        return 0;
    }
    for (const SettingRecord& record : mRecords) {
        if (std::strcmp(record.name, name) == 0) {
            *first = record.first;
            *second = record.second;
            return 1;
        }
    }
    return 0;
}

int CSettingsTable::updateSetting(const char* name, std::int32_t first, std::int32_t second) {
    if (name[0] == 0) {
        return 0;
    }
    for (SettingRecord& record : mRecords) {
        if (std::strcmp(record.name, name) == 0) {
            record.first = first;
            record.second = second;
            return 1;
        }
    }
    return 0;
}

int CSettingsTable::addSetting(const char* name, std::int32_t first, std::int32_t second) {
    std::size_t length = std::strlen(name);
    if (length == 0 || length >= static_cast<std::size_t>(kSettingNameSize)) {
        return 0;
    }
    for (SettingRecord& record : mRecords) {
        if (record.name[0] == 0) {
            std::memcpy(record.name, name, length + 1);
            record.first = first;
            record.second = second;
            ++mCount;
            return 1;
        }
    }
    return 0;
}

int loadSettings(const char* base) {
    return gSettings.loadSettings(base);
}

int findSetting(const char* name, std::int32_t* first, std::int32_t* second) {
    return gSettings.findSetting(name, first, second);
}
