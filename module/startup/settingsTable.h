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
    // Reads base + ".CFG" from the current directory. RTNORM once read to its end,
    // RTERROR when it cannot be opened.
    int loadSettings(const char* base);
    // Stores one setting: updates the record of its name, or fills the first free one.
    void storeSetting(const char* name, std::int32_t first, std::int32_t second);
    // 1 and the values of the named record; 0 with first and second untouched.
    int findSetting(const char* name, std::int32_t* first, std::int32_t* second) const;
    int updateSetting(const char* name, std::int32_t first, std::int32_t second);
    int addSetting(const char* name, std::int32_t first, std::int32_t second);

    SettingRecord mRecords[kSettingRecordCount];
    std::int32_t mCount;
};

extern CSettingsTable gSettings;

// Scans one piece of the file as "%s = %d,%d\n" into a 256-byte name buffer and two
// integers. RTNORM when the piece is to be stored.
int scanSettingLine(const char* line, char* name, std::int32_t* first, std::int32_t* second);

// The operations on the module's own table, gSettings.
int loadSettings(const char* base);
int findSetting(const char* name, std::int32_t* first, std::int32_t* second);
