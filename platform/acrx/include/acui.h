// The host's UI library.
#pragma once

#include <rxdefs.h>

// Makes the host's UI library ready for the calling module.
ACRX_API void InitAcUiDLL();
