# The shared GCC run time of a MinGW-w64 build, copied into the binaries' folder at build
# time, so that the DLLs and programs there load it from beside them as an installation
# does. Included right after project() by the MinGW-w64 toolchain file.

set(TORVEL_MINGW_RUNTIME_DLLS "")
foreach(dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}; the shared run time is needed")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND TORVEL_MINGW_RUNTIME_DLLS "${path}")
endforeach()

set(runtime_outputs "")
foreach(path IN LISTS TORVEL_MINGW_RUNTIME_DLLS)
  get_filename_component(name "${path}" NAME)
  list(APPEND runtime_outputs ${CMAKE_BINARY_DIR}/bin/${name})
endforeach()
add_custom_command(OUTPUT ${runtime_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TORVEL_MINGW_RUNTIME_DLLS} ${CMAKE_BINARY_DIR}/bin
  DEPENDS ${TORVEL_MINGW_RUNTIME_DLLS}
  COMMENT "Copying the shared GCC run time beside the binaries")
add_custom_target(mingw_runtime ALL DEPENDS ${runtime_outputs})
unset(runtime_outputs)
unset(dll)
unset(path)
unset(name)
