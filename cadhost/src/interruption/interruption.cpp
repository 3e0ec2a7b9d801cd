#include "interruption.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#endif

#include <atomic>

namespace cadhost {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> gRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<unsigned> gRequests{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);
std::atomic<void (*)()> gWaker{nullptr};

#if defined(_WIN32)
// Runs on a thread of its own that the console starts for the event.
BOOL WINAPI onControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        requestInterruption();
        return TRUE;
    }
    return FALSE;
}
#else
void onInterrupt(int) {
    requestInterruption();
}
#endif

}  // namespace

void catchInterruptions(bool readsGoOn) {
#if defined(_WIN32)
    (void)readsGoOn;  // the handler runs on a thread of its own, and a read goes on anyway
    // Once: each handler registered is called for every event.
    static bool caught = false;
    if (!caught) {
        SetConsoleCtrlHandler(onControl, TRUE);
        caught = true;
    }
#else
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Without restart a wait for input ends at Ctrl-C.
    action.sa_flags = readsGoOn ? SA_RESTART : 0;
    sigaction(SIGINT, &action, nullptr);
#endif
}

void requestInterruption() {
    gRequested.store(true);
    gRequests.fetch_add(1);
    if (void (*wake)() = gWaker.load(); wake != nullptr) {
        wake();
    }
}

void (*setInterruptionWaker(void (*wake)()))() {
    return gWaker.exchange(wake);
}

bool interruptionRequested() {
    return gRequested.load();
}

void clearInterruption() {
    gRequested.store(false);
}

unsigned interruptionCount() {
    return gRequests.load();
}

}  // namespace cadhost
