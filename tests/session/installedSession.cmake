# Installs the build, or packs it with CPack and unpacks the archive, moves the result to
# another folder, whose name holds a space and Greek and Korean letters, and runs sessions
# with the installed cadhost from a third one: an installation must work wherever it
# stands, with the default module and the platform libraries found beside cadhost and
# nothing taken from the build tree. A Windows build's runs in an English locale (C.UTF-8,
# which Wine takes for en-US), whose code page (1252) has neither script.
# With WINDOWS=ON it is a Windows build's (a ZIP), run under EMULATOR, and every file that
# it shares with the build's own folder must be that file byte for byte: what ships is what
# the tests ran; its README.txt is there, with Windows' line ends.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DMODE=install|package -DCPACK=cpack -DSCRIPT=...
#         -DEXPECTED=... -DDEMO_EXPECTED=... -DRUN_SESSION=.../runSession.cmake
#         [-DWINDOWS=ON -DEMULATOR=wine;...] -P installedSession.cmake

foreach(required BUILD_DIR WORK_DIR MODE CPACK SCRIPT EXPECTED DEMO_EXPECTED RUN_SESSION)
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

if(WINDOWS)
  set(archive_pattern "*.zip")
  set(program bin/cadhost.exe)
  set(libraries bin/acrx.dll bin/mfc42.dll bin/QamAppDlg.dll bin/crt.dll
    bin/libgcc_s_dw2-1.dll bin/libstdc++-6.dll bin/libwinpthread-1.dll)
  # Never a test library.
  set(absent bin/simtest.dll lib/torvel/simtest.dll)
  set(readme README.txt)
  set(strip "")
else()
  set(archive_pattern "*.tar.gz")
  set(program bin/cadhost)
  set(libraries lib/torvel/libacrx.so lib/torvel/libmfc42.so lib/torvel/libQamAppDlg.so
    lib/torvel/libcrt.so lib/torvel/libwin32.so)
  set(absent lib/torvel/libsimtest.so)
  set(readme "")
  # Stripped, as the package is, so that the build tree's paths in the debugging
  # information do not hide a path that the programs would really use.
  set(strip --strip)
endif()

if(MODE STREQUAL "install")
  run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/first" ${strip})
  set(installed "${WORK_DIR}/first")
elseif(MODE STREQUAL "package")
  run(${CPACK} --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/package")
  file(GLOB archives "${WORK_DIR}/package/${archive_pattern}")
  list(LENGTH archives count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} archives, not one: ${archives}")
  endif()
  file(MAKE_DIRECTORY "${WORK_DIR}/unpacked")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archives}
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
set(moved "${WORK_DIR}/moved here, Ελληνικά 한국어/Torvel 1.0")
file(MAKE_DIRECTORY "${WORK_DIR}/moved here, Ελληνικά 한국어")
if(WINDOWS)
  set(EMULATOR env LANG=C.UTF-8 LC_ALL=C.UTF-8 ${EMULATOR})
endif()
file(RENAME "${installed}" "${moved}")
set(examples share/torvel/examples)
foreach(file ${program} lib/torvel/TORVEL.ARX ${libraries} ${examples}/startup.lsp
    ${examples}/commands.lsp ${examples}/demo.scr ${examples}/ZUV_DCL.CFG ${readme})
  if(NOT EXISTS "${moved}/${file}")
    message(FATAL_ERROR "the installation has no ${file}")
  endif()
endforeach()
# The README of a Windows installation ends its lines as Windows does.
if(readme)
  # Its bytes in hexadecimal, one a word, since file(READ) of a text drops the CRs.
  file(READ "${moved}/${readme}" text HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${text}")
  string(FIND "${bytes}" "0d 0a " windows_line_end)
  string(REPLACE "0d 0a " "" rest "${bytes}")
  if(windows_line_end EQUAL -1 OR rest MATCHES "(^| )0a ")
    message(FATAL_ERROR "${readme} of the installation does not end its lines with CR LF")
  endif()
endif()
foreach(file IN LISTS absent)
  if(EXISTS "${moved}/${file}")
    message(FATAL_ERROR "the installation holds the test library ${file}")
  endif()
endforeach()
# Nothing names the build tree, as a POSIX path or as Wine shows it (Z:\...).
string(REPLACE "/" "\\\\" build_dir_windows "Z:${BUILD_DIR}")
file(GLOB_RECURSE binaries "${moved}/bin/*" "${moved}/lib/*")
foreach(binary IN LISTS binaries)
  file(STRINGS "${binary}" hits REGEX "${BUILD_DIR}|${build_dir_windows}")
  if(hits)
    message(FATAL_ERROR "${binary} names the build tree: ${hits}")
  endif()
  if(WINDOWS)
    get_filename_component(name "${binary}" NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${binary}" "${BUILD_DIR}/bin/${name}"
      RESULT_VARIABLE different)
    if(different)
      message(FATAL_ERROR "${name} of the installation is not the one the tests ran")
    endif()
  endif()
endforeach()

# run_installed(WHAT WORK SCRIPT EXPECTED ARGS COPY): a session of the installed cadhost,
# compared with its expected transcript by runSession.cmake.
function(run_installed what work script expected arguments copy)
  execute_process(COMMAND ${CMAKE_COMMAND}
    -DCADHOST=${moved}/${program}
    "-DEMULATOR=${EMULATOR}"
    "-DWORK_DIR=${work}"
    -DSCRIPT=${script}
    -DEXPECTED=${expected}
    "-DARGS=${arguments}"
    "-DCOPY=${copy}"
    -P ${RUN_SESSION}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} of the installed cadhost failed")
  endif()
endfunction()

# A session that loads the installed TORVEL.ARX by default and again by its name alone,
# and the demo as the examples folder has it.
run_installed("the session" "${WORK_DIR}/session" "${SCRIPT}" "${EXPECTED}"
  "--encoding;UTF-8;--load-lisp;startup.lsp"
  "${moved}/${examples}/startup.lsp;${moved}/${examples}/ZUV_DCL.CFG")
file(GLOB example_files "${moved}/${examples}/*")
run_installed("the demo" "${WORK_DIR}/demo in the examples" demo.scr "${DEMO_EXPECTED}"
  "--load-lisp;startup.lsp" "${example_files}")
