# The shared GCC run time of a MinGW-w64 build, copied into the binaries' folder at build
# time, so that the DLLs and programs there load it from beside them as an installation
# does, without its debugging sections and symbol table (libstdc++-6.dll is 21 MB with them,
# 2 MB without), as the toolchain's -s leaves the project's own binaries. The header's time
# stamp is then the run time's own file's (--preserve-dates), so that every build's copy is
# the same bytes. Included right after project() by the MinGW-w64 toolchain file.

# Every binary of the project is linked without debugging sections and symbol table (-s;
# the exports stay), in every build of this toolchain alike, the shipping one (preset
# windows) and the tested one (windows-test), so that they stay the same bytes: the sections
# are most of a binary's size, and the download stays small.
add_link_options(-s)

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

find_program(TORVEL_MINGW_STRIP NAMES i686-w64-mingw32-strip REQUIRED)
set(runtime_outputs "")
set(runtime_commands "")
foreach(path IN LISTS TORVEL_MINGW_RUNTIME_DLLS)
  get_filename_component(name "${path}" NAME)
  list(APPEND runtime_outputs ${CMAKE_BINARY_DIR}/bin/${name})
  list(APPEND runtime_commands
    COMMAND ${TORVEL_MINGW_STRIP} --strip-unneeded --preserve-dates -o ${CMAKE_BINARY_DIR}/bin/${name} ${path})
endforeach()
add_custom_command(OUTPUT ${runtime_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  ${runtime_commands}
  DEPENDS ${TORVEL_MINGW_RUNTIME_DLLS}
  COMMENT "Copying the shared GCC run time beside the binaries, without its debugging sections")
unset(runtime_commands)
add_custom_target(mingw_runtime ALL DEPENDS ${runtime_outputs})
# The copies are what an installation holds.
set(TORVEL_MINGW_RUNTIME_COPIES ${runtime_outputs})
unset(runtime_outputs)
unset(dll)
unset(path)
unset(name)
