// What the MFC stand-in offers host programs and tests beside MFC's names.
#pragma once

#include <afxcoll.h>
#include <afxwin.h>
#include <testonly.h>

namespace sim::mfc {

// Makes the next AfxInitExtensionModule refuse (or accept again).
AFX_API void refuse_extension_modules(bool refuse);
// The resource-chain objects alive now, and the extension libraries attached now.
AFX_API int resource_chain_length();
AFX_API int attached_extension_count();
// Blocks of nodes that a string list holds now, for those who watch its memory.
AFX_API int block_count(const CStringList& list);
// Brings the module state back to a fresh process's.
AFX_API void reset();

}  // namespace sim::mfc
