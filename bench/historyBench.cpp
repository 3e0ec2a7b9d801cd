// Recording one text, the operation the host runs at every command, measured for Torvel's
// recorder and its peers on identical workloads: the same texts, the same history before
// each step, the same texts recorded, warm and with the caches flushed before each step.
#include "historyBench.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "peers.h"
#include "textSets.h"

namespace bench {
namespace {

enum class Case { kNew, kHead, kMiddle, kTail, kExcluded };
constexpr Case kCases[] = {Case::kNew, Case::kHead, Case::kMiddle, Case::kTail, Case::kExcluded};
constexpr TextSet kSets[] = {TextSet::kRealistic, TextSet::kShort, TextSet::kLong};
constexpr std::size_t kSizes[] = {10, 100, 1000};

const char* caseName(Case kind) {
    switch (kind) {
        case Case::kNew:
            return "new";
        case Case::kHead:
            return "head";
        case Case::kMiddle:
            return "middle";
        case Case::kTail:
            return "tail";
        case Case::kExcluded:
            return "excluded";
    }
    return "?";
}

// A history of `size` texts and the texts to record into it, in a cycle that leaves the
// history, after each step, in the state the case names again: a new text finds a history
// without it, a middle text is always the one at the middle place, and so on.
struct Workload {
    std::vector<std::string> texts;
    std::vector<const char*> fill;  // oldest first
    std::vector<const char*> cycle;
    // A new text makes a history below its capacity one longer, so each step's text is
    // forgotten again, outside the time measured.
    bool forgetEach = false;
};

// texts holds 2 * size distinct texts; the history is filled with the first size of them.
Workload makeWorkload(TextSet set, std::size_t size, Case kind) {
    Workload workload;
    workload.texts = makeTexts(set, 2 * size);
    const auto& texts = workload.texts;
    for (std::size_t i = 0; i < size; ++i) {
        workload.fill.push_back(texts[i].c_str());
    }
    // The history from the head: texts[size - 1], ..., texts[0].
    auto atPlace = [&](std::size_t place) { return texts[size - 1 - place].c_str(); };
    switch (kind) {
        case Case::kNew:
            if (size < kCapacity) {
                for (std::size_t i = size; i < 2 * size; ++i) {
                    workload.cycle.push_back(texts[i].c_str());
                }
                workload.forgetEach = true;
                break;
            }
            // A full history always holds the last `size` texts recorded, and the next one
            // was last recorded 2 * size steps ago.
            for (std::size_t i = 0; i < 2 * size; ++i) {
                workload.cycle.push_back(texts[(size + i) % (2 * size)].c_str());
            }
            break;
        case Case::kHead:
            workload.cycle.push_back(atPlace(0));
            break;
        case Case::kMiddle:
        case Case::kTail: {
            // Moving the text at place p to the head moves places 0..p-1 down by one, so the
            // text at p is next the one that was at p-1; after p+1 steps the history is back.
            std::size_t place = kind == Case::kMiddle ? size / 2 : size - 1;
            for (std::size_t i = 0; i <= place; ++i) {
                workload.cycle.push_back(atPlace(place - i));
            }
            break;
        }
        case Case::kExcluded:
            for (const char* text : {"(torvel)", "(C:TO)", "(TORVEL)", "(c:to)"}) {
                workload.cycle.push_back(text);
            }
            break;
    }
    return workload;
}

// Workloads live for the whole run; every design measured on one reads the same one.
std::deque<Workload>& workloads() {
    static std::deque<Workload> all;
    return all;
}

// Evicts every cache level by writing a buffer twice the size of the largest cache.
class CacheFlusher {
  public:
    CacheFlusher() {
        std::size_t largest = 0;
        for (const auto& cache : benchmark::CPUInfo::Get().caches) {
            largest = std::max(largest, static_cast<std::size_t>(cache.size));
        }
        mBuffer.assign(std::max<std::size_t>(2 * largest, 64u << 20), 0);
    }
    void flush() {
        for (std::size_t at = 0; at < mBuffer.size(); at += 64) {
            mBuffer[at] = static_cast<char>(mBuffer[at] + 1);
        }
        benchmark::ClobberMemory();
    }

  private:
    std::vector<char> mBuffer;
};

CacheFlusher& flusher() {
    static CacheFlusher instance;
    return instance;
}

template <typename Peer>
void fill(Peer& peer, const Workload& workload) {
    for (const char* text : workload.fill) {
        peer.record(text);
    }
}

// What reading the clock twice costs, taken off every step timed by hand.
double clockCost() {
    static const double cost = [] {
        std::vector<double> samples;
        for (int i = 0; i < 10001; ++i) {
            auto start = std::chrono::steady_clock::now();
            auto end = std::chrono::steady_clock::now();
            samples.push_back(std::chrono::duration<double>(end - start).count());
        }
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        return samples[samples.size() / 2];
    }();
    return cost;
}

// Each step timed by hand, after flushing the caches when cold.
template <typename Peer>
void recordTimed(benchmark::State& state, const Workload& workload, bool cold) {
    auto peer = std::make_unique<Peer>();
    fill(*peer, workload);
    const auto& cycle = workload.cycle;
    const double cost = clockCost();
    std::size_t next = 0;
    for (auto _ : state) {
        if (cold) {
            flusher().flush();
        }
        auto start = std::chrono::steady_clock::now();
        peer->record(cycle[next]);
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count() - cost;
        state.SetIterationTime(std::max(seconds, 0.0));
        if (workload.forgetEach) {
            peer->forgetNewest();
        }
        if (++next == cycle.size()) {
            next = 0;
        }
    }
}

template <typename Peer>
void recordWarm(benchmark::State& state, const Workload& workload) {
    if (workload.forgetEach) {
        recordTimed<Peer>(state, workload, false);
        return;
    }
    auto peer = std::make_unique<Peer>();
    fill(*peer, workload);
    const auto& cycle = workload.cycle;
    std::size_t next = 0;
    for (auto _ : state) {
        peer->record(cycle[next]);
        if (++next == cycle.size()) {
            next = 0;
        }
    }
}

// Bytes the allocator holds for a full history, per entry: every block with its
// allocator's overhead, as mallinfo2 counts them, the history's own array included.
template <typename Peer>
void memoryPerEntry(benchmark::State& state, const Workload& workload) {
    double bytes = 0;
    for (auto _ : state) {
        // Readline keeps its array of entries once it has one, even when its history is
        // cleared: that block is counted as the history's too.
        std::size_t kept = 0;
        if constexpr (std::is_same_v<Peer, ReadlinePeer>) {
            if (HIST_ENTRY** array = history_list()) {
                kept = malloc_usable_size(array) + sizeof(std::size_t);
            }
        }
        struct mallinfo2 before = mallinfo2();
        auto peer = std::make_unique<Peer>();
        fill(*peer, workload);
        struct mallinfo2 after = mallinfo2();
        bytes = static_cast<double>((after.uordblks + after.hblkhd) -
                                    (before.uordblks + before.hblkhd) + kept);
        benchmark::DoNotOptimize(peer.get());
    }
    state.counters["bytes_per_entry"] = bytes / static_cast<double>(workload.fill.size());
}

// The floor of any pass over the recorder's list: from the head to the tail, reading each
// node's length and nothing else.
void walkTheList(benchmark::State& state, const Workload& workload) {
    TorvelPeer peer;
    fill(peer, workload);
    CStringList& entries = peer.entries();
    for (auto _ : state) {
        int lengths = 0;
        for (POSITION position = entries.GetHeadPosition(); position != nullptr;) {
            lengths += entries.GetNext(position).GetLength();
        }
        benchmark::DoNotOptimize(lengths);
    }
}

// What the recorder pays once after the picker may have changed its list: the list handed
// out, and the next recording (the head again, which changes nothing) rebuilds the index.
void rebuildTheIndex(benchmark::State& state, const Workload& workload) {
    TorvelPeer peer;
    fill(peer, workload);
    CHistoryRecorder& recorder = peer.recorder();
    for (auto _ : state) {
        CStringList& entries = recorder.entries();
        recorder.addEntry(entries.GetHead());
        benchmark::DoNotOptimize(entries.GetCount());
    }
}

template <typename Peer>
void registerPeer(const std::string& prefix, const Workload& workload, int coldIterations) {
    auto* warm = benchmark::RegisterBenchmark(
        (prefix + "/warm/" + Peer::kName).c_str(),
        [&workload](benchmark::State& state) { recordWarm<Peer>(state, workload); });
    if (workload.forgetEach) {
        warm->UseManualTime();
    }
    auto* cold = benchmark::RegisterBenchmark(
        (prefix + "/cold/" + Peer::kName).c_str(),
        [&workload](benchmark::State& state) { recordTimed<Peer>(state, workload, true); });
    cold->UseManualTime()->Iterations(coldIterations);
}

// Real use: before every `every`th recording the list goes out and comes back unchanged,
// lent to a (torvel) round whose picker removes nothing (Peer::recall) or handed out to
// code that may change it in any way (Peer::handOut); the texts those of the workload's
// cycle.
template <typename Peer>
void recordWithRounds(benchmark::State& state, Peer& peer, const Workload& workload, int every,
                      void (Peer::*round)()) {
    const auto& cycle = workload.cycle;
    std::size_t next = 0;
    int sinceRound = 0;
    for (auto _ : state) {
        if (++sinceRound == every) {
            (peer.*round)();
            sinceRound = 0;
        }
        peer.record(cycle[next]);
        if (++next == cycle.size()) {
            next = 0;
        }
    }
}

// A removal cycle: the list lent to the picker (Peer::removeLent) or handed out
// (Peer::removeHandedOut), the middle text removed there, and that text recorded again;
// only the recording is timed.
template <typename Peer>
void recordAfterRemoval(benchmark::State& state, Peer& peer, std::size_t size,
                        std::string (Peer::*remove)(int)) {
    const double cost = clockCost();
    for (auto _ : state) {
        std::string text = (peer.*remove)(static_cast<int>(size / 2));
        auto start = std::chrono::steady_clock::now();
        peer.record(text.c_str());
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count() - cost;
        state.SetIterationTime(std::max(seconds, 0.0));
    }
}

constexpr int kRecallEvery[] = {1, 2, 3, 10, 100};

// How the list goes out between two recordings: lent to the picker, which may only remove
// texts, at each recall, or handed out to code that may change it in any way.
template <typename Peer>
struct Outing {
    const char* rounds;   // the rows' name for a round that changes nothing
    const char* removal;  // the rows' name for a round that removes the middle text
    void (Peer::*round)();
    std::string (Peer::*remove)(int);
    bool everySteps;  // a round before every 1, 2, 3, 10 and 100 recordings, or every one
};

template <typename Peer>
std::vector<Outing<Peer>> outings() {
    return {{"recall", "picker_removal", &Peer::recall, &Peer::removeLent, true},
            {"handout", "handout_removal", &Peer::handOut, &Peer::removeHandedOut, false}};
}

template <typename Peer>
void registerRealUse(const std::string& set, const Workload& middle, const Workload* full,
                     std::size_t size) {
    for (const Outing<Peer>& outing : outings<Peer>()) {
        auto round = outing.round;
        for (int every : kRecallEvery) {
            if (every != 1 && !outing.everySteps) {
                break;
            }
            std::string prefix = std::string("realuse/") + outing.rounds + "_every_" +
                                 std::to_string(every) + "/" + set + "/";
            benchmark::RegisterBenchmark(
                (prefix + "middle/" + std::to_string(size) + "/" + Peer::kName).c_str(),
                [&middle, every, round](benchmark::State& state) {
                    auto peer = std::make_unique<Peer>();
                    fill(*peer, middle);
                    recordWithRounds(state, *peer, middle, every, round);
                });
            if (full != nullptr) {
                benchmark::RegisterBenchmark(
                    (prefix + "new/" + std::to_string(size) + "/" + Peer::kName).c_str(),
                    [full, every, round](benchmark::State& state) {
                        auto peer = std::make_unique<Peer>();
                        fill(*peer, *full);
                        recordWithRounds(state, *peer, *full, every, round);
                    });
            }
        }
        auto remove = outing.remove;
        benchmark::RegisterBenchmark(("realuse/" + std::string(outing.removal) + "/" + set + "/" +
                                      std::to_string(size) + "/" + Peer::kName)
                                         .c_str(),
                                     [&middle, size, remove](benchmark::State& state) {
                                         auto peer = std::make_unique<Peer>();
                                         fill(*peer, middle);
                                         recordAfterRemoval(state, *peer, size, remove);
                                     })
            ->UseManualTime();
    }
}

// Texts crafted against the recorder's own key, which an outside user cannot know: every
// one of them on one home slot of its index, so that all but the first few find no slot
// within the probe limit and the recorder walks its list. One recorder per size, whose key
// the texts were made with, kept for the whole run.
struct Crafted {
    std::unique_ptr<TorvelPeer> victim;
    Workload workload;
};

Crafted& crafted(std::size_t size) {
    static std::deque<std::pair<std::size_t, Crafted>> all;
    for (auto& entry : all) {
        if (entry.first == size) {
            return entry.second;
        }
    }
    all.emplace_back(size, Crafted{});
    Crafted& made = all.back().second;
    made.victim = std::make_unique<TorvelPeer>();
    const CTextIndex& index = made.victim->recorder().index();
    std::uint32_t home = 0;
    for (long i = 0; made.workload.texts.size() < 2 * size; ++i) {
        std::string text = "(setq crafted " + std::to_string(i) + ")";
        std::uint32_t slot = static_cast<std::uint32_t>(
            CTextIndex::homeSlot(index.hashOf(text.c_str(), text.size())));
        if (made.workload.texts.empty()) {
            home = slot;
        }
        if (slot == home) {
            made.workload.texts.push_back(text);
        }
    }
    const auto& texts = made.workload.texts;
    for (std::size_t i = 0; i < size; ++i) {
        made.workload.fill.push_back(texts[i].c_str());
    }
    // The middle text again and again, as the middle case does.
    std::size_t place = size / 2;
    for (std::size_t i = 0; i <= place; ++i) {
        made.workload.cycle.push_back(texts[size - 1 - (place - i)].c_str());
    }
    return made;
}

// The crafted texts: the recorder made them against fills its list anew (handed out, so its
// index is rebuilt), and Readline records the same texts. Rows steady, with a round before
// every recording, and a round's removal, the list lent to the picker or handed out.
template <typename Peer>
void registerCraftedFor(Crafted& made, std::size_t size) {
    // The recorder that the texts were made against, or a new Readline.
    auto filled = [&made]() -> std::unique_ptr<Peer> {
        if constexpr (std::is_same_v<Peer, TorvelPeer>) {
            made.victim->entries().RemoveAll();
            fill(*made.victim, made.workload);
            return nullptr;
        } else {
            auto peer = std::make_unique<Peer>();
            fill(*peer, made.workload);
            return peer;
        }
    };
    auto peerOf = [&made](std::unique_ptr<Peer>& own) -> Peer& {
        if constexpr (std::is_same_v<Peer, TorvelPeer>) {
            return *made.victim;
        } else {
            return *own;
        }
    };
    std::string sizeName = std::to_string(size);
    benchmark::RegisterBenchmark(
        ("crafted/one_slot/steady/middle/" + sizeName + "/" + Peer::kName).c_str(),
        [&made, filled, peerOf](benchmark::State& state) {
            auto own = filled();
            recordWithRounds(state, peerOf(own), made.workload, -1, &Peer::recall);
        });
    for (const Outing<Peer>& outing : outings<Peer>()) {
        auto round = outing.round;
        benchmark::RegisterBenchmark(("crafted/one_slot/" + std::string(outing.rounds) +
                                      "_every_1/middle/" + sizeName + "/" + Peer::kName)
                                         .c_str(),
                                     [&made, filled, peerOf, round](benchmark::State& state) {
                                         auto own = filled();
                                         recordWithRounds(state, peerOf(own), made.workload, 1,
                                                          round);
                                     });
        auto remove = outing.remove;
        benchmark::RegisterBenchmark(
            ("crafted/one_slot/" + std::string(outing.removal) + "/" + sizeName + "/" + Peer::kName)
                .c_str(),
            [filled, peerOf, size, remove](benchmark::State& state) {
                auto own = filled();
                recordAfterRemoval(state, peerOf(own), size, remove);
            })
            ->UseManualTime();
    }
}

void registerCrafted(std::size_t size) {
    Crafted& made = crafted(size);
    registerCraftedFor<TorvelPeer>(made, size);
    registerCraftedFor<ReadlinePeer>(made, size);
}

template <typename Peer>
std::vector<std::string> afterCycles(const Workload& workload, std::size_t steps) {
    Peer peer;
    fill(peer, workload);
    for (std::size_t i = 0; i < steps; ++i) {
        peer.record(workload.cycle[i % workload.cycle.size()]);
        if (workload.forgetEach && i + 1 < steps) {
            peer.forgetNewest();
        }
    }
    return peer.texts();
}

}  // namespace

void registerHistoryBenchmarks(int coldIterations) {
    for (Case kind : kCases) {
        for (TextSet set : kSets) {
            for (std::size_t size : kSizes) {
                workloads().push_back(makeWorkload(set, size, kind));
                const Workload& workload = workloads().back();
                std::string prefix = std::string("history/") + caseName(kind) + "/" +
                                     textSetName(set) + "/" + std::to_string(size);
                // Torvel first: the ratio of every row is taken against its row.
                registerPeer<TorvelPeer>(prefix, workload, coldIterations);
                registerPeer<ReadlinePeer>(prefix, workload, coldIterations);
                registerPeer<ContiguousArrayPeer>(prefix, workload, coldIterations);
                registerPeer<HashedListPeer>(prefix, workload, coldIterations);
                registerPeer<FloorPeer>(prefix, workload, coldIterations);
            }
        }
    }
    // Real use first: recalls between the recordings, a picker's removal, crafted texts.
    for (TextSet set : kSets) {
        for (std::size_t size : kSizes) {
            workloads().push_back(makeWorkload(set, size, Case::kMiddle));
            const Workload& middle = workloads().back();
            const Workload* full = nullptr;
            if (size == kCapacity) {
                workloads().push_back(makeWorkload(set, size, Case::kNew));
                full = &workloads().back();
            }
            registerRealUse<TorvelPeer>(textSetName(set), middle, full, size);
            registerRealUse<ReadlinePeer>(textSetName(set), middle, full, size);
        }
    }
    for (std::size_t size : kSizes) {
        registerCrafted(size);
    }
    for (TextSet set : kSets) {
        workloads().push_back(makeWorkload(set, kCapacity, Case::kNew));
        const Workload& workload = workloads().back();
        benchmark::RegisterBenchmark(
            (std::string("floor/list_walk/") + textSetName(set) + "/1000").c_str(),
            [&workload](benchmark::State& state) { walkTheList(state, workload); });
        benchmark::RegisterBenchmark(
            (std::string("recorder/index_rebuild/") + textSetName(set) + "/1000").c_str(),
            [&workload](benchmark::State& state) { rebuildTheIndex(state, workload); });
        std::string prefix = std::string("memory/") + textSetName(set) + "/1000/";
        auto add = [&](const char* name, void (*run)(benchmark::State&, const Workload&)) {
            benchmark::RegisterBenchmark((prefix + name).c_str(), [&workload,
                                                                   run](benchmark::State& state) {
                run(state, workload);
            })->Unit(benchmark::kMicrosecond);
        };
        add(TorvelPeer::kName, memoryPerEntry<TorvelPeer>);
        add(ReadlinePeer::kName, memoryPerEntry<ReadlinePeer>);
        add(ContiguousArrayPeer::kName, memoryPerEntry<ContiguousArrayPeer>);
        add(HashedListPeer::kName, memoryPerEntry<HashedListPeer>);
        add(FloorPeer::kName, memoryPerEntry<FloorPeer>);
    }
}

bool peersAgree() {
    bool agree = true;
    for (Case kind : kCases) {
        for (TextSet set : kSets) {
            for (std::size_t size : {std::size_t{10}, std::size_t{100}}) {
                Workload workload = makeWorkload(set, size, kind);
                // Two and a half cycles, so that the history is checked mid-cycle too.
                std::size_t steps = workload.cycle.size() * 5 / 2 + 1;
                std::vector<std::string> expected = afterCycles<TorvelPeer>(workload, steps);
                bool same = afterCycles<ReadlinePeer>(workload, steps) == expected &&
                            afterCycles<ContiguousArrayPeer>(workload, steps) == expected &&
                            afterCycles<HashedListPeer>(workload, steps) == expected &&
                            afterCycles<FloorPeer>(workload, steps) == expected &&
                            expected.size() == size + (workload.forgetEach ? 1 : 0);
                if (!same) {
                    std::fprintf(stderr, "the designs disagree on %s/%s/%zu\n", caseName(kind),
                                 textSetName(set), size);
                    agree = false;
                }
            }
        }
    }
    return agree;
}

}  // namespace bench
