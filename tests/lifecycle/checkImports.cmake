# Fails unless every C library function that the module imports is on the allow-list, and
# the module reaches the C library's allocation and file-reading functions only through
# the platform's run-time seam. A new malloc, strdup or fread in the module's code, or a
# fortified variant of a wrapped function, shows up here.
cmake_policy(SET CMP0057 NEW)
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()

# What the module may take from the C library directly: texts, formatting, scanning, and
# closing the settings file it opened through the seam.
set(allowed
  strlen strcmp strcpy strncpy strcasecmp memcpy memmove memset memchr
  snprintf vsnprintf sprintf sscanf __isoc99_sscanf __isoc23_sscanf
  fclose __stack_chk_fail __cxa_atexit __cxa_finalize
  __gmon_start__ _ITM_deregisterTMCloneTable _ITM_registerTMCloneTable)
# The seam's side of the door, each the wrapped name of a C library function.
set(seam __wrap_malloc __wrap_realloc __wrap_free __wrap_fopen __wrap_fgets)

string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(unexpected "")
set(seen "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ *[A-Za-z] " "" name "${line}")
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
