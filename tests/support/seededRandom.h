// A small random number source that gives the same numbers on every machine and every
// run for the same seed, so that generated scripts and workloads can be replayed.
#pragma once

#include <cstdint>

class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : mState(seed) {}

    // A number from 0 to bound - 1.
    std::uint32_t below(std::uint32_t bound) {
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(mState >> 33) % bound;
    }

  private:
    std::uint64_t mState;
};
