// Placeholder until the stored texts land.
#include "bannerTexts.h"

#include <adslib.h>

const unsigned char gTextTable[256] = {};
const char gRecallBanner1[] = "";
const char gRecallBanner2[] = "";
const char gAnnouncement1[] = "";
const char gAnnouncement2[] = "";
const char gBuildDate[] = "Jan 31 2002";
const char gBuildTime[] = "03:24:25";

void decodeText(char* destination, const char*) {
    destination[0] = 0;
}
void translateText(const unsigned char*, const char*, std::int32_t, char* destination) {
    destination[0] = 0;
}
void printRecallBanner() {}
void announceStartup(TextPrinter) {}
