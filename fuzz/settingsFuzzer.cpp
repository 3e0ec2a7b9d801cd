// Fuzzes the dialog settings reader: every input is scanned as one piece, compared with the
// C library's scanner where that one is well defined, and loaded as a whole settings file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <adslib.h>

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

CSettingsTable gTable;
std::string gBase;  // the settings file is gBase + ".CFG"

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static char directory[] = "/tmp/torvel-settings-fuzz-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        std::perror("settings fuzzer: temporary directory");
        std::abort();
    }
    gBase = std::string(directory) + "/FUZZ";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    checkScan(input);

    std::FILE* file = std::fopen((gBase + ".CFG").c_str(), "wb");
    require(file != nullptr, "the settings file can be written");
    require(std::fwrite(data, 1, size, file) == size, "the settings file is written whole");
    std::fclose(file);
    gTable = CSettingsTable{};
    require(gTable.loadSettings(gBase.c_str()) == RTNORM, "an existing file loads");
    checkTable(gTable);
    return 0;
}
