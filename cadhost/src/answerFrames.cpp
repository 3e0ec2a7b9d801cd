// The answers that the prompts of commands take before they read the input, as the host
// takes what was typed ahead: the frames of the words typed after a command's name and of
// the texts of (command) calls, and the prompts that read from them.
#include <hostApi.h>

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

void Session::AnswerFrame::setWords(std::string words) {
    mWords = std::move(words);
    mAt = 0;
}

void Session::AnswerFrame::clearWords() {
    setWords({});
}

bool Session::AnswerFrame::hasWords() const {
    return mWords.find_first_not_of(" \t", mAt) != std::string::npos;
}

std::string Session::AnswerFrame::nextWord() {
    std::size_t start = std::min(mWords.find_first_not_of(" \t", mAt), mWords.size());
    std::size_t end = std::min(mWords.find_first_of(" \t", start), mWords.size());
    mAt = end;
    return mWords.substr(start, end - start);
}

std::string Session::AnswerFrame::restOfWords() {
    std::string rest = trimmed(mWords.substr(std::min(mAt, mWords.size())));
    clearWords();
    return rest;
}

bool Session::AnswerFrame::restIsLisp() const {
    std::size_t start = mWords.find_first_not_of(" \t", mAt);
    if (start == std::string::npos) {
        return false;
    }
    char first = mWords[start];
    char second = start + 1 < mWords.size() ? mWords[start + 1] : '\0';
    return first == '(' || first == '"' || ((first == '\'' || first == '!') && second == '(');
}

void Session::typeAhead(std::string words) {
    if (words.empty()) {
        return;
    }
    AnswerFrame& frame = mAnswers[mWordsFrame];
    if (frame.hasWords()) {
        words += " " + frame.restOfWords();
    }
    frame.setWords(std::move(words));
}

bool Session::takeAnswer(std::string& answer, bool spaces) {
    for (std::size_t i = mAnswers.size(); i-- > 0;) {
        AnswerFrame& frame = mAnswers[i];
        if (frame.fed && !frame.texts.empty()) {
            answer = frame.texts.front();
            frame.texts.pop_front();
            return true;
        }
        if (!frame.fed && frame.hasWords()) {
            answer = spaces ? frame.restOfWords() : frame.nextWord();
            return true;
        }
    }
    return false;
}

// A drawing command here takes every answer typed after its name, and the texts after it in
// the (command) call that started it up to an empty one, as they would be at its prompts.
void Session::takeDrawingInput(const std::string& name) {
    mAnswers[mWordsFrame].clearWords();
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
Session::Place Session::failurePlace() const {
    return mWordsFrame < mAnswers.size() ? mAnswers[mWordsFrame].from : inputPlace();
}

// After an error nothing typed ahead on the line runs, as the host flushes it.
void Session::dropTypedAhead() {
    for (AnswerFrame& frame : mAnswers) {
        frame.clearWords();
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
            // The expression that asked must not go on with no answer as if one were given
            // (RE would run the recalled text unedited): the end cancels the prompt, as a
            // command's prompt is cancelled there.
            mConsole.message("*Cancel*");
            throw lisp::LispCancelled();
        case PromptEnd::kCancelled:
            // Cancelling the prompt cancels the LISP expression that asked, as in the host.
            throw lisp::LispCancelled();
    }
    return false;
}

}  // namespace cadhost
