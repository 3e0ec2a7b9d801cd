#include <afxwin.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "crtsim.h"
#include "pickersim.h"

namespace sim::picker {
namespace {

struct Scripted {
    enum Kind { kIndex, kText, kCancel, kRaw, kThrow };
    Kind kind = kCancel;
    int index = 0;
    Answer answer;
    std::string text;
};

FrontEnd initialFrontEnd() {
#if defined(_WIN32)
    return dialog_front_end();
#else
    return nullptr;
#endif
}

struct PickerState {
    FrontEnd frontEnd = initialFrontEnd();
    std::deque<Scripted> script;
    bool recording = false;
    std::vector<Call> calls;
};

PickerState& state() {
    static PickerState instance;
    return instance;
}

Answer chosen(const std::string& text) {
    return Answer{1, true, text};
}

Answer answerFromScript(HWND, const std::vector<std::string>& items) {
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

void push(Scripted::Kind kind, int index, Answer answer, std::string text) {
    Scripted entry;
    entry.kind = kind;
    entry.index = index;
    entry.answer = std::move(answer);
    entry.text = std::move(text);
    state().script.push_back(std::move(entry));
}

}  // namespace

void set_front_end(FrontEnd frontEnd) {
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
    push(Scripted::kRaw, 0, Answer{result, true, text}, std::string());
}
void script_answer_without_text(int result) {
    push(Scripted::kRaw, 0, Answer{result, false, std::string()}, std::string());
}
void script_throw(const std::string& what) {
    push(Scripted::kThrow, 0, Answer{}, what);
}

void record_calls(bool on) {
    state().recording = on;
}

const std::vector<Call>& calls() {
    return state().calls;
}

void reset() {
    state().frontEnd = nullptr;
    state().script.clear();
    state().recording = false;
    state().calls.clear();
}

}  // namespace sim::picker

extern "C" int QamDlgAppTorvel(HWND parent, CStringList* list, char* choice) {
    using namespace sim::picker;
    Call call;
    call.parent = parent;
    call.list = list;
    call.resourceHandle = AfxGetResourceHandle();
    if (list != nullptr) {
        for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
            call.items.emplace_back(static_cast<LPCTSTR>(list->GetNext(position)));
        }
    }
    SIM_LOG_CALL("QamDlgAppTorvel(" + sim::object_name(parent) + ", " +
                 std::to_string(call.items.size()) + " texts)");
    if (state().recording) {
        state().calls.push_back(call);
    }
    FrontEnd& frontEnd = state().frontEnd;
    Answer answer = frontEnd ? frontEnd(parent, call.items) : answerFromScript(parent, call.items);
    // The picker may change the list it is given: the texts the user removed leave it.
    if (list != nullptr && !answer.removed.empty()) {
        std::vector<POSITION> positions;
        for (POSITION position = list->GetHeadPosition(); position != nullptr;
             list->GetNext(position)) {
            positions.push_back(position);
        }
        for (std::size_t index : answer.removed) {
            if (index < positions.size() && positions[index] != nullptr) {
                list->RemoveAt(positions[index]);
                positions[index] = nullptr;
            }
        }
    }
    if (answer.hasText && choice != nullptr) {
        std::size_t length = std::min(answer.text.size(), choice_capacity);
        std::memcpy(choice, answer.text.data(), length);
        choice[length] = 0;
    }
    return answer.result;
}
