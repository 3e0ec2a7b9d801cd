# Builds the module TARGET, which must build, and passes only when the import check then
# refuses it with output matching EXPECTED.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} must build, and its imports be refused:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE} -DNM=${NM} -DOBJDUMP=${OBJDUMP}
                        -DWINDOWS=${WINDOWS} -P ${CHECK}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "the import check let ${TARGET} through, but it reaches a test hook")
endif()
if(NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "the import check refused ${TARGET} for another reason:\n${output}")
endif()
message(STATUS "the import check refused ${TARGET}, as it must")
