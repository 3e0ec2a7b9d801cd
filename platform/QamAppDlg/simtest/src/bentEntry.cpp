// The stand-in for the picker library's entry, for the tests of callers that a picker may
// answer against its contract: it lets the shipped entry answer the call (the record of calls,
// the front end, the removals), then hands the caller what pickersim scripted in its place.
// On ELF it is part of pickersim, which the test programs load before QamAppDlg, and finds the
// shipped entry after itself; on Windows it is the entry of a test-only QamAppDlg.dll, built
// from the library's own sources, and finds pickersim by name.
#include "QamAppDlg.h"

#if defined(_WIN32)
#include "pickerCall.h"
#else
#include <dlfcn.h>

#include "pickersim.h"
#endif

namespace {

using Entry = int (*)(HWND parent, CStringList* list, char* choice);
using Bend = int (*)(const CStringList* list, int shipped, char* choice);

#if defined(_WIN32)
int shippedAnswer(HWND parent, CStringList* list, char* choice) {
    return qam::picker::answer_call(parent, list, choice);
}

Bend bendOfPickersim() {
    HMODULE pickersim = GetModuleHandleA("pickersim.dll");
    return pickersim == nullptr ? nullptr
                                : reinterpret_cast<Bend>(reinterpret_cast<void (*)()>(
                                      GetProcAddress(pickersim, "simtest_picker_bend")));
}
#else
int shippedAnswer(HWND parent, CStringList* list, char* choice) {
    static const Entry shipped = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "QamDlgAppTorvel"));
    return shipped(parent, list, choice);
}

Bend bendOfPickersim() {
    return &simtest_picker_bend;
}
#endif

}  // namespace

#if defined(_WIN32)
// What pickersim looks for to know that the entry its callers reach bends.
extern "C" __declspec(dllexport) void simtest_picker_entry_bends() {}
#endif

extern "C" int QamDlgAppTorvel(HWND parent, CStringList* list, char* choice) {
    int shipped = shippedAnswer(parent, list, choice);
    Bend bend = bendOfPickersim();
    return bend != nullptr ? bend(list, shipped, choice) : shipped;
}
