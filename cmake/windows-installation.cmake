# What a Windows installation of Torvel is: the module, the platform DLLs a host ships with
# it and the shared GCC run time, all in one folder. Every one of them may import only from
# Windows, the C run time and each other; a test-only library (simcore.dll) is no part of
# it. Used by the module's export test and by scripts/check-windows-exports.sh.
cmake_policy(VERSION 3.25)  # also when run as a script
include(${CMAKE_CURRENT_LIST_DIR}/toolLines.cmake)

set(TORVEL_WINDOWS_INSTALLATION
  TORVEL.ARX acrx.dll mfc42.dll QamAppDlg.dll crt.dll
  libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
set(TORVEL_WINDOWS_SYSTEM_DLLS kernel32.dll user32.dll gdi32.dll msvcrt.dll)

# torvel_windows_imports(OBJDUMP FILE VAR): the DLLs that FILE imports from, in lower case.
function(torvel_windows_imports objdump file var)
  torvel_tool_lines(lines ${objdump} -p ${file})
  set(libraries "")
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: (.+)$")
      string(STRIP "${CMAKE_MATCH_1}" library)
      string(TOLOWER "${library}" library)
      list(APPEND libraries "${library}")
    endif()
  endforeach()
  set(${var} "${libraries}" PARENT_SCOPE)
endfunction()

# torvel_check_windows_imports(OBJDUMP FILE): fails unless FILE imports only from Windows,
# the C run time and the installation's own files.
function(torvel_check_windows_imports objdump file)
  torvel_windows_imports(${objdump} ${file} libraries)
  set(allowed ${TORVEL_WINDOWS_SYSTEM_DLLS})
  foreach(name IN LISTS TORVEL_WINDOWS_INSTALLATION)
    string(TOLOWER "${name}" name)
    list(APPEND allowed "${name}")
  endforeach()
  set(foreign "")
  foreach(library IN LISTS libraries)
    if(NOT library IN_LIST allowed)
      list(APPEND foreign "${library}")
    endif()
  endforeach()
  get_filename_component(name "${file}" NAME)
  if(foreign)
    message(FATAL_ERROR "${name} imports from [${foreign}], which no installation has")
  endif()
  message(STATUS "${name} imports from: ${libraries}")
endfunction()

# With -DOBJDUMP=... -DBIN=folder -P: checks the installation in that folder, every file
# present and importing only what an installation has.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED BIN)
  foreach(name IN LISTS TORVEL_WINDOWS_INSTALLATION)
    if(NOT EXISTS ${BIN}/${name})
      message(FATAL_ERROR "${BIN} has no ${name}")
    endif()
    torvel_check_windows_imports(${OBJDUMP} ${BIN}/${name})
  endforeach()
endif()
