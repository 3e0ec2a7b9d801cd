// The ordered log of the platform calls that modules made, kept only while it is on. The
// platform libraries reach it through the plug-in's entry simtest_call_log.
#include <unordered_map>

#include "simtest.h"
#include "testPlugin.h"

namespace simtest {
namespace {

struct LogState {
    bool on = false;
    std::vector<std::string> lines;
    std::unordered_map<const void*, int> names;
};

LogState& state() {
    static LogState instance;
    return instance;
}

constexpr simplugin::CallLog kCallLog = {recording_calls, log_call, object_name};

}  // namespace

bool recording_calls() {
    return state().on;
}

void record_calls(bool on) {
    state().on = on;
    if (!on) {
        clear_call_log();
    }
}

void log_call(const std::string& line) {
    state().lines.push_back(line);
}

const std::vector<std::string>& call_log() {
    return state().lines;
}

void clear_call_log() {
    state().lines.clear();
    state().names.clear();
}

std::string object_name(const void* object) {
    if (object == nullptr) {
        return "null";
    }
    auto& names = state().names;
    auto found = names.find(object);
    int number = found != names.end() ? found->second : 0;
    if (number == 0) {
        number = static_cast<int>(names.size()) + 1;
        names.emplace(object, number);
    }
    return "@" + std::to_string(number);
}

}  // namespace simtest

extern "C" SIMTEST_API const simplugin::CallLog* simtest_call_log() {
    return &simtest::kCallLog;
}
