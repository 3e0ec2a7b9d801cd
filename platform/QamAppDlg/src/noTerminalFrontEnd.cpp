#include "pickersim.h"

namespace sim::picker {

// Without a terminal library there is no one to ask: every pick is cancelled.
FrontEnd terminal_front_end(TerminalEncoding) {
    return [](HWND, const std::vector<std::string>&) { return Answer{}; };
}

}  // namespace sim::picker
