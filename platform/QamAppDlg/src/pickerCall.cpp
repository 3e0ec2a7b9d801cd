// One pick as the library answers it: the caller's list read out as a view, the front end
// that answers it, the removals applied to the list and the choice put in the caller's
// buffer.
#include "pickerCall.h"

#include <afxwin.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "qamPicker.h"
#include "testPlugin.h"

namespace qam::picker {
namespace {

FrontEnd libraryFrontEnd() {
#if defined(_WIN32)
    // A real host has no way to choose, and gets the dialog.
    static const FrontEnd dialog = dialog_front_end();
    return dialog;
#else
    return nullptr;
#endif
}

FrontEnd& chosenFrontEnd() {
    static FrontEnd frontEnd;
    return frontEnd;
}

// Takes the texts that the user removed out of the list, counted in the list as given: one
// walk from the head to the last of them, and none when nothing was removed.
void removeFrom(CStringList& list, std::vector<std::size_t> removed) {
    if (removed.empty()) {
        return;
    }
    std::sort(removed.begin(), removed.end());
    auto next = removed.begin();
    std::size_t place = 0;
    for (POSITION position = list.GetHeadPosition(); position != nullptr && next != removed.end();
         ++place) {
        POSITION at = position;
        list.GetNext(position);
        if (*next == place) {
            list.RemoveAt(at);
            while (next != removed.end() && *next == place) {
                ++next;  // a place named twice is removed once
            }
        }
    }
}

}  // namespace

FrontEnd use_front_end(FrontEnd frontEnd) {
    return std::exchange(chosenFrontEnd(), std::move(frontEnd));
}

}  // namespace qam::picker

int qam::picker::answer_call(HWND parent, CStringList* list, char* choice) {
    // The front end reads the caller's texts where they stand: one that needs a copy makes it.
    std::vector<std::string_view> texts;
    if (list != nullptr) {
        texts.reserve(static_cast<std::size_t>(list->GetCount()));
        for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
            const CString& text = list->GetNext(position);
            texts.emplace_back(static_cast<LPCTSTR>(text),
                               static_cast<std::size_t>(text.GetLength()));
        }
    }
    Request request;
    request.parent = parent;
    request.texts = Texts(texts.data(), texts.size());
    SIM_LOG_CALL("QamDlgAppTorvel(" + simplugin::name_in_log(parent) + ", " +
                 std::to_string(texts.size()) + " texts)");
    FrontEnd frontEnd = chosenFrontEnd() ? chosenFrontEnd() : libraryFrontEnd();
    Answer answer = frontEnd ? frontEnd(request) : Answer{};
    // The picker may change the list it is given: the texts the user removed leave it.
    if (list != nullptr) {
        removeFrom(*list, std::move(answer.removed));
    }
    if (answer.chosen && choice != nullptr) {
        std::size_t length = std::min(answer.chosen->size(), choice_capacity);
        std::memcpy(choice, answer.chosen->data(), length);
        choice[length] = 0;
    }
    return answer.chosen ? 1 : 0;
}
