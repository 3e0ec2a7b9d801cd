// The LISP of each open drawing: its own symbols and functions, made when the drawing is
// first current, and one more for when no drawing is open, in which nothing is evaluated.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lispEvaluator.h"

namespace cadhost {

class DrawingLisp {
  public:
    // Every LISP made here runs on the host.
    explicit DrawingLisp(lisp::LispHost& host);
    DrawingLisp(const DrawingLisp&) = delete;
    DrawingLisp& operator=(const DrawingLisp&) = delete;

    // Makes the LISP of the drawing of the name current, in any case, making it fresh when the
    // drawing has none yet; an empty name is no drawing.
    void follow(const std::string& drawing);
    // Takes the LISP of a drawing that closed from its drawing, so that a drawing opened
    // again by the name starts afresh. It lives on until release(): the line that runs may
    // still be evaluating in it.
    void close(const std::string& drawing);
    // Ends the LISP of the drawings closed since the last release().
    void release();

    lisp::Evaluator& current() { return *mCurrent; }
    const lisp::Evaluator& current() const { return *mCurrent; }
    // The drawings that have been current, each name as the host spelled it once, in order.
    const std::vector<std::string>& knownDrawings() const { return mKnownDrawings; }

  private:
    lisp::LispHost& mHost;
    lisp::Evaluator mNoDrawing;
    std::map<std::string, std::unique_ptr<lisp::Evaluator>> mByDrawing;  // by name, capitals
    std::vector<std::unique_ptr<lisp::Evaluator>> mClosed;
    lisp::Evaluator* mCurrent;
    std::vector<std::string> mKnownDrawings;
};

}  // namespace cadhost
