#include "numberedList.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "pickerList.h"
#include "terminalText.h"

namespace qam::picker {
namespace {

// How many texts the numbered list shows at a time; a text typed narrows it.
constexpr std::size_t kListedAtOnce = 20;

int columnsOf(std::FILE* out) {
    winsize size{};
    if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

// The texts of the rows, numbered as in the whole list, each cut to a line of the terminal.
void listNumbered(std::FILE* out, const std::vector<std::string>& texts,
                  const std::vector<std::size_t>& shown, const TerminalEncoding& encoding) {
    const int numberColumns = 6;
    int width = std::max(columnsOf(out) - numberColumns - 1, 1);
    if (texts.empty()) {
        std::fputs("  (history is empty)\n", out);
    } else if (shown.empty()) {
        std::fputs("  (no match)\n", out);
    }
    for (std::size_t row = 0; row < shown.size() && row < kListedAtOnce; ++row) {
        const std::string& text = texts[shown[row]];
        std::wstring line = shownOnTerminal(text, encoding);
        std::fprintf(out, "%4zu  %s\n", shown[row] + 1,
                     encode(fitToWidth(line, width, L'~')).c_str());
    }
    if (shown.size() > kListedAtOnce) {
        std::fprintf(out, "      ... and %zu more; type a text to narrow the list\n",
                     shown.size() - kListedAtOnce);
    }
}

bool isNumber(const std::string& line) {
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<std::size_t> numberIn(const std::string& line, std::size_t count) {
    if (!isNumber(line) || line.size() > 9) {
        return std::nullopt;
    }
    std::size_t number = std::strtoul(line.c_str(), nullptr, 10);
    if (number == 0 || number > count) {
        return std::nullopt;
    }
    return number - 1;
}

volatile std::sig_atomic_t gContinued = 0;

void onContinue(int) {
    gContinued = 1;
}

// While the numbered list waits for a line, a stop and fg end the wait, so that the prompt
// shows again; the handler that was there before comes back afterwards.
class ContinueScope {
  public:
    ContinueScope() {
        gContinued = 0;
        struct sigaction action = {};
        action.sa_handler = onContinue;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: the read must end
        sigaction(SIGCONT, &action, &mSaved);
    }
    ~ContinueScope() { sigaction(SIGCONT, &mSaved, nullptr); }
    ContinueScope(const ContinueScope&) = delete;
    ContinueScope& operator=(const ContinueScope&) = delete;

  private:
    struct sigaction mSaved = {};
};

// Reads a line of the numbered list after its prompt, the prompt shown again after a stop;
// false at the end of the input or when another signal, such as Ctrl-C's, ended the read.
bool readListAnswer(std::FILE* in, std::FILE* out, std::string& typed) {
    ContinueScope continued;
    char buffer[4096];
    for (;;) {
        std::fputs("Number or text to choose, text to narrow, Enter alone to cancel: ", out);
        std::fflush(out);
        errno = 0;
        if (std::fgets(buffer, sizeof buffer, in) != nullptr) {
            typed.assign(buffer, std::strcspn(buffer, "\r\n"));
            // Blanks around a number or a text are no part of it.
            std::size_t first = typed.find_first_not_of(' ');
            typed = first == std::string::npos
                        ? std::string()
                        : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
            return true;
        }
        if (errno == EINTR && gContinued != 0) {
            gContinued = 0;
            std::clearerr(in);
            std::fputs("\n", out);
            continue;
        }
        return false;
    }
}

// Why the text cannot be chosen, or nothing when it can.
std::optional<std::string> whyNotChosen(const std::string& text) {
    if (choosable(text)) {
        return std::nullopt;
    }
    return "that text is " + std::to_string(text.size()) + " bytes long; at most " +
           std::to_string(choice_capacity) + " can be chosen";
}

}  // namespace

Answer pickFromNumberedList(std::FILE* in, std::FILE* out, std::vector<std::string> ownTexts,
                            const std::string& filter, const TerminalEncoding& encoding,
                            const std::string& why) {
    std::fprintf(out, "The picker shows a numbered list, since %s.\n", why.c_str());
    PickerList list(std::move(ownTexts), encoding.codePage);
    list.setFilter(filter);
    const std::vector<std::string>& texts = list.texts();
    listNumbered(out, texts, list.shown(), encoding);
    for (;;) {
        std::string typed;
        if (!readListAnswer(in, out, typed)) {
            std::fputs("\n", out);
            return Answer{};
        }
        if (typed.empty()) {
            return Answer{};
        }
        std::optional<std::size_t> chosen = numberIn(typed, texts.size());
        if (!chosen && isNumber(typed)) {
            if (texts.empty()) {
                std::fprintf(out, "No text is numbered %s: the history is empty.\n", typed.c_str());
            } else {
                std::fprintf(out, "No text is numbered %s; the texts are numbered 1 to %zu.\n",
                             typed.c_str(), texts.size());
            }
            continue;
        }
        if (!chosen) {
            std::optional<std::string> text =
                encoding.fromTerminal ? encoding.fromTerminal(typed) : std::optional(typed);
            for (std::size_t index = 0; text && index < texts.size() && !chosen; ++index) {
                if (texts[index] == *text) {
                    chosen = index;
                }
            }
            if (!chosen) {
                list.setFilter(text.value_or(std::string("\0", 1)));
                listNumbered(out, texts, list.shown(), encoding);
                continue;
            }
        }
        if (std::optional<std::string> refused = whyNotChosen(texts[*chosen])) {
            std::fprintf(out, "Text %zu cannot be chosen: %s.\n", *chosen + 1, refused->c_str());
            continue;
        }
        return Answer{texts[*chosen], {}};
    }
}

}  // namespace qam::picker
