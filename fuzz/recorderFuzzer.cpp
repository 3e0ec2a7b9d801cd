// Fuzzes the history recorder against the plain model: every input is a sequence of steps,
// each recorded in turn, some with one of their allocations made to fail; after every step
// the history must equal the model's, and at the end keep its invariants and, once the
// recorder is gone, leave no block behind.
//
// Input: steps separated by line feeds. A step is a text to record, heard through
// lispWillStart when it begins with "(" and through commandWillStart otherwise, unless its
// first byte says more:
//   0x01 k TEXT  records TEXT with allocation k % 4 + 1 of the recording made to fail;
//   0x02         (first step only) starts from the full history that 1,100 numbered texts
//                leave, the first 100 of them dropped;
//   0x03 i       records again the model's text at position i (two bytes, modulo its size),
//                so that texts deep in a full history, and its oldest, come back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recorderChecks.h"
#include "simtest.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "recorder fuzzer: %s\n", what);
        std::abort();
    }
}

// Whether the recorder's list holds the model's texts in the model's order. Walks the list
// in place, so that a step costs no copy of a full history.
bool sameAsModel(const CHistoryRecorder& recorder, const HistoryModel& model) {
    const CStringList& entries = recorder.entries();
    if (entries.GetCount() != static_cast<int>(model.texts.size())) {
        return false;
    }
    POSITION position = entries.GetHeadPosition();
    for (const std::string& text : model.texts) {
        if (position == nullptr) {
            return false;
        }
        const CString& entry = entries.GetNext(position);
        if (static_cast<std::size_t>(entry.GetLength()) != text.size() ||
            std::memcmp(static_cast<LPCTSTR>(entry), text.c_str(), text.size() + 1) != 0) {
            return false;
        }
    }
    return position == nullptr;
}

void record(CHistoryRecorder& recorder, const std::string& text) {
    if (!text.empty() && text[0] == '(') {
        recorder.lispWillStart(text.c_str());
    } else {
        recorder.commandWillStart(text.c_str());
    }
}

// The texts that fill the history: short, and of several lengths, as a real history's are.
std::string fillText(int i) {
    return "F" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7), '.');
}
constexpr int kFillTexts = 1100;

// The model after the filling, worked out once.
HistoryModel gFilledModel;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    simtest::crt::use_test_allocator(true);
    for (int i = 0; i < kFillTexts; ++i) {
        gFilledModel.record(fillText(i));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    long baseline = simtest::crt::live_blocks();
    {
        CHistoryRecorder recorder;
        HistoryModel model;
        const std::string input(reinterpret_cast<const char*>(data), size);
        std::size_t start = 0;
        bool first = true;
        while (start <= input.size()) {
            std::size_t end = input.find('\n', start);
            if (end == std::string::npos) {
                end = input.size();
            }
            std::string step = input.substr(start, end - start);
            start = end + 1;
            // Texts are zero-terminated: what follows a zero byte is not part of the text.
            std::string text = step.substr(0, step.find('\0'));

            if (step.size() >= 2 && step[0] == '\x01') {
                long nth = static_cast<unsigned char>(step[1]) % 4 + 1;
                text = text.size() >= 2 ? text.substr(2) : std::string();
                simtest::crt::reset_allocation_stats();
                simtest::crt::fail_allocation(nth);
                record(recorder, text);
                bool failed = simtest::crt::allocation_count() >= nth;
                simtest::crt::fail_allocation(0);
                // A recording that could not allocate leaves the history as it was.
                if (!failed) {
                    model.record(text);
                }
            } else if (first && !step.empty() && step[0] == '\x02') {
                // The history set up as 1,100 recordings of new texts leave it, through the
                // list itself: recorded one by one, each a pass over the history, filling
                // would cost the target most of its time, and the recordings of new texts
                // into a growing history are what every other input does.
                model = gFilledModel;
                for (const std::string& filled : model.texts) {
                    recorder.entries().AddTail(filled.c_str());
                }
            } else if (step.size() >= 3 && step[0] == '\x03') {
                if (!model.texts.empty()) {
                    std::size_t at = (static_cast<unsigned char>(step[1]) * 256u +
                                      static_cast<unsigned char>(step[2])) %
                                     model.texts.size();
                    std::string again = model.texts[at];
                    record(recorder, again);
                    model.record(again);
                }
            } else {
                record(recorder, text);
                model.record(text);
            }
            first = false;
            require(sameAsModel(recorder, model), "the history differs from the model");
        }
        std::string problem = historyProblem(recorder);
        require(problem.empty(), problem.c_str());
    }
    require(simtest::crt::live_blocks() == baseline, "the recorder leaked");
    return 0;
}
