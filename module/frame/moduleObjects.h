// The module-wide objects of the frame.
#pragma once

#include <windows.h>

#include "frame/arxApplication.h"
#include "frame/extensionModule.h"

extern CExtensionModuleState gExtensionModule;
extern CArxApplication gApp;
// The module's instance handle; zero until the library is attached to the process.
extern HINSTANCE gModuleInstance;
