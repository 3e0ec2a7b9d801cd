/*
 * Defines the handle that CResourceOverride installs as MFC's resource handle.
 */
#include "host/moduleInstance.h"

HINSTANCE gModuleInstance = nullptr;
