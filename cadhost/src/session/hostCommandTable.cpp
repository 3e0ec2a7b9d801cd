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

// In the order that --help tells them, each with what --help says after its name, up to
// the next command's name.
const HostCommandEntry kHostCommands[] = {
    {"NEW", Needs::kNothing, Takes::kNothing, Completes::kNothing,
     [](HostActions& host) { return host.openDrawing({}); }, " and "},
    {"OPEN", Needs::kNothing, Takes::kNothing, Completes::kKnownDrawings,
     [](HostActions& host) {
         return askDrawing(host, "Drawing to open: ", &HostActions::openDrawing);
     },
     " NAME (open another drawing and make it current; it has LISP of its own, which starts "
     "with the start-up files), "},
    {"DRAWINGS", Needs::kNothing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::listDrawings>, " (list the open drawings), "},
    {"SWITCH", Needs::kDrawing, Takes::kNothing, Completes::kOpenDrawings,
     [](HostActions& host) {
         return askDrawing(host, "Drawing to make current: ", &HostActions::switchDrawing);
     },
     " NAME (make another current), "},
    {"CLOSE", Needs::kDrawing, Takes::kNothing, Completes::kNothing,
     [](HostActions& host) { return host.closeDrawing(); },
     " (close the current drawing; with none open only LISP-free host commands run, until "
     "NEW or OPEN), "},
    {"SAVE", Needs::kDrawing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::saveDrawing>, " and "},
    {"QSAVE", Needs::kDrawing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::saveDrawing>, ", "},
    {"CONFIG", Needs::kNothing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::configure>, ", "},
    {"QUIT", Needs::kNothing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::quitSession>, " and "},
    {"EXIT", Needs::kNothing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::quitSession>, ", "},
    {"END", Needs::kNothing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::endSession>, ", "},
    {"HELP", Needs::kNothing, Takes::kNothing, Completes::kNothing,
     endsAfter<&HostActions::showHelp>, " (list the commands and functions), "},
    {"REGEN", Needs::kDrawing, Takes::kNothing, Completes::kNothing,
     [](HostActions& host) {
         host.message("Regenerating model.");
         return CommandEnd::kEnded;
     },
     ", "},
    {"REDRAW", Needs::kDrawing, Takes::kNothing, Completes::kNothing, nullptr, ", "},
    {"LINE", Needs::kDrawing, Takes::kDrawingInput, Completes::kNothing, nullptr, ", "},
    {"PLINE", Needs::kDrawing, Takes::kDrawingInput, Completes::kNothing, nullptr, ", "},
    {"ARC", Needs::kDrawing, Takes::kDrawingInput, Completes::kNothing, nullptr, ", "},
    {"CIRCLE", Needs::kDrawing, Takes::kDrawingInput, Completes::kNothing, nullptr, ", "},
    {"ERASE", Needs::kDrawing, Takes::kDrawingInput, Completes::kNothing, nullptr, ", "},
    {"MOVE", Needs::kDrawing, Takes::kDrawingInput, Completes::kNothing, nullptr, ", "},
    {"ZOOM", Needs::kDrawing, Takes::kDrawingInput, Completes::kNothing, nullptr,
     " (drawing commands that end at once here)."},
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

std::string hostCommandsHelp() {
    std::string text = "Commands of the host: ";
    for (const HostCommandEntry& command : kHostCommands) {
        text += std::string(command.name) + command.help;
    }
    return text;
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
