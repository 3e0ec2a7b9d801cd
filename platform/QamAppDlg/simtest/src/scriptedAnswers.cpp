#include <afxwin.h>

#include <deque>
#include <stdexcept>

#include "pickersim.h"

namespace simtest::picker {
namespace {

struct Scripted {
    enum Kind { kIndex, kText, kCancel, kRaw, kThrow };
    Kind kind = kCancel;
    int index = 0;
    Answer answer;
    std::string text;
};

struct PickerState {
    FrontEnd frontEnd;  // none: the script's
    std::deque<Scripted> script;
    bool recording = false;
    std::vector<Call> calls;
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
        case Scripted::kRaw:
            return next.answer;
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
            Call{request.parent, request.texts, request.texts.copy(), AfxGetResourceHandle()});
    }
    FrontEnd frontEnd = current.frontEnd;
    return frontEnd ? frontEnd(request) : answerFromScript(request.texts.copy());
}

// Plugged in again at every call, since a host program's code in the same process may
// have set another front end in the meantime.
void plugIn() {
    qam::picker::use_front_end(&answer);
}

void push(Scripted::Kind kind, int index, Answer scripted, std::string text) {
    plugIn();
    Scripted entry;
    entry.kind = kind;
    entry.index = index;
    entry.answer = std::move(scripted);
    entry.text = std::move(text);
    state().script.push_back(std::move(entry));
}

}  // namespace

void set_front_end(FrontEnd frontEnd) {
    plugIn();
    state().frontEnd = std::move(frontEnd);
}

void script_choose_index(int index) {
    push(Scripted::kIndex, index, Answer{}, std::string());
}
void script_choose_text(const std::string& text) {
    push(Scripted::kText, 0, Answer{}, text);
}
void script_cancel() {
    push(Scripted::kCancel, 0, Answer{}, std::string());
}
void script_answer(int result, const std::string& text) {
    Answer answer = result == 1 ? chosen(text) : Answer{};
    answer.result = result;
    answer.written = text;
    push(Scripted::kRaw, 0, std::move(answer), std::string());
}
void script_answer_without_text(int result) {
    Answer answer;
    answer.result = result;
    push(Scripted::kRaw, 0, std::move(answer), std::string());
}
void script_throw(const std::string& what) {
    push(Scripted::kThrow, 0, Answer{}, what);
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
}

}  // namespace simtest::picker
