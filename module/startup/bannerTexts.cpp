// The stored banner texts, their decoder and the two printing operations.
#include "startup/bannerTexts.h"

#include <adslib.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

// gTextTable and the four stored texts, as torvel_bannergen (tools/bannergen) encodes the
// plain wording in tools/bannergen/bannerTexts.txt. To change a text, edit that file, run
//   cmake --build <build folder> --target torvel_regenerate_banner_texts
// and commit both files; the test startup.bannerTextsUpToDate fails while they disagree.
#include "startup/bannerTexts.inc"

#if !defined(TORVEL_BUILD_DATE) || !defined(TORVEL_BUILD_TIME)
#error "the build sets TORVEL_BUILD_DATE and TORVEL_BUILD_TIME (see buildStamp.cmake)"
#endif

// The stamp comes from the build's configuration, not from __DATE__ and __TIME__, so that
// two builds of one commit announce the same.
const char gBuildDate[] = TORVEL_BUILD_DATE;
const char gBuildTime[] = TORVEL_BUILD_TIME;

namespace {

constexpr std::size_t kBufferSize = 256;

static_assert(sizeof gBuildDate == 12 && sizeof gBuildTime == 9,
              "the build stamp is \"Mmm dd yyyy\" and \"hh:mm:ss\"");
// The printing operations do not measure their texts against their buffers; the
// announcement's line buffer also holds the line break in front.
static_assert(sizeof gRecallBanner1 <= kBufferSize && sizeof gRecallBanner2 <= kBufferSize,
              "a recall banner line has at most 255 bytes");
static_assert(sizeof gAnnouncement1 < kBufferSize && sizeof gAnnouncement2 < kBufferSize,
              "an announcement line has at most 254 bytes");

void decodeWith(const unsigned char* table, char* destination, const char* source) {
    translateText(table, source, static_cast<std::int32_t>(std::strlen(source)), destination);
}

}  // namespace

void decodeText(char* destination, const char* source) {
    decodeWith(gTextTable, destination, source);
}

void translateText(const unsigned char* table, const char* source, std::int32_t length,
                   char* destination) {
    if (length <= 0) {
        destination[0] = 0;
        return;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(source);
    for (std::int32_t i = 0; i < length; ++i) {
        destination[i] = static_cast<char>(table[bytes[i]]);
    }
    destination[length] = 0;
}

void printRecallBanner() {
    printStoredBanner(gTextTable, gRecallBanner1, gRecallBanner2);
}

void announceStartup(TextPrinter printer) {
    announceStoredLines(printer, gTextTable, gAnnouncement1, gAnnouncement2);
}

void printStoredBanner(const unsigned char* table, const char* stored1, const char* stored2) {
    char buffer[kBufferSize];
    decodeWith(table, buffer, stored1);
    acutPrintf("\n%s", buffer);
    decodeWith(table, buffer, stored2);
    acutPrintf("\n%s\n", buffer);
}

void announceStoredLines(TextPrinter printer, const unsigned char* table, const char* stored1,
                         const char* stored2) {
    char text[kBufferSize];
    char line[kBufferSize];
    decodeWith(table, text, stored1);
    std::snprintf(line, sizeof line, "\n%s", text);
    printer(line);
    decodeWith(table, text, stored2);
    std::snprintf(line, sizeof line, "\n%s", text);
    printer(line);
    std::snprintf(line, sizeof line, "\nZUV portions created on %s, %s", gBuildDate, gBuildTime);
    printer(line);
    printer("\n");
}
