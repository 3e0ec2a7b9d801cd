// The host's open drawings: each keeps the LISP definitions made in it, and the
// applications hear of each one that opens and closes.
#include <algorithm>

#include "hostState.h"

namespace host_runtime {
namespace {

// The list owns drawings through unique_ptr, so the pointer stays good when the list grows and
// ends only when that drawing is closed.
Drawing* findDrawing(const std::string& name) {
    std::string wanted = upper(name);
    for (auto& drawing : state().drawings) {
        if (upper(drawing->name) == wanted) {
            return drawing.get();
        }
    }
    return nullptr;
}

}  // namespace

// Gives the place where LISP functions are defined and looked up right now. It is null when no
// drawing is open, which callers must check.
std::vector<LispDefinition>* currentDefinitions() {
    Drawing* drawing = state().currentDrawing;
    return drawing != nullptr ? &drawing->definitions : nullptr;
}

// Sends no kLoadDwgMsg, unlike open_drawing. The counter goes up before use, so a count of 0 gives
// "Drawing1".
void openFirstDrawing() {
    HostState& s = state();
    auto drawing = std::make_unique<Drawing>();
    drawing->name = "Drawing" + std::to_string(++s.drawingsOpened);
    s.currentDrawing = drawing.get();
    s.drawings.push_back(std::move(drawing));
}

void loadInEveryDrawing(Application& application) {
    HostState& s = state();
    Drawing* current = s.currentDrawing;
    for (std::size_t i = 0; i < s.drawings.size(); ++i) {
        s.currentDrawing = s.drawings[i].get();
        sendMessage(application, AcRx::kLoadDwgMsg);
    }
    s.currentDrawing = current;
}

}  // namespace host_runtime

namespace sim::host {

using host_runtime::state;

std::string open_drawing(const std::string& name) {
    host_runtime::HostState& s = state();
    std::string opened = name;
    if (opened.empty()) {
        // A new drawing's number is never one that an open drawing is named after.
        do {
            opened = "Drawing" + std::to_string(++s.drawingsOpened);
        } while (host_runtime::findDrawing(opened) != nullptr);
    } else if (host_runtime::findDrawing(opened) != nullptr) {
        return {};
    }
    auto drawing = std::make_unique<host_runtime::Drawing>();
    drawing->name = opened;
    s.currentDrawing = drawing.get();
    s.drawings.push_back(std::move(drawing));
    broadcast_message(AcRx::kLoadDwgMsg);
    return opened;
}

bool close_drawing() {
    host_runtime::HostState& s = state();
    host_runtime::Drawing* closing = s.currentDrawing;
    if (closing == nullptr) {
        return false;
    }
    host_runtime::notify("beginClose()", &AcEditorReactor::beginClose);
    broadcast_message(AcRx::kUnloadDwgMsg);
    auto& drawings = s.drawings;
    drawings.erase(std::find_if(drawings.begin(), drawings.end(),
                                [&](auto& d) { return d.get() == closing; }));
    s.currentDrawing = drawings.empty() ? nullptr : drawings.back().get();
    return true;
}

bool switch_drawing(const std::string& name) {
    host_runtime::Drawing* drawing = host_runtime::findDrawing(name);
    if (drawing == nullptr) {
        return false;
    }
    state().currentDrawing = drawing;
    return true;
}

std::vector<std::string> drawings() {
    std::vector<std::string> names;
    for (auto& drawing : state().drawings) {
        names.push_back(drawing->name);
    }
    return names;
}

std::string current_drawing() {
    host_runtime::Drawing* drawing = state().currentDrawing;
    return drawing != nullptr ? drawing->name : std::string();
}

int drawing_count() {
    return static_cast<int>(state().drawings.size());
}

void end_host(bool quit) {
    host_runtime::notify("beginQuit()", &AcEditorReactor::beginQuit);
    if (quit) {
        broadcast_message(AcRx::kPreQuitMsg);
        broadcast_message(AcRx::kQuitMsg);
    } else {
        broadcast_message(AcRx::kEndMsg);
    }
    while (close_drawing()) {
    }
    host_runtime::unloadAllApplications();
}

}  // namespace sim::host
