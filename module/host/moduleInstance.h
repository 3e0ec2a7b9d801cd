// The module's instance handle, as the loader gave it at process attach.
#pragma once

#include <windows.h>

// Zero until the library is attached to the process.
extern HINSTANCE gModuleInstance;
