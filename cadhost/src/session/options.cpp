/*
 * Turns the command line and the CADHOST_PICKER_HEIGHT variable into an Options, and builds the
 * text that --help prints. parseOptions takes the environment's height first, then lets
 * getopt_long walk the arguments, and last settles what depends on the whole line: the script,
 * --no-module against --module, and the default module. It prints nothing: the first error returns
 * false with the reason in why, and the Options may by then be partly filled. helpText joins fixed
 * pieces, some of them chosen by system at compile time, with a paragraph on the host's commands
 * that is wrapped when the help is built.
 */
#include "options.h"

#include <getopt.h>

#include <cstdlib>

#include "hostCommandTable.h"
#include "modulePath.h"

namespace cadhost {
namespace {

// Reads a picker height, N rows or N%; false when it is neither.
bool readPickerHeight(const char* text, Options& options, std::string& why) {
    // strtol leaves end at the first character it did not take: the % in "40%", the closing null
    // in "12". That one character tells the two forms apart.
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    bool percent = *end == '%';
    // strtol would also take leading blanks and a sign, so the first character itself must be a
    // digit. After the number may come nothing, or a % and nothing more: "12" and "40%" pass,
    // "+5", "12x" and "40%x" do not. A number too large for a long comes back as LONG_MAX and
    // fails the upper limit, 100 for a percent and 9999 for rows.
    if (*text < '0' || *text > '9' || end == text || (percent ? end[1] != 0 : *end != 0) ||
        value < 1 || value > (percent ? 100 : 9999)) {
        why = std::string(
                  "the picker's height must be a number of rows, or a percent of the "
                  "terminal's up to 100%, such as 40%, not ") +
              text;
        return false;
    }
    // One of the two fields is always left at 0: "12" gives 12 rows and 0 percent, "40%" gives 0
    // rows and 40 percent. Clearing the other field lets --picker-height replace an environment's
    // height of the other form, and lets a number of rows displace the default percent.
    options.pickerRows = percent ? 0 : static_cast<int>(value);
    options.pickerPercent = percent ? static_cast<int>(value) : 0;
    return true;
}

}  // namespace

// Modules and LISP files are appended, so their order on the command line is kept; for an option
// with a single value the last one given wins. --help and --version only set a flag and the scan
// goes on, so a wrong argument after them still makes the call fail.
bool parseOptions(int argc, char** argv, Options& options, std::string& why) {
    // Long options without a letter get values from 256 up, above those of the option letters and
    // of the '?' and ':' that getopt_long returns, so no two cases of the switch can collide.
    enum { kNoModule = 256, kRaw, kVersion, kTraceMessages, kNoHistoryFile, kPickerHeight };
    // An entry whose value is a letter shares the switch case of its short form, so a new letter
    // has to be added here, in the short option string and in the switch. The entry of nulls ends
    // the table for getopt_long and for the two loops below that search it by name or value.
    static const option longOptions[] = {
        {"module", required_argument, nullptr, 'm'},
        {"no-module", no_argument, nullptr, kNoModule},
        {"load-lisp", required_argument, nullptr, 'l'},
        {"code-page", required_argument, nullptr, 'c'},
        {"encoding", required_argument, nullptr, 'e'},
        {"raw", no_argument, nullptr, kRaw},
        {"trace-messages", no_argument, nullptr, kTraceMessages},
        {"no-history-file", no_argument, nullptr, kNoHistoryFile},
        {"picker-height", required_argument, nullptr, kPickerHeight},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    bool noModule = false;
    // The environment's height, which the option overrides.
    if (const char* height = std::getenv("CADHOST_PICKER_HEIGHT");
        height != nullptr && *height != 0 && !readPickerHeight(height, options, why)) {
        // readPickerHeight's reason does not say where the height came from, so the variable is
        // named in front of it. The check runs before the arguments are scanned: a wrong value in
        // the environment fails the call even when --picker-height is given too.
        why = "CADHOST_PICKER_HEIGHT: " + why;
        return false;
    }
    // Keeps getopt_long from writing its own messages to standard error; the reasons built below
    // go back through why instead, and the caller prints them.
    opterr = 0;
    // optind is a global of getopt's that moves on as arguments are taken; 1 is the first argument
    // after the program's name.
    optind = 1;
    int option;
    // The colon at the start of the letters makes getopt_long return ':' for a missing value and
    // '?' for an unknown option; without it both would be '?', and the default case could not tell
    // them apart.
    while ((option = getopt_long(argc, argv, ":m:l:c:e:h", longOptions, nullptr)) != -1) {
        // An empty value (--module=) names nothing, and would be taken for a file.
        if (optarg != nullptr && *optarg == 0) {
            // The search goes by value, so a short option is reported by its long name: -e with an
            // empty value gives "option --encoding needs a value".
            for (const struct option* known = longOptions; known->name != nullptr; ++known) {
                if (known->val == option) {
                    why = std::string("option --") + known->name + " needs a value";
                }
            }
            return false;
        }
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
                // *end is null only when the whole value was taken, so "949x" is refused. An
                // overflowing number arrives as LONG_MAX or LONG_MIN and fails the range check,
                // which also makes the cast to int below lossless.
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
            case kNoHistoryFile:
                options.historyFile = false;
                break;
            case kPickerHeight:
                if (!readPickerHeight(optarg, options, why)) {
                    return false;
                }
                break;
            case 'h':
                options.help = true;
                break;
            case kVersion:
                options.version = true;
                break;
            default: {
                // A long option that takes no value, given one (--help=x), comes here, as
                // one GNU's getopt takes for unknown and MinGW's for one missing its value.
                std::string given = argv[optind - 1];
                // For --help=x the equals sign stands at 6, and the 4 characters from 2 on give
                // the name "help". Only arguments that start with -- and hold an equals sign are
                // taken apart like this.
                std::size_t equals = given.find('=');
                if (given.compare(0, 2, "--") == 0 && equals != std::string::npos) {
                    std::string name = given.substr(2, equals - 2);
                    for (const struct option* known = longOptions; known->name != nullptr;
                         ++known) {
                        // The name must be that of an option that takes no value. When none
                        // matches, the loop runs out and the general reasons below apply.
                        if (name == known->name && known->has_arg == no_argument) {
                            why = "option --" + name + " takes no value";
                            return false;
                        }
                    }
                }
                why = option == ':' ? "option " + given + " needs a value"
                                    : "unknown option " + given;
                return false;
            }
        }
    }
    // The scan leaves optind at the first argument that is no option. The first such argument is
    // the script, "-" included, and optind moves past it so that the next check sees whether
    // anything is left.
    if (optind < argc) {
        options.script = argv[optind++];
    }
    // With "a.txt b.txt" the script is a.txt, and the reason asks what b.txt is.
    if (optind < argc) {
        why = std::string("one script at most; what is ") + argv[optind] + "?";
        return false;
    }
    // Checked after the scan rather than in the switch, so that the two options exclude each other
    // in whichever order they stand.
    if (noModule && !options.modules.empty()) {
        why = "--no-module and --module exclude each other";
        return false;
    }
    // The default module is added only when the command line named none: one --module replaces it
    // rather than adding to it. With --no-module the list stays empty.
    if (!noModule && options.modules.empty()) {
        options.modules.push_back(defaultModulePath());
    }
    return true;
}

namespace {

// The width of the paragraphs of the help that are made from tables.
constexpr std::size_t kHelpWidth = 87;
// What follows the host's commands in the help, in the same paragraph.
constexpr char kAskedNameHelp[] =
    "OPEN and SWITCH ask for the name when the line gives none; ^C on a line of a script "
    "there cancels the command, as Ctrl-C does at the terminal.";

// The text broken into lines of at most the width at its blanks, the last without its line
// end (a word longer than the width stands on a line of its own).
std::string wrapped(const std::string& text, std::size_t width) {
    // The result has the same length as the text, since a break only turns a blank into a line
    // end. Offsets into text therefore measure the lines as well. Empty text gives an empty
    // result.
    std::string lines;
    std::size_t lineStart = 0;
    std::size_t word = 0;
    while (word < text.size()) {
        std::size_t blank = text.find(' ', word);
        std::size_t wordEnd = blank == std::string::npos ? text.size() : blank;
        // The width counts up to the end of the word, without the blank after it. With width 5,
        // "aa bb cc" keeps "aa bb" (5 characters) on one line; "cc" would end at 8, so it starts
        // the next. The second test keeps a first word that is too long from breaking before
        // itself, and ensures that a blank has already been appended for back() to replace.
        if (wordEnd - lineStart > width && word > lineStart) {
            lines.back() = '\n';
            lineStart = word;
        }
        lines.append(text, word, wordEnd - word);
        if (blank != std::string::npos) {
            lines += ' ';
        }
        // Steps over the blank. After the last word this lies past the end of the text, which ends
        // the loop.
        word = wordEnd + 1;
    }
    return lines;
}

}  // namespace

// The parts of the help that differ by system: how a user types at cadhost, the terminal's
// encoding, and the picker's front end.
#if defined(_WIN32)
constexpr char kTypingHelp[] =
    R"(Without SCRIPT, cadhost reads the console, with a line editor of its own: Left, Right,
Home, End, Backspace, Delete and Esc (the whole line) edit; Up and Down walk the input
history, the text chosen in the picker among its lines; Tab completes command and function
names, and a call of a function without arguments whole, and a drawing's name after SWITCH
or OPEN; Ctrl-R opens the picker on the module's history with the line as its filter, and
puts the text chosen on the line to edit (Enter runs it, Esc in the picker leaves the line
as it was); Alt-R brings back the newest line of the input history that holds the line
typed, an older one at each Alt-R again; a pasted block runs at Enter, line by line;
Ctrl-C cancels a line, Ctrl-Z then Enter or QUIT ends the session. The input history is
kept from one session to the next in %LOCALAPPDATA%\cadhost\history, or in the file that
CADHOST_HISTFILE names (empty: none). Standard input is read when it is no console.
SCRIPT is a file of input lines, or - for standard input. Lines that are not typed are
echoed after their prompt.
Any file or folder name works, whatever the system's code page; a module's own name must be
one that the host's code page holds. There is no curses picker, no Ctrl-Z job control and
no POSIX signal on Windows: Ctrl-C or Ctrl-Break cancel.
)";
// helpText puts this between the entries for --code-page and --raw and adds no line ends, so the
// text has to begin with the entry's indent and close with a line end. The descriptions start
// after 25 characters, as in the shared entries.
constexpr char kEncodingHelp[] =
    R"(  -e, --encoding NAME    the console's character encoding (UTF-8, CP949, EUC-KR,
                         WINDOWS-1252, ... or a code page's number as CP65001; default
                         UTF-8), to which the console's code pages are set for the session
                         and put back after it; input lines and files are read in it and
                         converted to the code page
)";
// Names the history option alone: parseOptions takes --picker-height on Windows as well, but the
// help describes it only on the other systems.
constexpr char kHistoryHelp[] =
    R"(      --no-history-file  keep the console's input history for this session only
)";
constexpr char kPickerHelp[] =
    R"(The picker: at a console, the dialog of QamAppDlg.dll, owned by the console's window, with
the texts, the most recent first. Type to filter, with fzf's syntax: words in any order,
each matched fuzzily (its characters in order), exactly after a ', at the start after ^,
at the end before $, not at all after !, and a | b for either; without regard to case
unless the filter has a capital. The best matches come first, the most recent among
equals; Ctrl+R switches to the history's order and back. Enter or a double click chooses;
Esc, the close box or Ctrl-C at the console cancels; the arrows and the page keys move;
Delete edits the filter before its end, and at its end takes the selected text out of the
history; Ctrl+_ puts removed texts back.
)";
#else
// Follows the usage paragraph directly. The opening R"( has the first words on its own line
// because a line end after it would become part of the text.
constexpr char kTypingHelp[] =
    R"(Without SCRIPT, cadhost reads the terminal, with line editing and an input history (GNU
Readline; Tab completes command and function names, and a call of a function without
arguments whole, and a drawing's name after SWITCH or OPEN; Ctrl-R opens the picker on
the module's history with the line as its filter, and puts the text chosen on the line to
edit (Enter runs it, Esc in the picker leaves the line as it was), and Alt-R is Readline's
own reverse search of the input history; Ctrl-C cancels a line, Ctrl-D or QUIT ends the
session), or standard input when that is no terminal. The input history is kept from
one session to the next in $XDG_STATE_HOME/cadhost/history (or
~/.local/state/cadhost/history), or in the file that CADHOST_HISTFILE names (empty:
none). SCRIPT is a file of input lines, or - for standard input. Lines that are not typed
are echoed after their prompt.
)";
// Without -e the encoding in Options stays empty, and the default described here is chosen outside
// parseOptions.
constexpr char kEncodingHelp[] =
    R"(  -e, --encoding NAME    the terminal's character encoding, for iconv (default: the
                         locale's, or UTF-8 when the locale is plain ASCII); input lines
                         and files are read in it and converted to the code page
)";
// The 40% repeats the default of Options::pickerPercent, and the order told here, option before
// environment before default, is the one parseOptions keeps; a change to either has to be made in
// this text too.
constexpr char kHistoryHelp[] =
    R"(      --no-history-file  keep the terminal's input history for this session only
      --picker-height HEIGHT
                         draw the picker in HEIGHT rows below the prompt, or in HEIGHT%
                         of the terminal's rows (at least 10), as fzf's --height does,
                         the transcript left above it; 100% is the whole screen (default:
                         CADHOST_PICKER_HEIGHT, else 40%)
)";
constexpr char kPickerHelp[] =
    R"(The picker: on a terminal, a list of the texts, the most recent first. Type to filter,
with fzf's syntax: words in any order, each matched fuzzily (its characters in order),
exactly after a ', at the start after ^, at the end before $, not at all after !, and
a | b for either; without regard to case unless the filter has a capital. The best
matches come first, the most recent among equals; Ctrl-R switches to the history's order
and back. Enter chooses; Esc, Ctrl-C or Ctrl-G cancels; the arrows, Ctrl-N/Ctrl-P,
Ctrl-J/Ctrl-K and the page keys move; Left, Right, Home, End, Ctrl-Left/Ctrl-Right (by
words), Ctrl-W (a word back), Ctrl-U (back to the start) and Ctrl-Y (what was erased last)
edit the filter; Delete, or Ctrl-D, deletes the filter's character under the cursor, and
with none after it takes the selected text out of the history; Ctrl-_ puts removed texts
back; Ctrl-L draws the screen again; Ctrl-Z stops cadhost and fg brings the picker back.
On a terminal without cursor control it is a numbered list that a number or a text
answers.
)";
#endif

std::string helpText() {
    // The leading std::string is what makes + join the pieces, as two bare literals cannot be
    // added. Each raw literal ends at the first closing parenthesis that a double quote follows,
    // so the help must not contain that pair. The wrapped paragraph comes without a line end; the
    // literal after it supplies one, then a blank line.
    return std::string(R"(Usage: cadhost [OPTION]... [SCRIPT]
Runs a command-line session of the stand-in CAD host, with application modules such as
TORVEL.ARX loaded.

)") + kTypingHelp +
           R"(
Options:
  -m, --module PATH      load the application module PATH at start-up; may be repeated.
                         Without it: TORVEL.ARX beside cadhost or in the
                         installation's ../lib/torvel
      --no-module        load no module at start-up
  -l, --load-lisp FILE   evaluate the LISP file FILE in every drawing, as a drawing's
                         start-up file is; may be repeated, the files run in order
  -c, --code-page N      the host's code page, 1 to 65535, in which the modules print and
                         the session keeps its texts (default 949)
)" + kEncodingHelp +
           R"(      --raw              convert nothing: write the host's bytes as they are and read
                         input as bytes of the code page
      --trace-messages   show each message that the host sends a module, with the
                         module's answer, and each notification, as they happen
)" + kHistoryHelp +
           R"(  -h, --help             show this help and end
      --version          show the version and end

Input lines:
  (...)        a LISP expression, whose value is shown ("strings" quoted, nil as nil). One
               left open goes on at the (_> prompt until its parentheses close; Ctrl-C
               leaves it.
  !NAME        the value of the LISP variable NAME (or of !(EXPRESSION)).
  NAME [WORDS] a command, in any case: one of the host (below), one that a module added,
               or a LISP command C:NAME. A space ends the name as Enter does; the words
               after it answer the command's prompts as if typed ahead (ZOOM E starts
               ZOOM; a drawing command takes them all), and the words no prompt takes
               run as the next command line.
  ; ...        a comment; empty lines are skipped too.

)" + wrapped(hostCommandsHelp() + " " + kAskedNameHelp, kHelpWidth) +
           R"(

LISP: integers, "strings" (with \n \t \r \e \" \\ and \nnn), symbols, 'x and (quote x);
(defun NAME (ARGS / LOCALS) BODY...) with C:NAME commands, (setq NAME VALUE ...),
(progn ...), (if TEST THEN [ELSE]), (cond (TEST BODY...) ...), (while TEST BODY...),
(and ...), (or ...), (not X), (null X); (= A B ...), (/= A B ...), (< A B ...),
(> A B ...), (<= A B ...), (>= A B ...) on integers or strings; (+ ...), (- ...),
(* ...), (/ ...) on integers (a real such as 1.5 is refused); (strcat S ...),
(strcase S [LOWER]), (substr S START [LENGTH]), (strlen S ...), (atoi S), (itoa N);
(princ [X]); (getstring [CR] [PROMPT]), a line from the terminal or the script, or a word
typed after the command's name (with CR all of them); (load "FILE" [ONFAILURE]), FILE.lsp
when FILE has no extension; (command TEXT ...), which runs each text as a command line,
the texts after a command answering its prompts (a drawing command's up to an empty
one); (arxload "PATH" [ONFAILURE]), (arxunload "NAME" [ONFAILURE]), (arx); and every
function that a loaded module defines, such as (torvel). A module path without a folder is
looked for in the current directory, then beside cadhost, in any case and with .ARX added
when it has no extension.

)" + kPickerHelp +
           R"(In a script the next line answers the picker (comments and empty lines are skipped),
after the transcript has shown the first ten texts:
  #pick N      choose the Nth text of the list, counted from 1 (the most recent)
  #pick "TEXT" choose the text that equals TEXT, a LISP string
  #cancel      choose nothing
A line that is no picker answer cancels the picker and is an error; it is then read as
the next input line. A text longer than 1023 bytes is never chosen.

Errors (LISP syntax, an unknown function or command, a wrong argument, a module that
cannot be loaded, a wrong picker answer) are shown and the session goes on.

Exit status: 0 when every line of a script ran, and always after a session typed at a
terminal; 1 when a line of a script failed (standard error then lists where) or the
output could not be written; 2 when the command line is wrong.

What the modules are told: a line that starts with ( is announced to the editor's
reactors with lispWillStart and its first line before it is evaluated, a command with
commandWillStart and its name; a function of a module is called through kInvkSubrMsg;
a new drawing sends kLoadDwgMsg, SAVE kSaveMsg, CONFIG kCfgMsg, QUIT kPreQuitMsg and then
kQuitMsg, END kEndMsg; at the end every drawing closes (kUnloadDwgMsg) and every
application is unloaded (kUnloadAppMsg).
)";
}

}  // namespace cadhost
