# Fails when the module imports the host programs' API or a test plug-in, and unless every C library
# function that it imports is on the allow-list and it reaches the C library's allocation
# and file-reading functions only through the platform's run-time seam. A new malloc,
# strdup or fread in the module's code, or a fortified variant of a wrapped function, shows
# up here.
cmake_policy(SET CMP0057 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/toolLines.cmake)

# What the module may take from the C library directly: texts, formatting, scanning,
# asking whether the settings file is a regular one, and closing it.
set(allowed
  strlen strcmp strcpy strncpy strcasecmp memcpy memmove memset memchr
  snprintf vsnprintf sprintf sscanf __isoc99_sscanf __isoc23_sscanf
  stat fclose __stack_chk_fail __cxa_atexit __cxa_finalize
  __gmon_start__ _ITM_deregisterTMCloneTable _ITM_registerTMCloneTable)
# The seam's side of the door, each the wrapped name of a C library function.
set(seam __wrap_malloc __wrap_realloc __wrap_free __wrap_fopen __wrap_fgets)

# The undefined names, each a C library import written as name@GLIBC_version.
if(WINDOWS)
  # A Windows module (read with OBJDUMP) imports from msvcrt.dll, where strcasecmp is
  # _stricmp and stat is _stat; MinGW-w64 links its start-up code and its printf family into every DLL, and
  # what they take from msvcrt.dll is allowed too (their realloc, free and malloc go
  # through the seam like the module's own).
  list(APPEND allowed _stricmp _stat strncmp strchr
    __mb_cur_max _amsg_exit _errno _initterm _iob _lock _unlock abort atoi calloc fputc fwrite
    localeconv setlocale strerror vfprintf wcslen)
  torvel_tool_lines(lines ${OBJDUMP} -p ${MODULE})
  set(library "")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: (.+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" library)
    elseif(line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([^ ]+)$")
      if(library STREQUAL "msvcrt.dll")
        list(APPEND names "${CMAKE_MATCH_1}@GLIBC_")
      else()
        list(APPEND names "${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
else()
  torvel_dynamic_symbols(names ${NM} ${MODULE} undefined)
endif()

# The host API for host programs lives in the namespace sim, in the same libraries as the
# real names: module code that declares one of its functions by hand and calls it builds and
# links, and only its imports show it. The test plug-ins (namespace simtest, entries
# simtest_*) are in no library that the module links. Any import that names one is refused.
set(hooks "")
foreach(name IN LISTS names)
  if(name MATCHES "N3sim[0-9]|N7simtest|^_?simtest_|N9simplugin")
    list(APPEND hooks "${name}")
  endif()
endforeach()
if(hooks)
  message(FATAL_ERROR "the module reaches the host programs' API or a test plug-in: ${hooks}")
endif()

set(unexpected "")
set(seen "")
foreach(name IN LISTS names)
  # A C library import carries its version: strlen@GLIBC_2.2.5.
  if(name MATCHES "^([^@]+)@+GLIBC_")
    set(function "${CMAKE_MATCH_1}")
    if(NOT function IN_LIST allowed)
      list(APPEND unexpected "${function}")
    endif()
  elseif(name MATCHES "^__wrap_")
    if(NOT name IN_LIST seam)
      list(APPEND unexpected "${name}")
    endif()
    list(APPEND seen "${name}")
  elseif(name MATCHES "^(malloc|calloc|realloc|free|strdup|fopen|fread|fgets|fgetc|getline)$")
    list(APPEND unexpected "${name}")
  endif()
endforeach()
if(unexpected)
  message(FATAL_ERROR "the module reaches past the run-time seam for: ${unexpected}")
endif()
foreach(name IN LISTS seam)
  if(NOT name IN_LIST seen)
    message(FATAL_ERROR "the module does not import ${name}: is it linked through the seam?")
  endif()
endforeach()
message(STATUS "C library imports on the allow-list; seam: ${seen}")
