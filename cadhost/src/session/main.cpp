// cadhost: the stand-in CAD host, which loads application modules and runs a command-line
// session on them, typed at a terminal or read from a script.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "hostSystem.h"
#include "inputFile.h"
#include "lineSource.h"
#include "options.h"
#include "session.h"
#include "textConverter.h"

namespace {

constexpr int kUsageError = 2;
// What ends the input at the terminal.
#if defined(_WIN32)
constexpr char kEndOfInputKeys[] = "Ctrl-Z then Enter";
#else
constexpr char kEndOfInputKeys[] = "Ctrl-D";
#endif
constexpr std::size_t kListedFailures = 10;

// The terminal's encoding: the one asked for, else the system's default for it.
std::string terminalEncoding(const std::string& asked) {
    return asked.empty() ? cadhost::defaultTerminalEncoding() : asked;
}

int usageError(const std::string& why) {
    std::fprintf(stderr, "cadhost: %s\nTry 'cadhost --help' for more information.\n", why.c_str());
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    cadhost::failWritesPastFileSizeLimit();
    // A closed standard output would be taken by the next file opened, and the session
    // would write into it.
    if (cadhost::standardOutputClosed()) {
        std::fputs("cadhost: the output could not be written: standard output is closed\n", stderr);
        return 1;
    }
    std::setlocale(LC_CTYPE, "");
    cadhost::useBinaryStreams();
    cadhost::Options options;
    std::string why;
    std::vector<std::string> arguments = cadhost::programArguments(argc, argv);
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments) {
        argumentPointers.push_back(argument.data());
    }
    argumentPointers.push_back(nullptr);
    if (!cadhost::parseOptions(static_cast<int>(arguments.size()), argumentPointers.data(), options,
                               why)) {
        return usageError(why);
    }
    if (options.help) {
        std::fputs(cadhost::helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("cadhost 1.0");
        return 0;
    }

    std::unique_ptr<cadhost::TextConverter> toTerminal;
    std::unique_ptr<cadhost::TextConverter> fromTerminal;
    std::string terminal = terminalEncoding(options.encoding);
    if (!options.raw) {
        std::string hostEncoding = cadhost::codePageEncoding(options.codePage);
        toTerminal = std::make_unique<cadhost::TextConverter>(hostEncoding, terminal);
        fromTerminal = std::make_unique<cadhost::TextConverter>(terminal, hostEncoding);
        if (!toTerminal->valid() || !fromTerminal->valid()) {
            return usageError("cannot convert between code page " +
                              std::to_string(options.codePage) + " (" + hostEncoding + ") and " +
                              terminal);
        }
    }

    std::unique_ptr<cadhost::LineSource> source;
    if (options.script == "-" || (options.script.empty() && !cadhost::inputIsTerminal())) {
        source = std::make_unique<cadhost::ScriptSource>(stdin, "standard input");
    } else if (!options.script.empty()) {
        std::string cannotOpen;
        std::FILE* script = cadhost::openInputFile(options.script, cannotOpen);
        if (script == nullptr) {
            return usageError(cannotOpen);
        }
        source = std::make_unique<cadhost::ScriptSource>(script, options.script);
    }

    // At a Windows console the console's code pages are the terminal's encoding for as
    // long as the session runs; with --raw the host's own code page, whose bytes it shows.
    std::string shown = options.raw ? cadhost::codePageEncoding(options.codePage) : terminal;
    cadhost::TerminalEncodingScope terminalEncodingScope(shown);
    cadhost::Console console(stdout, std::move(toTerminal));
    std::unique_ptr<cadhost::Session> session;
    if (!source) {
        source = cadhost::terminalSource(
            [&session, &console](cadhost::NameKind kind, const std::string& command) {
                // The host names things in its code page; Tab matches them against what is
                // typed, and writes them, in the terminal's encoding. Commands are named in
                // ASCII, which both encodings write alike.
                std::optional<std::vector<std::string>> names = session->names(kind, command);
                if (names) {
                    for (std::string& name : *names) {
                        name = console.forTerminal(name);
                    }
                }
                return names;
            },
            shown, options.historyFile ? cadhost::defaultHistoryFile() : std::string());
        cadhost::useTerminalWindowAsMainWindow();
        console.message(std::string("cadhost: HELP lists the commands; QUIT or ") +
                        kEndOfInputKeys +
                        " ends the session. A LISP expression left open goes on at the (_> "
                        "prompt until its parentheses close; Ctrl-C leaves it.\n");
    }
    session = std::make_unique<cadhost::Session>(
        console, *source, std::move(fromTerminal), options.codePage,
        qam::picker::TerminalHeight{options.pickerRows, options.pickerPercent});
    if (options.traceMessages) {
        session->traceMessages();
    }
    session->start(options.modules, options.startupLisp);
    session->run();
    session->end();
    console.flush();

    std::vector<std::string> failures = session->failures();
    bool typed = source->typed();
    session.reset();
    if (int error = console.writeError(); error != 0) {
        std::fprintf(stderr, "cadhost: the output could not be written: %s\n",
                     std::strerror(error));
        return 1;
    }
    // At a terminal a line that fails is shown there and corrected; only a script's
    // failures say that the session did not run as written.
    if (failures.empty() || typed) {
        return 0;
    }
    std::string places;
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i) {
        places += (i == 0 ? "" : ", ") + failures[i];
    }
    if (failures.size() > kListedFailures) {
        places += ", ...";
    }
    // Start-up failures are named by their option, lines by where they stand.
    std::fprintf(stderr, "cadhost: %zu %s: %s\n", failures.size(),
                 failures.size() == 1 ? "failure" : "failures", places.c_str());
    return 1;
}
