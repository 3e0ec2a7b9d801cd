// The few things the tests need from the operating system, each with a POSIX and a Windows
// form, so that the same tests run in the native build and in the Windows build.
#pragma once

#include <windows.h>

#include <string>

// Creates a new, empty directory under the system's temporary folder and gives its path.
std::string makeTemporaryDirectory();

// Whether this process holds the file open (through any descriptor or handle).
bool isFileOpenInThisProcess(const std::string& path);

// The code page 949 bytes of a UTF-8 text, from the system's own converter.
std::string toCodePage949(const std::string& utf8);

// Gives the file a second name, ALIAS, that the loader takes for the same library: a
// symbolic link on POSIX, a hard link on Windows (where a symbolic link needs a privilege).
void linkUnderAnotherName(const std::string& target, const std::string& alias);

// Starts a thread and waits for it to end while the library is loaded, so that the library
// sees a thread attach and then a thread detach: on Windows from Windows itself, on POSIX
// from the stand-in loader.
void runThreadWhileLoaded(HMODULE library);
