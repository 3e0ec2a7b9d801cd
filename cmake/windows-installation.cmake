# What a Windows installation of Torvel is: the host program cadhost.exe, the module, the
# platform DLLs a host ships with it and the shared GCC run time, as the build's folder of
# binaries holds them. Every one of them may import only from Windows, the C run time and
# each other; a test-only library (simtest.dll, pickersim.dll) is no part of it, and the
# DLLs a host calls export none of the test hooks (no name in namespace sim). Used by the
# module's export test and by scripts/check-windows-exports.sh.
cmake_policy(VERSION 3.25)  # also when run as a script
include(${CMAKE_CURRENT_LIST_DIR}/toolLines.cmake)

set(TORVEL_WINDOWS_INSTALLATION
  cadhost.exe TORVEL.ARX acrx.dll mfc42.dll QamAppDlg.dll crt.dll
  libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
set(TORVEL_WINDOWS_SYSTEM_DLLS kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll msvcrt.dll)
# The libraries that only tests, benchmarks and fuzz targets link, and the folder of the
# test programs that run beside the test-only stand-in of QamAppDlg.dll (which exports
# simtest_picker_entry_bends, so that the export check refuses it too).
set(TORVEL_WINDOWS_TEST_LIBRARIES simtest.dll pickersim.dll)
set(TORVEL_WINDOWS_TEST_FOLDERS bentpicker)
# Every name of namespace sim that an installed binary exports, by binary.
set(TORVEL_WINDOWS_SIM_EXPORTS_LIST ${CMAKE_CURRENT_LIST_DIR}/windows-sim-exports.txt)

# torvel_windows_exports(OBJDUMP FILE VAR): the names that FILE exports, as the linker wrote
# them (C++ names mangled).
function(torvel_windows_exports objdump file var)
  torvel_tool_lines(lines ${objdump} -p ${file})
  set(names "")
  set(in_exports FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "\\[Ordinal/Name Pointer\\] Table")
      set(in_exports TRUE)
    elseif(in_exports AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND names "${CMAKE_MATCH_1}")
    else()
      set(in_exports FALSE)
    endif()
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()

# torvel_windows_imported_names(OBJDUMP FILE VAR): the names that FILE imports, from every
# DLL, as the linker wrote them.
function(torvel_windows_imported_names objdump file var)
  torvel_tool_lines(lines ${objdump} -p ${file})
  set(names "")
  set(in_imports FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "Hint/Ord +(Member-)?Name")
      set(in_imports TRUE)
    elseif(in_imports AND line MATCHES "^[ \t]+[0-9a-fA-F]+[ \t]+[0-9]+[ \t]+([^ \t]+)")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(in_imports AND NOT line MATCHES "^[ \t]*$")
      set(in_imports FALSE)
    endif()
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()

# torvel_check_sim_exports(OBJDUMP CXXFILT FILE): fails unless the names of namespace sim
# that FILE exports are exactly those that windows-sim-exports.txt lists for it, and FILE
# exports no name of the test plug-ins (namespaces simtest and simplugin, entries
# simtest_*). The names listed are the host API for host programs (acrx.dll's sim::host),
# each written down on purpose; a DLL the list does not name (QamAppDlg.dll, TORVEL.ARX,
# cadhost.exe) exports none, so that a test hook cannot slip into what ships.
function(torvel_check_sim_exports objdump cxxfilt file)
  get_filename_component(shown "${file}" NAME)
  torvel_windows_exports(${objdump} ${file} names)
  set(exported "")
  if(names)
    # The linker writes the names as they are, without the underscore that 32-bit Windows
    # puts before C names elsewhere: -n keeps c++filt from taking one off.
    torvel_tool_lines(demangled ${cxxfilt} -n ${names})
    foreach(name IN LISTS demangled)
      if(name MATCHES "simtest|simplugin")
        message(FATAL_ERROR "${shown} exports a name of the test plug-ins: ${name}")
      endif()
      if(name MATCHES "^sim::" OR name MATCHES "[^A-Za-z0-9_:]sim::")
        string(REGEX REPLACE "\\(.*$" "" name "${name}")
        string(REPLACE "[abi:cxx11]" "" name "${name}")
        list(APPEND exported "${name}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES exported)
  endif()
  file(STRINGS ${TORVEL_WINDOWS_SIM_EXPORTS_LIST} lines REGEX "^[^#]")
  set(allowed "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) +(.+)$" AND CMAKE_MATCH_1 STREQUAL shown)
      list(APPEND allowed "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(unexpected ${exported})
  set(gone ${allowed})
  if(allowed)
    list(REMOVE_ITEM unexpected ${allowed})
  endif()
  if(exported)
    list(REMOVE_ITEM gone ${exported})
  endif()
  if(unexpected)
    string(REPLACE ";" "\n  " unexpected "${unexpected}")
    message(FATAL_ERROR "${shown} exports names of namespace sim that ${TORVEL_WINDOWS_SIM_EXPORTS_LIST} does not list for it:\n  ${unexpected}")
  endif()
  if(gone)
    string(REPLACE ";" "\n  " gone "${gone}")
    message(FATAL_ERROR "${shown} no longer exports these names that ${TORVEL_WINDOWS_SIM_EXPORTS_LIST} lists for it:\n  ${gone}")
  endif()
  list(LENGTH exported count)
  message(STATUS "${shown} exports the ${count} names of namespace sim listed for it")
endfunction()

# torvel_check_sim_exports_used(OBJDUMP CXXFILT PROGRAM): fails unless every name that
# windows-sim-exports.txt lists is one that PROGRAM (cadhost.exe) imports: the host API is
# what a host program needs, and no more.
function(torvel_check_sim_exports_used objdump cxxfilt program)
  torvel_windows_imported_names(${objdump} ${program} names)
  set(imported "")
  if(names)
    torvel_tool_lines(demangled ${cxxfilt} -n ${names})
    foreach(name IN LISTS demangled)
      if(name MATCHES "^sim::")
        string(REGEX REPLACE "\\(.*$" "" name "${name}")
        string(REPLACE "[abi:cxx11]" "" name "${name}")
        list(APPEND imported "${name}")
      endif()
    endforeach()
  endif()
  file(STRINGS ${TORVEL_WINDOWS_SIM_EXPORTS_LIST} lines REGEX "^[^#]")
  set(unused "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) +(.+)$" AND NOT CMAKE_MATCH_2 IN_LIST imported)
      list(APPEND unused "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  get_filename_component(shown "${program}" NAME)
  if(unused)
    string(REPLACE ";" "\n  " unused "${unused}")
    message(FATAL_ERROR "${TORVEL_WINDOWS_SIM_EXPORTS_LIST} lists names that ${shown} does not import, which no host program needs:\n  ${unused}")
  endif()
  message(STATUS "${shown} imports every name of namespace sim that the installation exports")
endfunction()

# torvel_check_no_test_libraries(FOLDER): fails when FOLDER, or a folder in it, holds a
# test-only library or a test-only folder.
function(torvel_check_no_test_libraries folder)
  file(GLOB_RECURSE files LIST_DIRECTORIES TRUE "${folder}/*")
  set(found "")
  foreach(path IN LISTS files)
    get_filename_component(name "${path}" NAME)
    string(TOLOWER "${name}" name)
    if(name IN_LIST TORVEL_WINDOWS_TEST_LIBRARIES OR name IN_LIST TORVEL_WINDOWS_TEST_FOLDERS)
      list(APPEND found "${path}")
    endif()
  endforeach()
  if(found)
    message(FATAL_ERROR "${folder} holds test-only libraries: ${found}")
  endif()
  message(STATUS "${folder} holds no test-only library")
endfunction()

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

# With -DOBJDUMP=... -DCXXFILT=... -DBIN=folder -P: checks the installation in that folder,
# every file present, importing only what an installation has, the host's DLLs exporting no
# test hook, and no test-only library beside them. With -DINSTALLED=folder as well (or
# alone): that folder, an installation made by cmake --install, holds no test-only library.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED BIN)
  foreach(name IN LISTS TORVEL_WINDOWS_INSTALLATION)
    if(NOT EXISTS ${BIN}/${name})
      message(FATAL_ERROR "${BIN} has no ${name}")
    endif()
    torvel_check_windows_imports(${OBJDUMP} ${BIN}/${name})
  endforeach()
  foreach(name IN LISTS TORVEL_WINDOWS_INSTALLATION)
    torvel_check_sim_exports(${OBJDUMP} ${CXXFILT} ${BIN}/${name})
  endforeach()
  torvel_check_sim_exports_used(${OBJDUMP} ${CXXFILT} ${BIN}/cadhost.exe)
  torvel_check_no_test_libraries(${BIN})
endif()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED INSTALLED)
  torvel_check_no_test_libraries(${INSTALLED})
endif()
