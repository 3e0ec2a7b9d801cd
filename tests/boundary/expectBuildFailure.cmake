# Builds TARGET and passes only when the build fails with output matching EXPECTED.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but module code must not reach test-only names")
endif()
if(NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${TARGET} failed for another reason than expected:\n${output}")
endif()
message(STATUS "${TARGET} failed to build, as it must")
