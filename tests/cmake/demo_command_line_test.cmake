# paytrans-demo's command line: --help and -h print the usage and make
# nothing; an unknown option or a missing folder is refused with code 2 and
# makes nothing either (the tool empties the folder it is given).
# Run as: cmake -DDEMO=PROGRAM -DWORK=FOLDER -P demo_command_line_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_demo code output_pattern)
  execute_process(
    COMMAND ${DEMO} ${ARGN}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL code)
    message(FATAL_ERROR "paytrans-demo ${ARGN} ended with ${result}, expected ${code}: ${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${output_pattern}")
    message(FATAL_ERROR "paytrans-demo ${ARGN} printed \"${out}${err}\", expected ${output_pattern}")
  endif()
  file(GLOB made RELATIVE ${WORK} ${WORK}/* ${WORK}/.*)
  if(made)
    message(FATAL_ERROR "paytrans-demo ${ARGN} made ${made}")
  endif()
endfunction()

expect_demo(0 "^Usage: paytrans-demo FOLDER\n" --help)
expect_demo(0 "^Usage: paytrans-demo FOLDER\n" -h)
expect_demo(2 "unknown option: --bogus\nUsage:" --bogus)
expect_demo(2 "^Usage:")
expect_demo(2 "^Usage:" one two)
