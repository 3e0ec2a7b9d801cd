#include "options.h"

#include <getopt.h>

#include <cstdlib>

#include "modulePath.h"

namespace cadhost {

bool parseOptions(int argc, char** argv, Options& options, std::string& why) {
    enum { kNoModule = 256, kRaw, kVersion, kTraceMessages };
    static const option longOptions[] = {
        {"module", required_argument, nullptr, 'm'},
        {"no-module", no_argument, nullptr, kNoModule},
        {"load-lisp", required_argument, nullptr, 'l'},
        {"code-page", required_argument, nullptr, 'c'},
        {"encoding", required_argument, nullptr, 'e'},
        {"raw", no_argument, nullptr, kRaw},
        {"trace-messages", no_argument, nullptr, kTraceMessages},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    bool noModule = false;
    opterr = 0;
    optind = 1;
    int option;
    while ((option = getopt_long(argc, argv, ":m:l:c:e:h", longOptions, nullptr)) != -1) {
        switch (option) {
            case 'm':
                options.modules.push_back(optarg);
                break;
            case kNoModule:
                noModule = true;
                break;
            case 'l':
                options.startupLisp.push_back(optarg);
                break;
            case 'c': {
                char* end = nullptr;
                long codePage = std::strtol(optarg, &end, 10);
                if (*optarg == 0 || *end != 0 || codePage <= 0 || codePage > 65535) {
                    why = std::string(
                              "the code page must be a number from 1 to 65535, such as "
                              "949, not ") +
                          optarg;
                    return false;
                }
                options.codePage = static_cast<int>(codePage);
                break;
            }
            case 'e':
                options.encoding = optarg;
                break;
            case kRaw:
                options.raw = true;
                break;
            case kTraceMessages:
                options.traceMessages = true;
                break;
            case 'h':
                options.help = true;
                break;
            case kVersion:
                options.version = true;
                break;
            case ':':
                why = std::string("option ") + argv[optind - 1] + " needs a value";
                return false;
            default: {
                // A long option that takes no value, given one (--help=x), comes here too.
                std::string given = argv[optind - 1];
                std::size_t equals = given.find('=');
                if (given.compare(0, 2, "--") == 0 && equals != std::string::npos) {
                    std::string name = given.substr(2, equals - 2);
                    for (const struct option* known = longOptions; known->name != nullptr;
                         ++known) {
                        if (name == known->name && known->has_arg == no_argument) {
                            why = "option --" + name + " takes no value";
                            return false;
                        }
                    }
                }
                why = "unknown option " + given;
                return false;
            }
        }
    }
    if (optind < argc) {
        options.script = argv[optind++];
    }
    if (optind < argc) {
        why = std::string("one script at most; what is ") + argv[optind] + "?";
        return false;
    }
    if (noModule && !options.modules.empty()) {
        why = "--no-module and --module exclude each other";
        return false;
    }
    if (!noModule && options.modules.empty()) {
        options.modules.push_back(defaultModulePath());
    }
    return true;
}

std::string helpText() {
    return R"(Usage: cadhost [OPTION]... [SCRIPT]
Runs a command-line session of the stand-in CAD host, with application modules loaded
through the host's dynamic linker.

Without SCRIPT, cadhost reads the terminal, with line editing and an input history (GNU
Readline; Tab completes command and function names, Ctrl-C cancels a line, Ctrl-D or QUIT
ends the session), or standard input when that is no terminal. SCRIPT is a file of input
lines, or - for standard input. Lines that are not typed are echoed after their prompt.

Options:
  -m, --module PATH      load the application module PATH at start-up; may be repeated.
                         Without it: TORVEL.ARX beside cadhost or in the
                         installation's ../lib/torvel
      --no-module        load no module at start-up
  -l, --load-lisp FILE   evaluate the LISP file FILE in every drawing, after the modules
                         have started (as a drawing's start-up file is)
  -c, --code-page N      the host's code page, in which the modules print and in which
                         the session keeps its texts (default 949)
  -e, --encoding NAME    the terminal's character encoding, for iconv (default: the
                         locale's, or UTF-8 when the locale is plain ASCII); input lines
                         and files are read in it and converted to the code page
      --raw              convert nothing: write the host's bytes as they are and read
                         input as bytes of the code page
      --trace-messages   show each message that the host sends a module, with the
                         module's answer, and each editor notification, as they happen
  -h, --help             show this help and end
      --version          show the version and end

Input lines:
  (...)        a LISP expression: the editor's reactors hear lispWillStart with its first
               line, then it is evaluated and its value shown as a LISP prompt shows it
               ("strings" quoted, nil as nil). An expression may go on over more lines.
  NAME         a command, in any case: a command of the host (below), a command that a
               module added to the command stack, or a LISP command C:NAME, which starts
               as the LISP expression (C:NAME). The reactors hear commandWillStart with
               the name before a command runs; an unknown name starts nothing.
  ; ...        a comment; empty lines are skipped too.

Commands of the host: NEW and OPEN NAME (open another drawing and make it current: the
applications hear kLoadDwgMsg in it, and it has LISP of its own, which starts with the
start-up file), DRAWINGS (list the open drawings), SWITCH NAME (make another current),
CLOSE (close the current drawing; with none open only LISP-free host commands run, until
NEW or OPEN), SAVE and QSAVE (kSaveMsg), CONFIG (kCfgMsg), QUIT and EXIT (kPreQuitMsg, then
kQuitMsg), END (kEndMsg), HELP (list the commands and functions), REGEN, REDRAW, LINE,
CIRCLE, ERASE, MOVE, ZOOM (drawing commands that end at once here). OPEN and SWITCH ask for
the name when the line gives none; ^C on a line of a script there cancels the command,
as Ctrl-C does at the terminal.

LISP: integers, "strings" (with \n \t \r \e \" \\ and \nnn), symbols, 'x and (quote x),
(defun NAME (ARGS / LOCALS) BODY...) with C:NAME commands, (setq NAME VALUE ...), (progn
...), (princ [X]), (strcat S ...), (command TEXT ...) which runs each text as a command
line, (arxload "PATH" [ONFAILURE]), (arxunload "NAME" [ONFAILURE]), (arx), and every
function that a loaded application defines, called through kInvkSubrMsg. A module path
without a folder is looked for in the current directory, then beside cadhost, in any
case and with .ARX added when it has no extension.

Picker answers: when an application opens the picker while cadhost reads a script, the
next line of the script answers it (comments and empty lines are skipped); the transcript
shows the first ten texts of the list first.
  #pick N      choose the Nth text of the list, counted from 1 (the most recent)
  #pick "TEXT" choose the text that equals TEXT, a LISP string
  #cancel      choose nothing
A line that is no picker answer cancels the picker and is an error; it is then read
as the next input line. On a terminal the picker is a list to choose from: type to
filter, arrows and page keys to move, Enter to choose, Esc to cancel.

Errors (LISP syntax, an unknown function or command, a wrong argument, a module that
cannot be loaded or has no acrxEntryPoint, a wrong picker answer) are shown and the
session goes on. At the end every drawing closes (kUnloadDwgMsg) and every application is
unloaded (kUnloadAppMsg).

Exit status: 0 when every line ran, 1 when any line failed (standard error then lists
where), 2 when the command line is wrong.
)";
}

}  // namespace cadhost
