#include "qamPicker.h"

namespace qam::picker {

// Without a terminal library there is no one to ask: every pick is cancelled.
FrontEnd terminal_front_end(TerminalEncoding, TerminalHeight) {
    return [](const Request&) { return Answer{}; };
}

}  // namespace qam::picker
