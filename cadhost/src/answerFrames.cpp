// The answers that the prompts of commands take before they read the input, as the host
// takes what was typed ahead: the frames of the words typed after a command's name and of
// the texts of (command) calls, and the prompts that read from them.
#include <hostsim.h>

#include <algorithm>
#include <utility>

#include "session.h"
#include "textUtil.h"

namespace cadhost {

Session::AnswerScope::AnswerScope(Session& session, AnswerFrame frame)
    : mSession(session), mIndex(session.mAnswers.size()), mWordsFrame(session.mWordsFrame) {
    mSession.mAnswers.push_back(std::move(frame));
}

Session::AnswerScope::~AnswerScope() {
    mSession.mAnswers.resize(mIndex);
    mSession.mWordsFrame = mWordsFrame;
}

bool Session::takeAnswer(std::string& answer, bool spaces) {
    for (std::size_t i = mAnswers.size(); i-- > 0;) {
        AnswerFrame& frame = mAnswers[i];
        if (frame.fed && !frame.texts.empty()) {
            answer = frame.texts.front();
            frame.texts.pop_front();
            return true;
        }
        if (!frame.fed && !frame.words.empty()) {
            std::string words = std::exchange(frame.words, {});
            answer = spaces ? words : takeFirstWord(words, frame.words);
            return true;
        }
    }
    return false;
}

// A drawing command here takes every answer typed after its name, and the texts after it in
// the (command) call that started it up to an empty one, as they would be at its prompts.
void Session::takeDrawingInput(const std::string& name) {
    mAnswers[mWordsFrame].words.clear();
    if (mWordsFrame == 0 || !mAnswers[mWordsFrame - 1].fed) {
        return;
    }
    std::deque<std::string>& texts = mAnswers[mWordsFrame - 1].texts;
    while (!texts.empty()) {
        std::string text = texts.front();
        texts.pop_front();
        mConsole.echo(name + " input: ", text);
        if (trimmed(text).empty()) {
            break;
        }
    }
}

// Where the text that runs now stands: the line it came from, even when its prompts have
// read lines after it since.
std::string Session::failurePlace() const {
    return mWordsFrame < mAnswers.size() ? mAnswers[mWordsFrame].from : mSource.position();
}

// After an error nothing typed ahead on the line runs, as the host flushes it.
void Session::dropTypedAhead() {
    for (AnswerFrame& frame : mAnswers) {
        frame.words.clear();
    }
}

bool Session::takesInput(const std::string& name) {
    for (const char* command : {"CIRCLE", "ERASE", "LINE", "MOVE", "ZOOM"}) {
        if (name == command) {
            return true;
        }
    }
    return false;
}

// Reads the answer to a prompt: the next one typed ahead or fed, shown at the prompt, or else
// the next input line. Ctrl-C, or ^C on a line of a script, cancels the prompt.
Session::PromptEnd Session::readAnswer(const std::string& prompt, std::string& answer,
                                       bool spaces) {
    if (takeAnswer(answer, spaces)) {
        mConsole.echo(prompt, answer);
        return PromptEnd::kAnswered;
    }
    if (!nextLine(prompt, answer)) {
        return PromptEnd::kEnded;
    }
    if (mSource.cancelled()) {
        return PromptEnd::kCancelled;  // the terminal has shown it
    }
    if (!mSource.typed()) {
        mConsole.echo(prompt, answer);
        if (trimmed(answer) == kScriptedCancel) {
            mConsole.message("*Cancel*");
            return PromptEnd::kCancelled;
        }
    }
    return PromptEnd::kAnswered;
}

bool Session::readLine(const std::string& asked, std::string& line, bool spaces) {
    // A prompt's leading line breaks ask for a line of its own, which it has here anyway.
    std::string prompt = asked.substr(std::min(asked.find_first_not_of('\n'), asked.size()));
    // A line read anew is taken whole, spaces and all, so that a recalled text can be edited.
    switch (readAnswer(prompt, line, spaces)) {
        case PromptEnd::kAnswered:
            return true;
        case PromptEnd::kEnded:
            return false;
        case PromptEnd::kCancelled:
            // Cancelling the prompt cancels the LISP expression that asked, as in the host.
            throw lisp::LispCancelled();
    }
    return false;
}

}  // namespace cadhost
