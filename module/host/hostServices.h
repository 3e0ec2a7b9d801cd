// The host's services as the module sees them: looked up in the host's system registry at
// each use and taken only when they are of the expected class.
#pragma once

#include <accmd.h>
#include <aced.h>
#include <adslib.h>
#include <rxdlinkr.h>
#include <rxregsvc.h>

// The exports the host looks for are the module's only visible names.
#if defined(_WIN32)
#define TORVEL_EXPORT extern "C" __declspec(dllexport)
// Windows finds the library entry itself; it is not exported.
#define TORVEL_LIBRARY_ENTRY extern "C"
#else
#define TORVEL_EXPORT extern "C" __attribute__((visibility("default")))
// The platform's loader looks the library entry up by name, where Windows would call it.
#define TORVEL_LIBRARY_ENTRY TORVEL_EXPORT
#endif

// The object kept under key, or none when the key is empty or its object has a class
// that does not derive from expected. An object without a class is taken.
AcRxObject* lookupService(const char* key, const AcRxClass* expected);

AcRxDynamicLinker* lookupDynamicLinker();
AcEditor* lookupEditor();
AcEdCommandStack* lookupCommandStack();
