// The host's own commands, one entry a name: what it needs to start, whether it takes the
// input of a drawing command, what Tab completes after it, and what it does, through what it
// may do to the session.
#pragma once

#include <hostApi.h>

#include <cstddef>
#include <string>

namespace cadhost {

// How the answer to a prompt ended: given, the input ended, or the user cancelled it.
enum class PromptEnd { kAnswered, kEnded, kCancelled };

// What the host's own commands may do to the session that runs them.
class HostActions {
  public:
    using CommandEnd = sim::host::CommandEnd;

    virtual ~HostActions() = default;
    // Reads the answer to a prompt: the next one typed ahead or fed, else the next input
    // line; of the words typed ahead, the next one, or with spaces all of them.
    virtual PromptEnd readAnswer(const std::string& prompt, std::string& answer, bool spaces) = 0;
    virtual void message(const std::string& text) = 0;
    // Takes every answer that the drawing command of the name would take at its prompts.
    virtual void takeDrawingInput(const std::string& command) = 0;
    // Opens the drawing of the name, or a new one when the name is empty, and makes it
    // current.
    virtual CommandEnd openDrawing(const std::string& name) = 0;
    virtual CommandEnd switchDrawing(const std::string& name) = 0;
    virtual CommandEnd closeDrawing() = 0;
    virtual void listDrawings() = 0;
    virtual void saveDrawing() = 0;
    virtual void configure() = 0;
    // Ends the session once the line has run, as QUIT does; endSession as END does.
    virtual void quitSession() = 0;
    virtual void endSession() = 0;
    virtual void showHelp() = 0;
};

// What a command needs before it starts.
enum class Needs { kNothing, kDrawing };
// What a command takes after its name: nothing, or every answer that a drawing command here
// takes at its prompts (HostActions::takeDrawingInput).
enum class Takes { kNothing, kDrawingInput };
// What Tab completes after the command's name and a blank: nothing of its own, or the name
// of a drawing, open now or opened in the session (open or closed).
enum class Completes { kNothing, kOpenDrawings, kKnownDrawings };

struct HostCommandEntry {
    using CommandEnd = sim::host::CommandEnd;

    const char* name;  // in capitals
    Needs needs;
    Takes takes;
    Completes completes;
    // What the command does after taking its input; none: it ends at once.
    CommandEnd (*handler)(HostActions& host);
    // What --help says of it after its name, up to the next command's name.
    const char* help;

    // Runs the command on the session, whatever it needs.
    CommandEnd run(HostActions& host) const;
};

// The host's own commands, in the order --help tells them (HELP lists their names sorted).
struct HostCommandList {
    const HostCommandEntry* first;
    std::size_t size;
    const HostCommandEntry* begin() const { return first; }
    const HostCommandEntry* end() const { return first + size; }
};
HostCommandList hostCommands();
// The host's own command of the name, in capitals; null when the host has none of the name.
const HostCommandEntry* findHostCommand(const std::string& name);
// The paragraph of --help that tells the host's commands, on one line.
std::string hostCommandsHelp();

}  // namespace cadhost
