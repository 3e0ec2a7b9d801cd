/*
 * Holds pending input as a stack of frames, each pushed and popped by a Scope. Scopes and mCurrent
 * refer to frames by index, since the vector may move them as it grows. Command lines come from
 * the frame at mCurrent, while takeAnswer searches the whole stack from the top down. Scopes must
 * end in the reverse order of their making, as the destructor cuts the stack back to its own
 * index.
 */
#include "typeAhead.h"

#include <algorithm>
#include <utility>

#include "textUtil.h"

namespace cadhost {

// mIndex is the size before the push, hence the new frame's index; mCurrent keeps the outer one
// for the destructor to restore.
TypeAhead::Scope::Scope(TypeAhead& typeAhead, Frame frame, bool current)
    : mTypeAhead(typeAhead), mIndex(typeAhead.mFrames.size()), mCurrent(typeAhead.mCurrent) {
    mTypeAhead.mFrames.push_back(std::move(frame));
    if (current) {
        mTypeAhead.mCurrent = mIndex;
    }
}

TypeAhead::Scope::~Scope() {
    mTypeAhead.mFrames.resize(mIndex);
    mTypeAhead.mCurrent = mCurrent;
}

bool TypeAhead::Scope::nextFedText(std::string& text) {
    std::deque<std::string>& texts = mTypeAhead.mFrames[mIndex].texts;
    if (texts.empty()) {
        return false;
    }
    text = std::move(texts.front());
    texts.pop_front();
    return true;
}

TypeAhead::Scope TypeAhead::words(Place from) {
    Frame frame;
    frame.from = std::move(from);
    return Scope(*this, std::move(frame), true);
}

TypeAhead::Scope TypeAhead::fed(const std::vector<std::string>& texts, Place from) {
    Frame frame;
    frame.fed = true;
    frame.texts.assign(texts.begin(), texts.end());
    frame.from = std::move(from);
    return Scope(*this, std::move(frame), false);
}

void TypeAhead::add(std::string words) {
    Frame* frame = currentFrame();
    if (words.empty() || frame == nullptr) {
        return;
    }
    if (frame->hasWords()) {
        words += " " + frame->restOfWords();
    }
    frame->setWords(std::move(words));
}

bool TypeAhead::takeAnswer(std::string& answer, bool spaces) {
    for (std::size_t i = mFrames.size(); i-- > 0;) {
        Frame& frame = mFrames[i];
        // A fed text counts as an answer even when it is empty; a frame with nothing left passes
        // the search to the one below.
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

bool TypeAhead::hasWords() const {
    return mCurrent < mFrames.size() && mFrames[mCurrent].hasWords();
}

std::string TypeAhead::nextCommandLine() {
    Frame* frame = currentFrame();
    if (frame == nullptr) {
        return {};
    }
    return frame->restIsLisp() ? frame->restOfWords() : frame->nextWord();
}

std::vector<std::string> TypeAhead::takeDrawingInput() {
    std::vector<std::string> taken;
    dropWords();
    // The call's frame is looked for directly below the text's own; the test for 0 keeps the index
    // from wrapping.
    if (mCurrent == 0 || mCurrent >= mFrames.size() || !mFrames[mCurrent - 1].fed) {
        return taken;
    }
    std::deque<std::string>& texts = mFrames[mCurrent - 1].texts;
    while (!texts.empty()) {
        taken.push_back(std::move(texts.front()));
        texts.pop_front();
        // Tested after the push, so the empty text is taken too: of "0,0", "5,5", "", "LINE" only
        // "LINE" stays.
        if (trimmed(taken.back()).empty()) {
            break;
        }
    }
    return taken;
}

void TypeAhead::dropWords() {
    if (Frame* frame = currentFrame()) {
        frame->setWords({});
    }
}

// Fed texts stay, and so do the frames, whose indexes live scopes still hold.
void TypeAhead::dropAll() {
    for (Frame& frame : mFrames) {
        frame.setWords({});
    }
}

// The pointer holds only until a new scope pushes a frame, which may move the others.
const Place* TypeAhead::place() const {
    return mCurrent < mFrames.size() ? &mFrames[mCurrent].from : nullptr;
}

TypeAhead::Frame* TypeAhead::currentFrame() {
    return mCurrent < mFrames.size() ? &mFrames[mCurrent] : nullptr;
}

void TypeAhead::Frame::setWords(std::string words) {
    mWords = std::move(words);
    mAt = 0;
}

bool TypeAhead::Frame::hasWords() const {
    return mWords.find_first_not_of(" \t", mAt) != std::string::npos;
}

std::string TypeAhead::Frame::nextWord() {
    // From " 10 20" the start is 1 and the end 3, giving "10"; with blanks alone both become the
    // size, giving an empty word.
    std::size_t start = std::min(mWords.find_first_not_of(" \t", mAt), mWords.size());
    std::size_t end = std::min(mWords.find_first_of(" \t", start), mWords.size());
    mAt = end;
    return mWords.substr(start, end - start);
}

std::string TypeAhead::Frame::restOfWords() {
    std::string rest = trimmed(mWords.substr(std::min(mAt, mWords.size())));
    setWords({});
    return rest;
}

bool TypeAhead::Frame::restIsLisp() const {
    std::size_t start = mWords.find_first_not_of(" \t", mAt);
    if (start == std::string::npos) {
        return false;
    }
    char first = mWords[start];
    char second = start + 1 < mWords.size() ? mWords[start + 1] : '\0';
    // A lone ' or ! is not enough: "!(" starts LISP, "!x" is an ordinary word.
    return first == '(' || first == '"' || ((first == '\'' || first == '!') && second == '(');
}

}  // namespace cadhost
