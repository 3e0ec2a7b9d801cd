# Runs one cadhost session and compares its standard output with the expected transcript.
#
#   cmake -DCADHOST=... [-DEMULATOR=wine;...] -DWORK_DIR=... [-DSCRIPT=...] [-DEXPECTED=...] [-DEXIT=0]
#         [-DARGS=a;b] [-DCOPY=file;file] [-DSTDIN=ON] [-DGENERATOR=exe;args...]
#         [-DERRORS=regex] -P runSession.cmake
#
# The session runs in WORK_DIR, made empty first, holding only the COPY files, so that what
# a module finds in its current directory is known. GENERATOR, run in WORK_DIR, writes the
# script and its transcript there as session.scr and session.out. With the environment
# variable TORVEL_UPDATE_GOLDENS set, the transcript is written to EXPECTED instead of
# compared with it (for generated transcripts it is compared all the same), with the
# script's comments as notes (transcriptNotes.cmake); the comparison leaves the notes out.
# ERRORS, when given, must match standard error. EMULATOR, when given, runs cadhost and the
# generator (a cross-compiled Windows build's, under Wine).

cmake_policy(VERSION 3.25)

foreach(required CADHOST WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "runSession.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(file IN LISTS COPY)
  file(COPY "${file}" DESTINATION "${WORK_DIR}")
endforeach()

set(generated OFF)
if(GENERATOR)
  execute_process(COMMAND ${EMULATOR} ${GENERATOR} session.scr session.out
    WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE generated_status)
  if(NOT generated_status EQUAL 0)
    message(FATAL_ERROR "The generator failed: ${generated_status}")
  endif()
  set(SCRIPT "${WORK_DIR}/session.scr")
  set(EXPECTED "${WORK_DIR}/session.out")
  set(generated ON)
endif()

set(actual "${WORK_DIR}/actual.out")
if(STDIN)
  execute_process(COMMAND ${EMULATOR} "${CADHOST}" ${ARGS}
    WORKING_DIRECTORY "${WORK_DIR}" INPUT_FILE "${SCRIPT}"
    OUTPUT_FILE "${actual}" ERROR_VARIABLE errors RESULT_VARIABLE status)
elseif(SCRIPT)
  execute_process(COMMAND ${EMULATOR} "${CADHOST}" ${ARGS} "${SCRIPT}"
    WORKING_DIRECTORY "${WORK_DIR}"
    OUTPUT_FILE "${actual}" ERROR_VARIABLE errors RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${EMULATOR} "${CADHOST}" ${ARGS}
    WORKING_DIRECTORY "${WORK_DIR}" INPUT_FILE /dev/null
    OUTPUT_FILE "${actual}" ERROR_VARIABLE errors RESULT_VARIABLE status)
endif()

set(problems "")
if(NOT status STREQUAL "${EXIT}")
  string(APPEND problems "exit status ${status}, expected ${EXIT}\n")
endif()
if(ERRORS AND NOT errors MATCHES "${ERRORS}")
  string(APPEND problems "standard error does not match ${ERRORS}\n")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/transcriptNotes.cmake")
if(EXPECTED)
  transcript_first_note("${actual}" printed_note)
  if(printed_note GREATER 0)
    string(APPEND problems "line ${printed_note} of ${actual} reads as a note of an "
      "expected transcript (it starts with \"#|\"); no session may print one\n")
  endif()
  if(DEFINED ENV{TORVEL_UPDATE_GOLDENS} AND NOT generated)
    if(SCRIPT)
      # A script named without a folder is the one that ran in WORK_DIR.
      get_filename_component(script_path "${SCRIPT}" ABSOLUTE BASE_DIR "${WORK_DIR}")
      transcript_with_notes("${script_path}" "${actual}" "${EXPECTED}")
    else()
      execute_process(COMMAND "${CMAKE_COMMAND}" -E copy "${actual}" "${EXPECTED}")
    endif()
    message(STATUS "Rewrote ${EXPECTED}")
  else()
    set(compared "${EXPECTED}")
    if(NOT generated)
      set(compared "${WORK_DIR}/expected.out")
      transcript_without_notes("${EXPECTED}" "${compared}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${compared}"
      RESULT_VARIABLE different)
    if(different)
      string(APPEND problems "the transcript ${actual} differs from ${EXPECTED}\n")
      find_program(DIFF diff)
      if(DIFF)
        execute_process(COMMAND "${DIFF}" -u "${compared}" "${actual}"
          OUTPUT_VARIABLE difference)
        string(LENGTH "${difference}" length)
        if(length GREATER 6000)
          string(SUBSTRING "${difference}" 0 6000 difference)
          string(APPEND difference "\n[...]\n")
        endif()
        string(APPEND problems "${difference}")
      endif()
    endif()
  endif()
endif()

if(problems)
  message(FATAL_ERROR "${problems}standard error:\n${errors}")
endif()
