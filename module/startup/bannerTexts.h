// The module's two banners: the recall banner and the start-up announcement. Their fixed
// lines are stored scrambled and decoded through a substitution table just before printing.
#pragma once

#include <cstdint>

// Entry i is the plain byte that the stored byte value i stands for; every byte value
// occurs once.
extern const unsigned char gTextTable[256];

extern const char gRecallBanner1[];
extern const char gRecallBanner2[];
extern const char gAnnouncement1[];
extern const char gAnnouncement2[];

// The build date ("Mmm dd yyyy") and time ("hh:mm:ss") that the build fixed.
extern const char gBuildDate[];
extern const char gBuildTime[];

// Writes the plain text of a stored text and a terminating zero into destination, which
// has room for the stored length plus one.
void decodeText(char* destination, const char* source);
// Writes table[source[i]] for the first length bytes, each read as unsigned, then a zero.
void translateText(const unsigned char* table, const char* source, std::int32_t length,
                   char* destination);

// Prints the two lines of the recall banner through acutPrintf.
void printRecallBanner();

typedef int (*TextPrinter)(const char* text);
// Hands the four finished lines of the announcement to the printer, in order.
void announceStartup(TextPrinter printer);

// The two printing operations over any table and stored lines; the banners are these with
// gTextTable and their own texts. Each stored line decodes to at most 254 bytes.
void printStoredBanner(const unsigned char* table, const char* stored1, const char* stored2);
void announceStoredLines(TextPrinter printer, const unsigned char* table, const char* stored1,
                         const char* stored2);
