// Fuzzes the history recorder: the input is a sequence of texts, each recorded in turn,
// some with one of their allocations made to fail; after every step the history must equal
// a plain model's and keep its invariants.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "recorderChecks.h"
#include "simcore.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "recorder fuzzer: %s\n", what);
        std::abort();
    }
}

}  // namespace

// Input: texts separated by line feeds. A text whose first byte is 0x01 is recorded with
// the allocation numbered by its second byte made to fail; a first byte of 0x02 repeats
// the rest of the text many times, numbered, so that an input can fill the history (only
// as the input's first text, which keeps the other runs fast).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sim::crt::use_test_allocator(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    long baseline = sim::crt::live_blocks();
    {
        CHistoryRecorder recorder;
        HistoryModel model;
        std::string input(reinterpret_cast<const char*>(data), size);
        std::size_t start = 0;
        // Only an input that begins with the filling text fills; the rest stay fast.
        bool filled = !(size > 0 && data[0] == 0x02);
        while (start <= input.size()) {
            std::size_t end = input.find('\n', start);
            if (end == std::string::npos) {
                end = input.size();
            }
            std::string text = input.substr(start, end - start);
            start = end + 1;
            // Texts are zero-terminated: what follows a zero byte is not part of the text.
            text = text.substr(0, text.find('\0'));

            if (text.size() >= 2 && text[0] == '\x01') {
                long nth = static_cast<unsigned char>(text[1]) % 4 + 1;
                std::string rest = text.substr(2);
                std::vector<std::string> before = listOf(recorder);
                sim::crt::reset_allocation_stats();
                sim::crt::fail_allocation(nth);
                recorder.addEntry(rest.c_str());
                bool failed = sim::crt::allocation_count() >= nth;
                sim::crt::fail_allocation(0);
                if (failed) {
                    require(listOf(recorder) == before, "a failed recording changed the history");
                    continue;
                }
                model.record(rest);
            } else if (!text.empty() && text[0] == '\x02' && !filled) {
                filled = true;
                std::string rest = text.substr(1);
                for (int i = 0; i < 1100; ++i) {
                    std::string numbered = rest + std::to_string(i % 1050);
                    recorder.addEntry(numbered.c_str());
                    model.record(numbered);
                }
            } else {
                recorder.addEntry(text.c_str());
                model.record(text);
            }
            require(listOf(recorder) == model.texts, "the history differs from the model");
            std::string problem = historyProblem(recorder);
            require(problem.empty(), problem.c_str());
        }
    }
    require(sim::crt::live_blocks() == baseline, "the recorder leaked");
    return 0;
}
