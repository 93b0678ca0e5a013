# Fails when a vector kernel's object file defines a symbol of vague linkage (weak, or unique
# global, as an inline function or a template outside an unnamed namespace gets): the linker
# keeps one copy of such a symbol for the whole program, which may be the copy compiled for
# AVX2 or AVX-512, and the baseline's callers would then run it.
# Usage: cmake -DNM=nm -DOBJECTS="a.o|b.o" -P check_kernel_symbols.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
list(LENGTH objects count)
if(count EQUAL 0)
  message(FATAL_ERROR "no kernel object files given")
endif()
foreach(object IN LISTS objects)
  execute_process(COMMAND ${NM} --defined-only ${object}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  # The kernels' entry point at least: an empty listing would prove nothing.
  if(NOT symbols MATCHES " T [^\n]*Kernels")
    message(FATAL_ERROR "${object} defines no kernels entry point:\n${symbols}")
  endif()
  string(REGEX MATCHALL "[^\n]* [WwVvu] [^\n]*" vague "${symbols}")
  # The pointer to the exception personality routine that unwinding code refers to: data, the
  # same in every file, not code of an instruction set.
  list(FILTER vague EXCLUDE REGEX " DW\\.ref\\.__gxx_personality_v0$")
  if(vague)
    string(REPLACE ";" "\n" vague "${vague}")
    message(SEND_ERROR "${object} defines symbols that the linker may take from it for other "
      "files' callers:\n${vague}")
  endif()
endforeach()
