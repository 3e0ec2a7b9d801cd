# A Windows session whose module and LISP files stand in a folder named with a drive
# letter, backslashes, blanks and Greek and Korean letters (Z:\...\a folder with blanks,
# ΕΛΛΗΝΙΚΑ 한국어, which LISP's code page 949 holds too), given so at start-up (the start-up
# LISP file named in Greek with accents, which 949 has not: it is no LISP text) and to
# arxload and load, under Wine in an English locale (C.UTF-8, which Wine takes for en-US),
# whose code page (1252) has neither script. The script and its transcript are made from cases/windows_paths.*.in with the
# folder's name, and the session is run and compared by runSession.cmake. Then a module
# whose name the host's code page cannot hold is refused, with the character named.
#
#   cmake -DCADHOST=... -DEMULATOR=... -DMODULE=.../TORVEL.ARX -DTO_LISP=.../to.lsp
#         -DCASES=... -DWORK_DIR=... -DRUN_SESSION=... -P windowsPaths.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(folder "${WORK_DIR}/a folder with blanks, ΕΛΛΗΝΙΚΑ 한국어")
file(MAKE_DIRECTORY "${folder}")
file(COPY "${MODULE}" "${TO_LISP}" DESTINATION "${folder}")
file(COPY_FILE "${TO_LISP}" "${folder}/εκκίνηση.lsp")
file(COPY_FILE "${MODULE}" "${folder}/ท.ARX")
set(english env LANG=C.UTF-8 LC_ALL=C.UTF-8 ${EMULATOR})
# As Wine shows the machine's root: drive Z:.
string(REPLACE "/" "\\" FOLDER "Z:${folder}")
string(REPLACE "\\" "\\\\" FOLDER_IN_LISP "${FOLDER}")
configure_file("${CASES}/windows_paths.scr.in" "${WORK_DIR}.scr" @ONLY)
configure_file("${CASES}/windows_paths.out.in" "${WORK_DIR}.out" @ONLY)
execute_process(COMMAND ${CMAKE_COMMAND}
  -DCADHOST=${CADHOST}
  "-DEMULATOR=${english}"
  -DWORK_DIR=${WORK_DIR}/session
  -DSCRIPT=${WORK_DIR}.scr
  -DEXPECTED=${WORK_DIR}.out
  "-DARGS=--encoding;UTF-8;--module;${FOLDER}\\TORVEL.ARX;--load-lisp;${FOLDER}\\εκκίνηση.lsp"
  -P ${RUN_SESSION}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session with Windows paths failed")
endif()

# U+0E17, a Thai letter, is no character of code page 949: the module's name could not be
# the application's. Its folder's letters are shown; the one the code page lacks is a "?".
file(WRITE "${WORK_DIR}-refused.scr" "(arx)\n")
file(WRITE "${WORK_DIR}-refused.out"
  "Application not loaded: cannot load ${FOLDER}\\?.ARX: its name holds the character U+0E17, which code page 949 has not\n"
  "Command: (arx)\nnil\n")
execute_process(COMMAND ${CMAKE_COMMAND}
  -DCADHOST=${CADHOST}
  "-DEMULATOR=${english}"
  -DWORK_DIR=${WORK_DIR}/refused
  -DSCRIPT=${WORK_DIR}-refused.scr
  -DEXPECTED=${WORK_DIR}-refused.out
  -DEXIT=1
  "-DERRORS=cadhost: 1 failure: --module "
  "-DARGS=--encoding;UTF-8;--module;${FOLDER}\\ท.ARX"
  -P ${RUN_SESSION}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session with a module named outside the code page failed")
endif()
