// The module's entries: the library entry that the loader calls when the library is
// attached to or detached from a process, and the three exports the host looks for. They
// are the module's only visible names.
#pragma once

#include <windows.h>

#if defined(_WIN32)
#define TORVEL_EXPORT extern "C" __declspec(dllexport)
// Windows finds the library entry itself; it is not exported.
#define TORVEL_LIBRARY_ENTRY extern "C"
#else
#define TORVEL_EXPORT extern "C" __attribute__((visibility("default")))
// The platform's loader looks the library entry up by name, where Windows would call it.
#define TORVEL_LIBRARY_ENTRY TORVEL_EXPORT
#endif

// Records the instance and attaches the module to MFC at process attach, detaches it at
// process detach; never refuses the attachment.
TORVEL_LIBRARY_ENTRY BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
// Hands every application message of the host to the application object.
TORVEL_EXPORT int acrxEntryPoint(int msg, void* pkt);
TORVEL_EXPORT void _SetacrxPtp();
// The API version handshake with the host's loader.
TORVEL_EXPORT int acrxGetApiVersion(int version);
