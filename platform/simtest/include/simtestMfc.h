// The test plug-in's side of the MFC stand-in, for tests: a switch that makes MFC refuse
// extension libraries, and what MFC's module state and lists hold.
#pragma once

#include <afxcoll.h>

#include "simtest.h"

namespace simtest::mfc {

// Makes every AfxInitExtensionModule from now on refuse (or accept again).
SIMTEST_API void refuse_extension_modules(bool refuse);
// The resource-chain objects alive now, and the extension libraries attached now.
SIMTEST_API int resource_chain_length();
SIMTEST_API int attached_extension_count();
// Blocks of nodes that a string list holds now, for those who watch its memory.
SIMTEST_API int block_count(const CStringList& list);
// Brings the module state back to a fresh process's.
SIMTEST_API void reset();

}  // namespace simtest::mfc
