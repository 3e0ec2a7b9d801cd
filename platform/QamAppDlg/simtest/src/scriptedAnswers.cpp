#include <afxwin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "QamAppDlg.h"
#include "pickersim.h"

namespace simtest::picker {
namespace {

struct Scripted {
    enum Kind { kIndex, kText, kCancel, kBent, kThrow };
    Kind kind = kCancel;
    int index = 0;
    std::string text;
    int result = 0;                      // for kBent
    std::optional<std::string> written;  // for kBent: what it leaves in the choice buffer
};

// A bent answer that the front end has taken from the script, for the entry's stand-in.
struct Bent {
    int result = 0;
    std::optional<std::string> written;
};

struct PickerState {
    FrontEnd frontEnd;  // none: the script's
    std::deque<Scripted> script;
    bool recording = false;
    std::vector<Call> calls;
    std::optional<Bent> bent;  // taken by the front end, not yet handed over by the stand-in
    bool answered = false;     // the front end answered since the stand-in last asked
};

PickerState& state() {
    static PickerState instance;
    return instance;
}

Answer chosen(const std::string& text) {
    return Answer{text, {}};
}

Answer answerFromScript(const std::vector<std::string>& items) {
    auto& script = state().script;
    if (script.empty()) {
        return Answer{};
    }
    Scripted next = script.front();
    script.pop_front();
    switch (next.kind) {
        case Scripted::kIndex:
            if (next.index >= 0 && static_cast<std::size_t>(next.index) < items.size()) {
                return chosen(items[static_cast<std::size_t>(next.index)]);
            }
            return Answer{};
        case Scripted::kText:
            for (const std::string& item : items) {
                if (item == next.text) {
                    return chosen(item);
                }
            }
            return Answer{};
        case Scripted::kCancel:
            return Answer{};
        case Scripted::kBent:
            state().bent = Bent{next.result, next.written};
            return Answer{};
        case Scripted::kThrow:
            throw std::runtime_error(next.text);
    }
    return Answer{};
}

// What sits in QamAppDlg's slot while this library is in use: the record, then the front
// end a test chose or the script.
Answer answer(const Request& request) {
    PickerState& current = state();
    if (current.recording) {
        current.calls.push_back(
            Call{request.parent, nullptr, request.texts.copy(), AfxGetResourceHandle()});
    }
    current.answered = true;
    FrontEnd frontEnd = current.frontEnd;
    return frontEnd ? frontEnd(request) : answerFromScript(request.texts.copy());
}

// Plugged in again at every call, since a host program's code in the same process may
// have set another front end in the meantime.
void plugIn() {
    qam::picker::use_front_end(&answer);
}

void push(Scripted entry) {
    plugIn();
    state().script.push_back(std::move(entry));
}

Scripted scripted(Scripted::Kind kind, int index, std::string text) {
    Scripted entry;
    entry.kind = kind;
    entry.index = index;
    entry.text = std::move(text);
    return entry;
}

// Whether the entry that callers reach is the stand-in, which alone gives a bent answer.
bool entryBends() {
#if defined(_WIN32)
    HMODULE library = GetModuleHandleA("QamAppDlg.dll");
    return library != nullptr && GetProcAddress(library, "simtest_picker_entry_bends") != nullptr;
#else
    return dlsym(RTLD_DEFAULT, "QamDlgAppTorvel") == reinterpret_cast<void*>(&QamDlgAppTorvel);
#endif
}

void pushBent(int result, std::optional<std::string> written) {
    if (!entryBends()) {
        std::fprintf(stderr,
                     "pickersim: a bent answer needs the stand-in for QamDlgAppTorvel, and the "
                     "shipped entry answers this process\n");
        std::abort();
    }
    Scripted entry;
    entry.kind = Scripted::kBent;
    entry.result = result;
    entry.written = std::move(written);
    push(std::move(entry));
}

}  // namespace

void set_front_end(FrontEnd frontEnd) {
    plugIn();
    state().frontEnd = std::move(frontEnd);
}

void script_choose_index(int index) {
    push(scripted(Scripted::kIndex, index, std::string()));
}
void script_choose_text(const std::string& text) {
    push(scripted(Scripted::kText, 0, text));
}
void script_cancel() {
    push(scripted(Scripted::kCancel, 0, std::string()));
}
void script_answer(int result, const std::string& text) {
    pushBent(result, text);
}
void script_answer_without_text(int result) {
    pushBent(result, std::nullopt);
}
void script_throw(const std::string& what) {
    push(scripted(Scripted::kThrow, 0, what));
}

void record_calls(bool on) {
    plugIn();
    state().recording = on;
}

const std::vector<Call>& calls() {
    return state().calls;
}

void reset() {
    plugIn();
    state().frontEnd = nullptr;
    state().script.clear();
    state().recording = false;
    state().calls.clear();
    state().bent.reset();
    state().answered = false;
}

}  // namespace simtest::picker

extern "C" int simtest_picker_bend(const CStringList* list, int shipped, char* choice) {
    simtest::picker::PickerState& current = simtest::picker::state();
    if (current.answered && current.recording && !current.calls.empty()) {
        current.calls.back().list = list;
    }
    current.answered = false;
    if (!current.bent) {
        return shipped;
    }
    simtest::picker::Bent bent = std::move(*current.bent);
    current.bent.reset();
    if (bent.written && choice != nullptr) {
        std::size_t length = std::min(bent.written->size(), simtest::picker::choice_capacity);
        std::memcpy(choice, bent.written->data(), length);
        choice[length] = 0;
    }
    return bent.result;
}
