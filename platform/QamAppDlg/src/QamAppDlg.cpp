// QamDlgAppTorvel, the library's one entry for modules: the caller's list read out, the
// front end that answers it, the removals applied to the list and the choice put in the
// caller's buffer.
#include <afxwin.h>

#include <algorithm>
#include <cstring>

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

// Takes the texts that the user removed out of the list, counted in the list as given.
void removeFrom(CStringList& list, const std::vector<std::size_t>& removed) {
    std::vector<POSITION> positions;
    for (POSITION position = list.GetHeadPosition(); position != nullptr; list.GetNext(position)) {
        positions.push_back(position);
    }
    for (std::size_t index : removed) {
        if (index < positions.size() && positions[index] != nullptr) {
            list.RemoveAt(positions[index]);
            positions[index] = nullptr;
        }
    }
}

}  // namespace

void use_front_end(FrontEnd frontEnd) {
    chosenFrontEnd() = std::move(frontEnd);
}

}  // namespace qam::picker

extern "C" int QamDlgAppTorvel(HWND parent, CStringList* list, char* choice) {
    using namespace qam::picker;
    // The front end reads the list itself: one that needs a copy makes it.
    Request request;
    request.parent = parent;
    request.list = list;
    SIM_LOG_CALL("QamDlgAppTorvel(" + simplugin::object_name(parent) + ", " +
                 std::to_string(list != nullptr ? list->GetCount() : 0) + " texts)");
    FrontEnd frontEnd = chosenFrontEnd() ? chosenFrontEnd() : libraryFrontEnd();
    Answer answer = frontEnd ? frontEnd(request) : Answer{};
    // The picker may change the list it is given: the texts the user removed leave it.
    if (list != nullptr) {
        removeFrom(*list, answer.removed);
    }
    if (answer.hasText && choice != nullptr) {
        std::size_t length = std::min(answer.text.size(), choice_capacity);
        std::memcpy(choice, answer.text.data(), length);
        choice[length] = 0;
    }
    return answer.result;
}
