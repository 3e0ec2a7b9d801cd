// The subset of the Windows interface that the modules and the host use on POSIX: the
// basic types, the library entry and its reasons, and the loader. A Windows build uses the
// real header instead.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef long LONG;
typedef void* LPVOID;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef const char* LPCTSTR;
typedef char TCHAR;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HWND__* HWND;
typedef int (*FARPROC)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define WINAPI
#define APIENTRY
#define CALLBACK

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#if defined(__GNUC__)
#define WIN32_EXPORT __attribute__((visibility("default")))
#else
#define WIN32_EXPORT
#endif

// The library entry that the loader calls on attach and detach.
typedef BOOL(WINAPI* DllEntryProc)(HINSTANCE instance, DWORD reason, LPVOID reserved);

extern "C" {
WIN32_EXPORT HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
WIN32_EXPORT FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
WIN32_EXPORT BOOL WINAPI FreeLibrary(HMODULE module);
WIN32_EXPORT DWORD WINAPI GetLastError();
}
