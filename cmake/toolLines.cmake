# torvel_tool_lines(VAR TOOL ARGS...): runs a binary tool (nm, objdump) and gives its output
# as a list of lines; stops with a message naming the tool and its last argument when it
# fails. Used by the checks of what the module exports and imports.
function(torvel_tool_lines var tool)
  execute_process(COMMAND ${tool} ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(GET ARGN -1 file)
    message(FATAL_ERROR "${tool} failed on ${file}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${output}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()
