// Fuzzes the dialog settings reader: every input is scanned as one piece, compared with the
// C library's scanner where that one is well defined, and loaded as a whole settings file,
// whose table must be the one its pieces give.
#include <adslib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "startup/settingsTable.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings fuzzer: %s\n", what);
        std::abort();
    }
}

// sscanf's %d is undefined for values out of range, and %255s would cut a longer name, so
// it is an oracle only for lines without long digit runs and with a short first word.
bool sscanfIsDefinedFor(const char* line) {
    const char* p = line;
    while (isBlank(*p)) {
        ++p;
    }
    std::size_t word = 0;
    while (p[word] != 0 && !isBlank(p[word])) {
        ++word;
    }
    if (word >= kSettingNameSize) {
        return false;
    }
    std::size_t digits = 0;
    for (p = line; *p != 0; ++p) {
        digits = (*p >= '0' && *p <= '9') ? digits + 1 : 0;
        if (digits > 9) {
            return false;
        }
    }
    return true;
}

void checkScan(const std::string& input) {
    const char* line = input.c_str();
    // Exactly 256 bytes on the heap, so that a write past the name buffer is caught.
    std::unique_ptr<char[]> name(new char[kSettingNameSize]);
    std::int32_t first = 0;
    std::int32_t second = 0;
    int result = scanSettingLine(line, name.get(), &first, &second);
    require(result == RTNORM || result == RTERROR, "scan gives a status code");
    if (result == RTNORM) {
        std::size_t length = std::strlen(name.get());
        require(length > 0 && length < kSettingNameSize, "a scanned name fits its buffer");
        for (std::size_t i = 0; i < length; ++i) {
            require(!isBlank(name[i]), "a scanned name holds no white space");
        }
    }
    if (sscanfIsDefinedFor(line)) {
        char expectedName[kSettingNameSize];
        int expectedFirst = 0;
        int expectedSecond = 0;
        int fields =
            std::sscanf(line, "%255s = %d,%d", expectedName, &expectedFirst, &expectedSecond);
        require((fields == 3) == (result == RTNORM), "scan agrees with sscanf on setting lines");
        if (fields == 3) {
            require(std::strcmp(name.get(), expectedName) == 0, "scan agrees on the name");
            require(first == expectedFirst && second == expectedSecond,
                    "scan agrees on the values");
        }
    }
}

void checkTable(const CSettingsTable& table) {
    int filled = 0;
    while (filled < kSettingRecordCount && table.mRecords[filled].name[0] != 0) {
        const char* name = table.mRecords[filled].name;
        require(std::memchr(name, 0, kSettingNameSize) != nullptr, "a stored name ends");
        for (const char* c = name; *c != 0; ++c) {
            require(!isBlank(*c), "a stored name holds no white space");
        }
        for (int earlier = 0; earlier < filled; ++earlier) {
            require(std::strcmp(table.mRecords[earlier].name, name) != 0, "a name is stored once");
        }
        ++filled;
    }
    for (int free = filled; free < kSettingRecordCount; ++free) {
        const SettingRecord& record = table.mRecords[free];
        require(record.name[0] == 0 && record.first == 0 && record.second == 0,
                "the filled records are an unbroken run from the first");
    }
    require(table.mCount == filled, "the count is the number of filled records");
}

// The table that reading the file must give, worked out apart from the reader: the file
// cut into pieces as a reader of 255 characters at a time cuts it, each piece scanned on
// its own, the last line for a name winning, names past the hundredth dropped.
std::vector<SettingRecord> expectedTable(const std::string& file) {
    constexpr std::size_t kPiece = 255;
    std::vector<SettingRecord> records;
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = start;
        while (end < file.size() && end - start < kPiece && file[end] != '\n') {
            ++end;
        }
        if (end < file.size() && file[end] == '\n' && end - start < kPiece) {
            ++end;
        }
        const std::string piece = file.substr(start, end - start);
        start = end;
        char name[kSettingNameSize];
        std::int32_t first = 0;
        std::int32_t second = 0;
        if (scanSettingLine(piece.c_str(), name, &first, &second) != RTNORM) {
            continue;
        }
        auto stored = std::find_if(records.begin(), records.end(), [&](const SettingRecord& r) {
            return std::strcmp(r.name, name) == 0;
        });
        if (stored != records.end()) {
            stored->first = first;
            stored->second = second;
        } else if (records.size() < static_cast<std::size_t>(kSettingRecordCount)) {
            SettingRecord record{};
            std::memcpy(record.name, name, std::strlen(name) + 1);
            record.first = first;
            record.second = second;
            records.push_back(record);
        }
    }
    return records;
}

void checkAgainstExpected(const CSettingsTable& table, const std::vector<SettingRecord>& expected) {
    require(table.mCount == static_cast<int>(expected.size()), "as many settings as expected");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SettingRecord& record = table.mRecords[i];
        require(std::strcmp(record.name, expected[i].name) == 0, "the names in file order");
        require(record.first == expected[i].first && record.second == expected[i].second,
                "the last line for a name wins");
    }
}

CSettingsTable gTable;
std::string gDirectory;
std::string gPath;  // the settings file, gDirectory + "/FUZZ.CFG"

// The folder goes when the run ends; each input's file goes as soon as it has been read,
// so that even a run that stops at a fault leaves at most one small folder.
void removeFolder() {
    std::remove(gPath.c_str());
    rmdir(gDirectory.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed where the system has it: the file is written and read once per input.
    const char* root = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(root) + "/torvel-settings-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("settings fuzzer: temporary directory");
        std::abort();
    }
    gDirectory = pattern;
    gPath = gDirectory + "/FUZZ.CFG";
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    checkScan(input);

    std::FILE* file = std::fopen(gPath.c_str(), "wb");
    require(file != nullptr, "the settings file can be written");
    require(std::fwrite(data, 1, size, file) == size, "the settings file is written whole");
    std::fclose(file);
    gTable = CSettingsTable{};
    const std::string base = gDirectory + "/FUZZ";
    require(gTable.loadSettings(base.c_str()) == RTNORM, "an existing file loads");
    std::remove(gPath.c_str());
    checkTable(gTable);
    checkAgainstExpected(gTable, expectedTable(input));
    return 0;
}
