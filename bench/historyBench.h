// The history's benchmarks: Torvel's recorder beside its peers.
#pragma once

namespace bench {

// Registers every case, text set, history size and cache state for every design, and the
// memory that a full history holds. Cold rows run coldIterations steps each, as each step
// first flushes the caches.
void registerHistoryBenchmarks(int coldIterations);
// Whether all designs leave the same history after the same texts, for every workload.
bool peersAgree();

}  // namespace bench
