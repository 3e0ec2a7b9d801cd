// The host's services as the module sees them: looked up in the host's system registry at
// each use and taken only when they are of the expected class.
#pragma once

#include <accmd.h>
#include <aced.h>
#include <adslib.h>
#include <rxdlinkr.h>
#include <rxregsvc.h>

// The object kept under key, or none when the key is empty or its object has a class
// that does not derive from expected. An object without a class is taken.
AcRxObject* lookupService(const char* key, const AcRxClass* expected);

AcRxDynamicLinker* lookupDynamicLinker();
AcEditor* lookupEditor();
AcEdCommandStack* lookupCommandStack();
