# Fails when a shared library of the installation (cmake --install of BUILD_DIR into
# WORK_DIR) exports an instantiation of the C++ standard library or a GNU-unique symbol. A
# library shows the host its real names and the host API: a std:: instantiation exported
# beside them would be bound by every library loaded after it in place of its own copy,
# and a GNU-unique symbol keeps the loader from ever unloading the library that defines it.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/toolLines.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed")
endif()
file(GLOB_RECURSE libraries LIST_DIRECTORIES false ${WORK_DIR}/*.so ${WORK_DIR}/*.ARX)
if(libraries STREQUAL "")
  message(FATAL_ERROR "the installation in ${WORK_DIR} holds no shared library")
endif()

# The mangled names of the standard library's entities: functions and objects in std (St,
# or an abbreviation such as Sa for std::allocator) or __gnu_cxx, their members (N, const
# K), the statics of their functions (Z), their vtables, type infos and guards.
set(std_entity "^_Z(T[VIS]|GV|GVZ|Z)?N?K?(St|S[absiod]|9__gnu_cxx)")
set(faults "")
foreach(library IN LISTS libraries)
  torvel_tool_lines(lines ${NM} -D --defined-only ${library})
  get_filename_component(file ${library} NAME)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.*)$")
      continue()
    endif()
    set(type ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(type STREQUAL "u")
      list(APPEND faults "${file}: GNU-unique ${name}")
    elseif(name MATCHES "${std_entity}")
      list(APPEND faults "${file}: standard library ${name}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "exports that no installed library may have:\n  ${listed}")
endif()
list(LENGTH libraries count)
message(STATUS "${count} installed libraries export no std:: instantiation and no GNU-unique symbol")
