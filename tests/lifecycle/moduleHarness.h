// Loads the real TORVEL.ARX through the host's dynamic linker and drives it as the host
// does: messages, editor notifications and LISP calls.
#pragma once

#include <string>
#include <vector>

#include "platformFixture.h"

class ModuleTest : public PlatformTest {
  protected:
    void TearDown() override;

    // Loads the module; fails the test when it cannot be loaded.
    sim::host::Application& load();
    void unload();
    // Evaluates (torvel) and gives the LISP result the module set.
    sim::host::LispResult callTorvel();
    // The texts the picker was shown at its last call, most recent first.
    std::vector<std::string> lastPickerItems();
};
