# Cross-compiling to 32-bit Windows with MinGW-w64, as the host's own platform is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
# The posix thread model: GCC 12's MinGW has std::thread and std::mutex only with it, and
# GoogleTest needs them.
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every DLL and program links the one shared GCC run time (libgcc_s_dw2-1.dll,
# libstdc++-6.dll, libwinpthread-1.dll), never a static copy of its own: the exceptions
# that cross the libraries (a CMemoryException thrown in mfc42.dll, a picker's exception
# thrown in QamAppDlg.dll) unwind through one unwinder and are caught by one set of type
# descriptions, which only one run time shared by them all gives. A static copy in each DLL
# ends the process at the first such exception. The three run-time DLLs are part of an
# installation and are copied beside the binaries; see mingw-runtime.cmake.
set(CMAKE_PROJECT_Torvel_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/mingw-runtime.cmake)

# No link time in the binaries' headers: the same sources give the same bytes in every
# build, so that the shipping build's DLLs can be proved to be the tested ones, byte for byte.
# (mingw-runtime.cmake strips them too.)
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
endforeach()
