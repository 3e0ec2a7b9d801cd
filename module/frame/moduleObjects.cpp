// Both objects are defined here, in this order, so that the run-time library constructs
// the extension record before the application and destroys them the other way round.
#include "frame/moduleObjects.h"

CExtensionModuleState gExtensionModule{};
CArxApplication gApp;
