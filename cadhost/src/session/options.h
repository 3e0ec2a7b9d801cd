// cadhost's command line.
#pragma once

#include <string>
#include <vector>

namespace cadhost {

struct Options {
    std::vector<std::string> modules;      // loaded at start-up, in this order
    std::vector<std::string> startupLisp;  // evaluated in every drawing, in this order
    int codePage = 949;
    std::string encoding;  // the terminal's; empty for the locale's
    bool raw = false;
    bool traceMessages = false;  // show the messages and notifications sent to modules
    bool historyFile = true;     // keep the terminal's input history from session to session
    // The terminal picker's height: so many rows, or else so many percent of the terminal's
    // rows, below the prompt (100% is the whole screen).
    int pickerRows = 0;
    int pickerPercent = 40;
    std::string script;  // empty for the terminal or standard input; "-" for standard input
    bool help = false;
    bool version = false;
};

// Reads the arguments; false with the reason in why when they are wrong.
bool parseOptions(int argc, char** argv, Options& options, std::string& why);

// What --help prints.
std::string helpText();

}  // namespace cadhost
