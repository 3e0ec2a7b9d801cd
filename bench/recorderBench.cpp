// The cost of recording one text, the operation the host runs at every command, with the
// history at its fullest; and of the memory the history holds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "history/historyRecorder.h"
#include "mfcsim.h"
#include "simcore.h"

namespace {

std::vector<std::string> texts(int count, const char* prefix) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(prefix + std::to_string(i));
    }
    return result;
}

void fill(CHistoryRecorder& recorder, const std::vector<std::string>& oldestFirst) {
    for (const std::string& text : oldestFirst) {
        recorder.addEntry(text.c_str());
    }
}

// A new text each time: a full pass that finds nothing, the tail dropped, a new head.
void BM_RecordNewTextIntoFullHistory(benchmark::State& state) {
    CHistoryRecorder recorder;
    fill(recorder, texts(1000, "(setq old "));
    std::vector<std::string> fresh = texts(4096, "NEWCOMMAND");
    std::size_t next = 0;
    for (auto _ : state) {
        recorder.addEntry(fresh[next++ % fresh.size()].c_str());
    }
}
BENCHMARK(BM_RecordNewTextIntoFullHistory);

// The text at the tail: the longest search there is, then a move to the head.
void BM_RecordOldestTextOfFullHistory(benchmark::State& state) {
    CHistoryRecorder recorder;
    std::vector<std::string> all = texts(1000, "CMD");
    fill(recorder, all);
    for (auto _ : state) {
        recorder.addEntry(static_cast<LPCTSTR>(recorder.entries().GetTail()));
    }
}
BENCHMARK(BM_RecordOldestTextOfFullHistory);

// The same command again and again, as when one command is repeated.
void BM_RecordHeadAgain(benchmark::State& state) {
    CHistoryRecorder recorder;
    fill(recorder, texts(1000, "CMD"));
    for (auto _ : state) {
        recorder.addEntry("CMD999");
    }
}
BENCHMARK(BM_RecordHeadAgain);

// An excluded text: two case-insensitive comparisons and nothing else.
void BM_RecordExcludedText(benchmark::State& state) {
    CHistoryRecorder recorder;
    fill(recorder, texts(1000, "CMD"));
    for (auto _ : state) {
        recorder.addEntry("(torvel)");
    }
}
BENCHMARK(BM_RecordExcludedText);

// Blocks and bytes held by a full history of texts of a given length.
void BM_FullHistoryMemory(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    // Only this benchmark counts blocks; the others run with the seam passing straight on.
    sim::crt::use_test_allocator(true);
    for (auto _ : state) {
        long before = sim::crt::live_blocks();
        CHistoryRecorder recorder;
        for (int i = 0; i < 1000; ++i) {
            std::string text = std::to_string(i);
            text.resize(length, 'x');
            recorder.addEntry(text.c_str());
        }
        state.counters["blocks"] = static_cast<double>(sim::crt::live_blocks() - before);
        state.counters["nodeBlocks"] = sim::mfc::block_count(recorder.entries());
    }
    sim::crt::use_test_allocator(false);
}
BENCHMARK(BM_FullHistoryMemory)->Arg(8)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
