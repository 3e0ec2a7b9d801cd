# Fails when a test that CTest lists (ctest -N in BUILD_DIR) shows its case as GoogleTest's
# dump of the case's bytes ("GetParam() = 72-byte object <58-FF ...>"): every case of a
# table names itself, by a name generator and a printer of the case (tests/support/tableCases.h).
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD_DIR}
  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "[^\n]*-byte object <[^\n]*" raw "${listed}")
if(raw)
  list(LENGTH raw count)
  string(REGEX REPLACE "  # GetParam\\(\\) = [^;]*" "" names "${raw}")
  list(JOIN names "\n" shown)
  message(FATAL_ERROR "${count} tests show their case as bytes:\n${shown}")
endif()
message(STATUS "every listed test shows its case by name")
