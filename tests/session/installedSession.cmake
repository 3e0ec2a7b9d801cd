# Installs the build, or packs it with CPack and unpacks the archive, moves the result to
# another folder, and runs a session with the installed cadhost from a third one: an
# installation must work wherever it stands, with the default module and the platform
# libraries found beside cadhost and nothing taken from the build tree.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DMODE=install|package -DCPACK=cpack -DSCRIPT=...
#         -DEXPECTED=... -DRUN_SESSION=.../runSession.cmake -P installedSession.cmake

foreach(required BUILD_DIR WORK_DIR MODE CPACK SCRIPT EXPECTED RUN_SESSION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "installedSession.cmake needs -D${required}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${output}")
  endif()
endfunction()

if(MODE STREQUAL "install")
  # Stripped, as the package is, so that the build tree's paths in the debugging
  # information do not hide a path that the programs would really use.
  run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/first" --strip)
  set(installed "${WORK_DIR}/first")
elseif(MODE STREQUAL "package")
  run(${CPACK} --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/package")
  file(GLOB archives "${WORK_DIR}/package/*.tar.gz")
  list(LENGTH archives count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} archives, not one: ${archives}")
  endif()
  file(MAKE_DIRECTORY "${WORK_DIR}/unpacked")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${archives}
    WORKING_DIRECTORY "${WORK_DIR}/unpacked" RESULT_VARIABLE status)
  file(GLOB installed LIST_DIRECTORIES true "${WORK_DIR}/unpacked/*")
  list(LENGTH installed count)
  if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "the archive did not unpack into one folder: ${installed}")
  endif()
else()
  message(FATAL_ERROR "MODE is install or package, not ${MODE}")
endif()

# What an installation holds, wherever it was made.
set(moved "${WORK_DIR}/moved")
file(RENAME "${installed}" "${moved}")
foreach(file bin/cadhost lib/torvel/TORVEL.ARX lib/torvel/libacrx.so lib/torvel/libmfc42.so
    lib/torvel/libQamAppDlg.so lib/torvel/libcrt.so lib/torvel/libwin32.so
    share/torvel/examples/startup.lsp share/torvel/examples/demo.scr
    share/torvel/examples/ZUV_DCL.CFG)
  if(NOT EXISTS "${moved}/${file}")
    message(FATAL_ERROR "the installation has no ${file}")
  endif()
endforeach()
file(GLOB_RECURSE binaries "${moved}/bin/*" "${moved}/lib/*")
foreach(binary IN LISTS binaries)
  file(STRINGS "${binary}" hits REGEX "${BUILD_DIR}")
  if(hits)
    message(FATAL_ERROR "${binary} names the build tree: ${hits}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND}
  -DCADHOST=${moved}/bin/cadhost
  -DWORK_DIR=${WORK_DIR}/session
  -DSCRIPT=${SCRIPT}
  -DEXPECTED=${EXPECTED}
  "-DARGS=--encoding;UTF-8;--load-lisp;startup.lsp"
  "-DCOPY=${moved}/share/torvel/examples/startup.lsp;${moved}/share/torvel/examples/ZUV_DCL.CFG"
  -P ${RUN_SESSION}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session of the installed cadhost failed")
endif()
