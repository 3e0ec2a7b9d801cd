# torvel_warnings(target): the project's warning set, fatal when TORVEL_WERROR is on.
function(torvel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wcast-qual -Wformat=2 -Wundef)
  if(TORVEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
