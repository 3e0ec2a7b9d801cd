// The module-wide objects of the frame.
#pragma once

#include "frame/arxApplication.h"
#include "frame/extensionModule.h"
#include "host/moduleInstance.h"

extern CExtensionModuleState gExtensionModule;
extern CArxApplication gApp;
