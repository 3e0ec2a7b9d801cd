#include "drawingLisp.h"

#include <algorithm>
#include <utility>

#include "textUtil.h"

namespace cadhost {

DrawingLisp::DrawingLisp(lisp::LispHost& host)
    : mHost(host), mNoDrawing(host), mCurrent(&mNoDrawing) {}

void DrawingLisp::follow(const std::string& drawing) {
    if (drawing.empty()) {
        mCurrent = &mNoDrawing;
        return;
    }
    std::unique_ptr<lisp::Evaluator>& lisp = mByDrawing[upper(drawing)];
    if (!lisp) {
        // A drawing is current first when it opens.
        if (std::find(mKnownDrawings.begin(), mKnownDrawings.end(), drawing) ==
            mKnownDrawings.end()) {
            mKnownDrawings.push_back(drawing);
        }
        lisp = std::make_unique<lisp::Evaluator>(mHost);
    }
    mCurrent = lisp.get();
}

void DrawingLisp::close(const std::string& drawing) {
    if (auto found = mByDrawing.find(upper(drawing)); found != mByDrawing.end()) {
        mClosed.push_back(std::move(found->second));
        mByDrawing.erase(found);
    }
}

void DrawingLisp::release() {
    mClosed.clear();
}

}  // namespace cadhost
