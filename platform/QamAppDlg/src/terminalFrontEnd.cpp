#include "pickersim.h"

namespace sim::picker {

// Placeholder until the terminal front end lands: it cancels every pick.
FrontEnd terminal_front_end() {
    return [](HWND, const std::vector<std::string>&) { return Answer{}; };
}

}  // namespace sim::picker
