# Fails unless the tree's parts include and build one another in one direction only:
# - platform/ (the stand-ins, their host API and their test plug-ins) includes nothing of
#   module/ or tests/, and its build files name none of their sources or targets;
# - cadhost/ includes nothing of module/ or tests/;
# - what ships (module/, cadhost/src and the stand-ins' include/, api/, plugin/ and src/
#   folders) includes no test-only header: none that includes testonly.h.
# A header is known by its file name, as the include paths find it.
cmake_policy(SET CMP0057 NEW)

function(headers_of folder var)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${folder}/*.h)
  set(names "")
  foreach(path IN LISTS found)
    get_filename_component(name "${path}" NAME)
    list(APPEND names "${name}")
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()

headers_of(platform platform_headers)
headers_of(module module_headers)
headers_of(tests tests_headers)
set(above_platform ${module_headers} ${tests_headers})
list(REMOVE_ITEM above_platform ${platform_headers})

# The test-only headers: testonly.h and every header that includes one, however deep.
set(test_only testonly.h)
file(GLOB_RECURSE all_headers ${ROOT}/platform/*.h ${ROOT}/tests/*.h)
set(grown TRUE)
while(grown)
  set(grown FALSE)
  foreach(path IN LISTS all_headers)
    get_filename_component(name "${path}" NAME)
    if(name IN_LIST test_only)
      continue()
    endif()
    file(STRINGS ${path} lines REGEX "^#include [<\"][^>\"]+[>\"]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
      get_filename_component(included "${included}" NAME)
      if(included IN_LIST test_only)
        list(APPEND test_only "${name}")
        set(grown TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

set(failures "")
# includes(SOURCE VAR): the file names that SOURCE includes.
function(includes source var)
  file(STRINGS ${ROOT}/${source} lines REGEX "^#include [<\"][^>\"]+[>\"]")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
    get_filename_component(name "${included}" NAME)
    list(APPEND names "${name}")
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/cadhost/*.h ${ROOT}/cadhost/*.cpp
  ${ROOT}/module/*.h ${ROOT}/module/*.cpp)
foreach(source IN LISTS sources)
  includes(${source} names)
  set(shipped FALSE)
  if(source MATCHES "^module/|^cadhost/src/|^platform/[^/]+/(include|api|plugin|src|picker)/" AND
     NOT source MATCHES "^platform/simtest/")
    set(shipped TRUE)
  endif()
  foreach(name IN LISTS names)
    if(source MATCHES "^(platform|cadhost)/" AND name IN_LIST above_platform)
      list(APPEND failures "${source} includes ${name}, from module/ or tests/")
    endif()
    if(shipped AND name IN_LIST test_only)
      list(APPEND failures "${source} ships and includes the test-only header ${name}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE build_files RELATIVE ${ROOT} ${ROOT}/platform/CMakeLists.txt
  ${ROOT}/platform/*.cmake)
foreach(build_file IN LISTS build_files)
  file(STRINGS ${ROOT}/${build_file} lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#")
      continue()
    endif()
    if(line MATCHES "(SOURCE_DIR}|\\.\\.)/(tests|module)/" OR
       line MATCHES "(^|[^A-Za-z0-9_])(torvel_(arx|core|objects|module_code|test_support|history_oracle))([^A-Za-z0-9_]|$)")
      list(APPEND failures "${build_file} reaches into module/ or tests/: ${line}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the tree's layers are crossed:\n  ${text}")
endif()
message(STATUS "platform/ and cadhost/ reach nothing of module/ or tests/, and nothing that ships includes a test-only header")
