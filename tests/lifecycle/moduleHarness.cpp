#include "moduleHarness.h"

void ModuleTest::TearDown() {
    simtest::host::unload_all_applications();
    PlatformTest::TearDown();
}

sim::host::Application& ModuleTest::load() {
    std::string why;
    bool loaded = sim::host::load_application(TORVEL_ARX_PATH, &why);
    EXPECT_TRUE(loaded) << why;
    sim::host::Application* application = sim::host::find_application("TORVEL.ARX");
    // The function returns a reference, so without an application it can only throw.
    if (application == nullptr) {
        throw std::runtime_error("TORVEL.ARX did not load: " + why);
    }
    return *application;
}

void ModuleTest::unload() {
    std::string why;
    EXPECT_TRUE(sim::host::unload_application("TORVEL.ARX", &why)) << why;
}

sim::host::LispResult ModuleTest::callTorvel() {
    const sim::host::LispDefinition* torvel = sim::host::find_lisp_definition("torvel");
    if (torvel == nullptr) {
        ADD_FAILURE() << "torvel is not defined";
        return {};
    }
    return simtest::host::run_lisp_call(*torvel);
}

std::vector<std::string> ModuleTest::lastPickerItems() {
    const auto& calls = simtest::picker::calls();
    return calls.empty() ? std::vector<std::string>{} : calls.back().items;
}
