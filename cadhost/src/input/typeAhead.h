// What was typed ahead of the prompts of commands, as the host keeps it: the words typed after
// a command's name that no prompt has taken yet, and the texts that a (command) call has not
// fed yet. Each text that runs has a frame for its words, each (command) call one for its
// texts; the frames nest as the texts run inside one another.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace cadhost {

// Where a line stands: its line of the input, or 0 for a start-up option, and how the
// failures name it.
struct Place {
    long line = 0;
    std::string text;
};

class TypeAhead {
    struct Frame;

  public:
    // A frame on the stack for as long as the scope lives; then it goes, with whatever stands
    // above it, and the words of the text that ran before are current again.
    class Scope {
      public:
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // Takes the next text of a (command) call's frame; false when none is left.
        bool nextFedText(std::string& text);

      private:
        friend class TypeAhead;
        Scope(TypeAhead& typeAhead, Frame frame, bool current);
        TypeAhead& mTypeAhead;
        std::size_t mIndex;
        std::size_t mCurrent;
    };

    // A frame for the words of a text that starts to run from the place; its words are the
    // current ones while it lives.
    Scope words(Place from);
    // A frame for the texts of a (command) call that runs from the place.
    Scope fed(const std::vector<std::string>& texts, Place from);

    // Puts the words after a command's name before those left of the text that runs, for its
    // prompts and then as the next command lines.
    void add(std::string words);
    // Takes the next answer for a prompt from the frames, innermost first; false when they
    // hold none. A word, or with spaces the rest of the words; a fed text whole.
    bool takeAnswer(std::string& answer, bool spaces);
    // Whether words typed ahead are left of the text that runs.
    bool hasWords() const;
    // Takes the next command line from the words left of the text that runs: a word, or all
    // the rest when they start a LISP expression or a text that only LISP takes.
    std::string nextCommandLine();
    // Takes all that a drawing command of the text that runs takes at its prompts: every
    // word left, and the texts after it in the (command) call that started the text, up to
    // and with the first empty one. Gives those texts, in order.
    std::vector<std::string> takeDrawingInput();
    // Forgets the words left of the text that runs, as of a command that did not start.
    void dropWords();
    // Forgets every word typed ahead, as the host flushes them after an error.
    void dropAll();
    // Where the text that runs stands; null while none runs.
    const Place* place() const;

  private:
    struct Frame {
        bool fed = false;
        std::deque<std::string> texts;  // of a (command) call's frame
        Place from;

        // The words of a text's frame, blanks between them as typed, are taken from the
        // front without copying what stays, so that a line of many words is taken in time
        // that grows with its length.
        void setWords(std::string words);
        bool hasWords() const;
        std::string nextWord();
        // Takes all the words left, trimmed.
        std::string restOfWords();
        // Whether the words left start a LISP expression, or a text that only LISP takes.
        bool restIsLisp() const;

      private:
        std::string mWords;
        std::size_t mAt = 0;  // where the words left start
    };
    Frame* currentFrame();

    std::vector<Frame> mFrames;
    std::size_t mCurrent = 0;  // the frame of the text that runs, when it is below the size
};

}  // namespace cadhost
