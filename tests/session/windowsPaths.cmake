# A Windows session whose module and LISP files stand in a folder named with a drive
# letter, backslashes and blanks (Z:\...\a folder with blanks), given so at start-up and to
# arxload and load. The script and its transcript are made from cases/windows_paths.*.in
# with the folder's name, and the session is run and compared by runSession.cmake.
#
#   cmake -DCADHOST=... -DEMULATOR=... -DMODULE=.../TORVEL.ARX -DTO_LISP=.../to.lsp
#         -DCASES=... -DWORK_DIR=... -DRUN_SESSION=... -P windowsPaths.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(folder "${WORK_DIR}/a folder with blanks")
file(MAKE_DIRECTORY "${folder}")
file(COPY "${MODULE}" "${TO_LISP}" DESTINATION "${folder}")
# As Wine shows the machine's root: drive Z:.
string(REPLACE "/" "\\" FOLDER "Z:${folder}")
string(REPLACE "\\" "\\\\" FOLDER_IN_LISP "${FOLDER}")
configure_file("${CASES}/windows_paths.scr.in" "${WORK_DIR}.scr" @ONLY)
configure_file("${CASES}/windows_paths.out.in" "${WORK_DIR}.out" @ONLY)
execute_process(COMMAND ${CMAKE_COMMAND}
  -DCADHOST=${CADHOST}
  "-DEMULATOR=${EMULATOR}"
  -DWORK_DIR=${WORK_DIR}/session
  -DSCRIPT=${WORK_DIR}.scr
  -DEXPECTED=${WORK_DIR}.out
  "-DARGS=--encoding;UTF-8;--module;${FOLDER}\\TORVEL.ARX;--load-lisp;${FOLDER}\\to.lsp"
  -P ${RUN_SESSION}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session with Windows paths failed")
endif()
