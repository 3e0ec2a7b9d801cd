// One whole life of the module, replayed and compared with the expected command line and
// call log. Set TORVEL_UPDATE_GOLDENS=1 to rewrite the expected file after a deliberate
// change.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "moduleHarness.h"

namespace {

class WholeLifeTest : public ModuleTest {};

// Builds the text that the test compares: the value of each scripted recall as it happens, then
// the call log and the command line. Both are read after the unload, so that what the module does
// on its way out is included. A failed load is returned as text, which puts its reason into the
// comparison.
std::string replay() {
    std::ostringstream out;
    std::string why;
    if (!sim::host::load_application(TORVEL_ARX_PATH, &why)) {
        return "load failed: " + why;
    }
    static const char* const commands[] = {"LINE", "CIRCLE", "ZOOM", "ERASE", "MOVE", "line"};
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0) {
            // The number wraps at 40, so later passes send texts that were sent before: i = 0, 120
            // and 240 each give (setq n 0).
            sim::host::run_lisp_line("(setq n " + std::to_string(i % 40) + ")");
        } else {
            sim::host::run_host_command(commands[i % 6]);
        }
        // True at i = 49, 99 and so on up to 299, six times in all, where i % 7 gives the indexes
        // 0 to 5. The choice is scripted before the call that needs it.
        if (i % 50 == 49) {
            sim::host::run_lisp_line("(C:TO)");
            simtest::picker::script_choose_index(i % 7);
            sim::host::LispResult result =
                simtest::host::run_lisp_call(*sim::host::find_lisp_definition("torvel"));
            out << "(torvel) -> "
                << (result.kind == sim::host::LispResult::kString
                        ? simtest::host::quote(result.text)
                        : std::string("nil"))
                << "\n";
        }
        if (i == 150) {
            simtest::host::new_drawing();
        }
    }
    simtest::picker::script_cancel();
    simtest::host::run_lisp_call(*sim::host::find_lisp_definition("torvel"));
    sim::host::unload_application("TORVEL.ARX", &why);

    out << "--- call log ---\n";
    for (const std::string& line : simtest::call_log()) {
        out << line << "\n";
    }
    out << "--- command line ---\n";
    std::istringstream printed(simtest::host::transcript());
    for (std::string line; std::getline(printed, line);) {
        out << simtest::host::quote(line) << "\n";
    }
    return out.str();
}

TEST_F(WholeLifeTest, TranscriptAndCallLogMatchTheExpectedFile) {
    TemporaryDirectory directory;
    directory.write("ZUV_DCL.CFG", "WIDTH = 640,480\n");
    std::string actual = replay();
    // Being set is enough, whatever the value. The skip keeps a rewriting run from being reported
    // as a passed comparison.
    if (std::getenv("TORVEL_UPDATE_GOLDENS") != nullptr) {
        std::ofstream(TORVEL_WHOLE_LIFE_EXPECTED, std::ios::binary) << actual;
        GTEST_SKIP() << "rewrote " << TORVEL_WHOLE_LIFE_EXPECTED;
    }
    std::ifstream file(TORVEL_WHOLE_LIFE_EXPECTED, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << TORVEL_WHOLE_LIFE_EXPECTED;
    std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(actual, expected);
}

}  // namespace
