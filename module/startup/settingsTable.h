// The dialog settings: named pairs of integers read at start-up from a small text file
// into a fixed table of 100 records.
#pragma once

#include <cstdint>

constexpr int kSettingNameSize = 256;
constexpr int kSettingRecordCount = 100;

struct SettingRecord {
    char name[kSettingNameSize];  // empty for a free record
    std::int32_t first;
    std::int32_t second;
};

class CSettingsTable {
  public:
    // Reads base + ".CFG" from the current directory. RTNORM once read to its end (or to a
    // read error), RTERROR when it cannot be opened or base has more than 251 bytes.
    int loadSettings(const char* base);
    // Stores one setting: updates the record of its name, or fills the first free one.
    void storeSetting(const char* name, std::int32_t first, std::int32_t second);
    // 1 and the values of the named record; 0 with first and second untouched.
    int findSetting(const char* name, std::int32_t* first, std::int32_t* second) const;
    // 1 after replacing the values of the named record; 0 when there is none.
    int updateSetting(const char* name, std::int32_t first, std::int32_t second);
    // 1 after filling the first free record and counting it; 0 when none is free or the
    // name is empty or longer than 255 bytes.
    int addSetting(const char* name, std::int32_t first, std::int32_t second);

    SettingRecord mRecords[kSettingRecordCount];
    std::int32_t mCount;
};

extern CSettingsTable gSettings;

// Scans one piece of the file as "%s = %d,%d\n" into a 256-byte name buffer and two
// integers. RTNORM, with all three written, for a setting line; RTERROR, with none written,
// for any other piece, including a value outside the 32-bit range or a name longer than
// 255 bytes.
int scanSettingLine(const char* line, char* name, std::int32_t* first, std::int32_t* second);

// The operations on the module's own table, gSettings.
int loadSettings(const char* base);
int findSetting(const char* name, std::int32_t* first, std::int32_t* second);
