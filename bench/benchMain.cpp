// The benchmark program: every row with its ratio to Torvel's row of the same workload.
//
//   recorder_bench [--cold_iterations=N] [Google Benchmark's flags]
//
// --cold_iterations: steps of each row that flushes the caches before every step (30
// unless told); a short run for a check that the benchmarks work can take 1.
// With --benchmark_out=FILE the rows, ratios included, are written to FILE as JSON.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "historyBench.h"
#include "moduleBench.h"

namespace {

// The ratio of a row to Torvel's row of the same workload, as the counter vs_torvel: a
// row's time over Torvel's (for memory rows, its bytes per entry over Torvel's), so that
// 2.0 means twice Torvel's cost. Torvel's row is named as the others with the design's
// name, the last part, replaced, and runs first.
class Ratios {
  public:
    void add(std::vector<benchmark::BenchmarkReporter::Run>& runs) {
        for (auto& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // The function's name, without the suffixes of its options (manual_time, ...).
            const std::string& name = run.run_name.function_name;
            std::size_t slash = name.rfind('/');
            if (slash == std::string::npos) {
                continue;
            }
            std::string key = name.substr(0, slash) + "|" + run.aggregate_name;
            double value = measure(run);
            if (name.compare(slash + 1, std::string::npos, "torvel") == 0) {
                mTorvel[key] = value;
            }
            // A spread has no ratio: only single runs, means and medians get one.
            bool spread = run.aggregate_name == "stddev" || run.aggregate_name == "cv";
            auto found = mTorvel.find(key);
            if (!spread && found != mTorvel.end() && found->second > 0) {
                run.counters["vs_torvel"] = value / found->second;
            }
        }
    }

  private:
    static double measure(const benchmark::BenchmarkReporter::Run& run) {
        auto bytes = run.counters.find("bytes_per_entry");
        return bytes != run.counters.end() ? bytes->second.value : run.GetAdjustedRealTime();
    }
    std::map<std::string, double> mTorvel;
};

Ratios gRatios;

template <typename Base>
class RatioReporter : public Base {
  public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        std::vector<benchmark::BenchmarkReporter::Run> withRatios = runs;
        gRatios.add(withRatios);
        Base::ReportRuns(withRatios);
    }
};

int takeColdIterations(int& argc, char** argv) {
    int iterations = 30;
    const char* flag = "--cold_iterations=";
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            iterations = std::max(1, std::atoi(argv[i] + std::strlen(flag)));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return iterations;
}

}  // namespace

int main(int argc, char** argv) {
    int coldIterations = takeColdIterations(argc, argv);
    bool toFile = false;
    // Colours only on a terminal, and not when told otherwise.
    bool colour = isatty(STDOUT_FILENO) != 0;
    for (int i = 1; i < argc; ++i) {
        toFile = toFile || std::strncmp(argv[i], "--benchmark_out=", 16) == 0;
        colour = colour && std::strcmp(argv[i], "--benchmark_color=false") != 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!bench::peersAgree()) {
        return 1;
    }
    bench::registerHistoryBenchmarks(coldIterations);
    bench::registerModuleBenchmarks();
    RatioReporter<benchmark::ConsoleReporter> display(
        colour ? benchmark::ConsoleReporter::OO_ColorTabular
               : benchmark::ConsoleReporter::OO_Tabular);
    if (toFile) {
        RatioReporter<benchmark::JSONReporter> file;
        benchmark::RunSpecifiedBenchmarks(&display, &file);
    } else {
        benchmark::RunSpecifiedBenchmarks(&display);
    }
    benchmark::Shutdown();
    return 0;
}
