// The benchmarks of the module as the host runs it: a whole (torvel) round, a load and
// unload of TORVEL.ARX, and the reading of the settings file.
#pragma once

namespace bench {

void registerModuleBenchmarks();

}  // namespace bench
