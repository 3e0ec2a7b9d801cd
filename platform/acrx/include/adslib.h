// The host's ADS interface: status codes, LISP definitions and results, command-line
// output and the main window.
#pragma once

#include <rxdefs.h>
#include <windows.h>

#define RTNORM 5100
#define RTNONE 5000
#define RTERROR (-5001)
#define RTCAN (-5002)

extern "C" {
// Defines a LISP function of the calling application under the given function code.
ACRX_API int acedDefun(const char* name, int funcNumber);
ACRX_API int acedUndef(const char* name, int funcNumber);
// Lets other applications call the function with the given code directly.
ACRX_API int acedRegFunc(int (*function)(), int funcNumber);
// The code under which the function now being evaluated was defined.
ACRX_API int acedGetFunCode();
ACRX_API int acedRetStr(const char* text);
ACRX_API int acedRetNil();
ACRX_API int acedRetVoid();
ACRX_API int acedRetInt(int value);
ACRX_API int acutPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
ACRX_API int acedPrompt(const char* text);
ACRX_API HWND adsw_acadMainWnd();
}
