#include "hostCommandTable.h"

#include <iterator>

#include "textUtil.h"

namespace cadhost {
namespace {

using CommandEnd = sim::host::CommandEnd;

// Reads the name of a drawing at the prompt, spaces and all. A cancel cancels the command,
// as the end of the input does; an empty answer fails it.
CommandEnd askDrawing(HostActions& host, const char* prompt,
                      CommandEnd (HostActions::*then)(const std::string& name)) {
    std::string answer;
    switch (host.readAnswer(prompt, answer, true)) {
        case PromptEnd::kEnded:
            host.message("*Cancel*");
            return CommandEnd::kCancelled;
        case PromptEnd::kCancelled:
            return CommandEnd::kCancelled;
        case PromptEnd::kAnswered:
            break;
    }
    answer = trimmed(answer);
    if (answer.empty()) {
        host.message("No drawing was named.");
        return CommandEnd::kFailed;
    }
    return (host.*then)(answer);
}

// A command that does one thing and ends.
template <void (HostActions::*action)()>
CommandEnd endsAfter(HostActions& host) {
    (host.*action)();
    return CommandEnd::kEnded;
}

const HostCommandEntry kHostCommands[] = {
    {"ARC", Needs::kDrawing, Takes::kDrawingInput, nullptr},
    {"CIRCLE", Needs::kDrawing, Takes::kDrawingInput, nullptr},
    {"CLOSE", Needs::kDrawing, Takes::kNothing,
     [](HostActions& host) { return host.closeDrawing(); }},
    {"CONFIG", Needs::kNothing, Takes::kNothing, endsAfter<&HostActions::configure>},
    {"DRAWINGS", Needs::kNothing, Takes::kNothing, endsAfter<&HostActions::listDrawings>},
    {"END", Needs::kNothing, Takes::kNothing, endsAfter<&HostActions::endSession>},
    {"ERASE", Needs::kDrawing, Takes::kDrawingInput, nullptr},
    {"EXIT", Needs::kNothing, Takes::kNothing, endsAfter<&HostActions::quitSession>},
    {"HELP", Needs::kNothing, Takes::kNothing, endsAfter<&HostActions::showHelp>},
    {"LINE", Needs::kDrawing, Takes::kDrawingInput, nullptr},
    {"MOVE", Needs::kDrawing, Takes::kDrawingInput, nullptr},
    {"NEW", Needs::kNothing, Takes::kNothing,
     [](HostActions& host) { return host.openDrawing({}); }},
    {"OPEN", Needs::kNothing, Takes::kNothing,
     [](HostActions& host) {
         return askDrawing(host, "Drawing to open: ", &HostActions::openDrawing);
     }},
    {"PLINE", Needs::kDrawing, Takes::kDrawingInput, nullptr},
    {"QSAVE", Needs::kDrawing, Takes::kNothing, endsAfter<&HostActions::saveDrawing>},
    {"QUIT", Needs::kNothing, Takes::kNothing, endsAfter<&HostActions::quitSession>},
    {"REDRAW", Needs::kDrawing, Takes::kNothing, nullptr},
    {"REGEN", Needs::kDrawing, Takes::kNothing,
     [](HostActions& host) {
         host.message("Regenerating model.");
         return CommandEnd::kEnded;
     }},
    {"SAVE", Needs::kDrawing, Takes::kNothing, endsAfter<&HostActions::saveDrawing>},
    {"SWITCH", Needs::kDrawing, Takes::kNothing,
     [](HostActions& host) {
         return askDrawing(host, "Drawing to make current: ", &HostActions::switchDrawing);
     }},
    {"ZOOM", Needs::kDrawing, Takes::kDrawingInput, nullptr},
};

}  // namespace

CommandEnd HostCommandEntry::run(HostActions& host) const {
    if (takes == Takes::kDrawingInput) {
        host.takeDrawingInput(name);
    }
    return handler != nullptr ? handler(host) : CommandEnd::kEnded;
}

HostCommandList hostCommands() {
    return {kHostCommands, std::size(kHostCommands)};
}

const HostCommandEntry* findHostCommand(const std::string& name) {
    for (const HostCommandEntry& command : kHostCommands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace cadhost
