// picker_filter_bench: the picker's filter as a keystroke runs it, on the texts of a full
// history: each of the queries below applied to a list opened once, on realistic texts and
// on 1,000 long ones (about 1,000 bytes each); and the opening itself, which prepares the
// texts. bench/pickerFilterVsFzf.sh runs it beside `fzf --filter` on the same texts and
// queries; with --write-texts DIR it writes the two sets there, a text a line, most recent
// first, and exits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pickerList.h"
#include "textSets.h"

namespace {

constexpr int kCodePage = 949;
constexpr std::size_t kTexts = 1000;

// The queries, one of each kind a user types: fuzzy ones of growing length, exact ones ('),
// prefixes (^), a suffix ($), a negation (!), a second term and an alternative (|).
const char* const kQueries[] = {
    "l",    "li",        "lin",  "line", "'l",       "'lin",    "'(command", "^(",
    "^(se", "^(command", "lin$", "!lin", "(command", "set rad", "lin | arc", "zoom",
};

const std::vector<std::string>& textsOf(bool longOnes) {
    static const std::vector<std::string> realistic =
        bench::makeTexts(bench::TextSet::kRealistic, kTexts);
    static const std::vector<std::string> lengthy = bench::makeTexts(bench::TextSet::kLong, kTexts);
    return longOnes ? lengthy : realistic;
}

void keystroke(benchmark::State& state, bool longOnes, const char* query) {
    qam::picker::PickerList list(textsOf(longOnes), kCodePage);
    std::size_t shown = 0;
    for (auto _ : state) {
        list.setFilter(query);
        shown = list.shown().size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = static_cast<double>(shown);
}

void opening(benchmark::State& state, bool longOnes) {
    for (auto _ : state) {
        qam::picker::PickerList list(textsOf(longOnes), kCodePage);
        benchmark::DoNotOptimize(list.shown().data());
    }
}

bool writeTexts(const std::string& folder) {
    for (bool longOnes : {false, true}) {
        std::string path = folder + (longOnes ? "/long.txt" : "/realistic.txt");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        for (const std::string& text : textsOf(longOnes)) {
            std::fprintf(file, "%s\n", text.c_str());
        }
        std::fclose(file);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-texts") == 0) {
        return writeTexts(argv[2]) ? 0 : 1;
    }
    for (bool longOnes : {false, true}) {
        const std::string set = longOnes ? "long" : "realistic";
        benchmark::RegisterBenchmark(("opening/" + set).c_str(), opening, longOnes);
        for (const char* query : kQueries) {
            benchmark::RegisterBenchmark(("keystroke/" + set + "/" + query).c_str(), keystroke,
                                         longOnes, query);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
