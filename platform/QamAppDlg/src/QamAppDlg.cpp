// QamDlgAppTorvel, the library's one entry for modules: the caller's list read out, the
// front end that answers it, the removals applied to the list and the choice put in the
// caller's buffer.
#include "QamAppDlg.h"

#include <afxwin.h>

#include <algorithm>
#include <cstring>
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

extern "C" int QamDlgAppTorvel(HWND parent, CStringList* list, char* choice) {
    using namespace qam::picker;
    // The front end reads the list itself: one that needs a copy makes it.
    Request request;
    request.parent = parent;
    request.texts = Texts(list);
    SIM_LOG_CALL("QamDlgAppTorvel(" + simplugin::object_name(parent) + ", " +
                 std::to_string(list != nullptr ? list->GetCount() : 0) + " texts)");
    FrontEnd frontEnd = chosenFrontEnd() ? chosenFrontEnd() : libraryFrontEnd();
    Answer answer = frontEnd ? frontEnd(request) : Answer{};
    // The picker may change the list it is given: the texts the user removed leave it.
    if (list != nullptr) {
        removeFrom(*list, std::move(answer.removed));
    }
    const std::optional<std::string>& text = answer.written ? answer.written : answer.chosen;
    if (text && choice != nullptr) {
        std::size_t length = std::min(text->size(), choice_capacity);
        std::memcpy(choice, text->data(), length);
        choice[length] = 0;
    }
    return answer.result.value_or(answer.chosen ? 1 : 0);
}
