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

# torvel_dynamic_symbols(VAR NM FILE KIND): the names in FILE's dynamic symbol table, KIND
# "defined" or "undefined", each as nm writes it (an import keeps its version: strlen@GLIBC_2.2.5).
function(torvel_dynamic_symbols var nm file kind)
  torvel_tool_lines(lines ${nm} -D --${kind}-only ${file})
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()
