#include "moduleBench.h"

#include <adslib.h>
#include <benchmark/benchmark.h>
#include <pickersim.h>
#include <simtestHost.h>
#include <simtestMfc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "startup/settingsTable.h"
#include "textSets.h"

namespace bench {
namespace {

// A fresh platform, and a temporary current directory holding the module's settings file
// as the examples ship it, for as long as the object lives.
class ModuleScene {
  public:
    ModuleScene() {
        resetPlatform();
        char pattern[] = "/tmp/torvel-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        mFolder = pattern;
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        write("ZUV_DCL.CFG",
              "; ZUV dialog settings\nTorvelDialogPosition = 120,80\n"
              "TorvelDialogSize = 480,360\nTorvelListColumns = 1,72\n");
    }
    ~ModuleScene() {
        simtest::host::unload_all_applications();
        resetPlatform();
        std::filesystem::current_path(mPrevious);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    ModuleScene(const ModuleScene&) = delete;
    ModuleScene& operator=(const ModuleScene&) = delete;

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(mFolder / name, std::ios::binary) << content;
    }
    static bool load(benchmark::State& state) {
        std::string why;
        if (!sim::host::load_application(TORVEL_ARX_PATH, &why)) {
            state.SkipWithError(("TORVEL.ARX did not load: " + why).c_str());
            return false;
        }
        return true;
    }

  private:
    static void resetPlatform() {
        simtest::host::reset();
        simtest::mfc::reset();
        simtest::picker::reset();
    }
    std::filesystem::path mFolder;
    std::filesystem::path mPrevious;
};

// (torvel) on a full history: the banner, the picker shown the thousand texts and
// answering with the middle one, the answer recorded and handed back to LISP.
void BM_RecallRound(benchmark::State& state) {
    ModuleScene scene;
    if (!ModuleScene::load(state)) {
        return;
    }
    for (const std::string& text : makeTexts(TextSet::kRealistic, 1000)) {
        if (text[0] == '(') {
            sim::host::run_lisp_line(text);
        } else {
            sim::host::run_host_command(text);
        }
    }
    const sim::host::LispDefinition* torvel = sim::host::find_lisp_definition("torvel");
    if (torvel == nullptr) {
        state.SkipWithError("torvel is not defined");
        return;
    }
    for (auto _ : state) {
        simtest::picker::script_choose_index(500);
        sim::host::LispResult result = simtest::host::run_lisp_call(*torvel);
        benchmark::DoNotOptimize(result);
        simtest::host::clear_transcript();
    }
}

// The module's whole life in the host: load, start-up with the settings file, the first
// drawing, shut-down, unload.
void BM_LoadStartUnloadRound(benchmark::State& state) {
    ModuleScene scene;
    for (auto _ : state) {
        if (!ModuleScene::load(state)) {
            return;
        }
        std::string why;
        if (!sim::host::unload_application("TORVEL.ARX", &why)) {
            state.SkipWithError(("TORVEL.ARX did not unload: " + why).c_str());
            return;
        }
        simtest::host::clear_transcript();
    }
}

// Reading a settings file of 100 setting lines into an empty table.
void BM_LoadSettings100Lines(benchmark::State& state) {
    ModuleScene scene;
    std::string content;
    for (int i = 0; i < 100; ++i) {
        content += "TorvelSetting" + std::to_string(i) + " = " + std::to_string(i * 7) + "," +
                   std::to_string(1000 - i) + "\n";
    }
    scene.write("BENCH.CFG", content);
    auto table = std::make_unique<CSettingsTable>();
    for (auto _ : state) {
        // Each reading fills an empty table, as the one start-up of a load does.
        for (SettingRecord& record : table->mRecords) {
            record.name[0] = 0;
        }
        if (table->loadSettings("BENCH") != RTNORM || table->mCount != 100) {
            state.SkipWithError("the settings file was not read whole");
            return;
        }
    }
}

}  // namespace

void registerModuleBenchmarks() {
    benchmark::RegisterBenchmark("module/recall_round/1000", BM_RecallRound)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("module/load_start_unload_round", BM_LoadStartUnloadRound)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("module/load_settings/100_lines", BM_LoadSettings100Lines)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
