# paytrans_build_id against real folders: a git checkout of its own, the same
# with a changed file, a folder that is no checkout, and a folder inside some
# other checkout. Run as: cmake -DWORK=FOLDER -P build_id_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/paytrans_build.cmake)
find_package(Git REQUIRED)

function(expect_build folder pattern)
  set(PROJECT_SOURCE_DIR ${folder})
  paytrans_build_id(id watched)
  if(NOT id MATCHES "${pattern}")
    message(FATAL_ERROR "build of ${folder} is \"${id}\", expected to match ${pattern}")
  endif()
  if(id STREQUAL "unknown" AND watched)
    message(FATAL_ERROR "${folder} is no checkout of its own, yet ${watched} is watched")
  endif()
  if(NOT id STREQUAL "unknown" AND NOT "${folder}/.git/HEAD" IN_LIST watched)
    message(FATAL_ERROR "the build of ${folder} does not watch its HEAD: ${watched}")
  endif()
  message(STATUS "${folder}: ${id}")
endfunction()

function(git folder)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} -c user.name=test -c user.email=test@localhost ${ARGN}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "git ${ARGN} failed in ${folder}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(plain ${WORK}/plain)
set(checkout ${WORK}/checkout)
file(MAKE_DIRECTORY ${plain} ${checkout}/inner)
file(WRITE ${checkout}/file "one\n")
file(WRITE ${checkout}/inner/file "two\n")
git(${checkout} init -q)
git(${checkout} add -A)
git(${checkout} commit -q -m first)
execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD WORKING_DIRECTORY ${checkout}
                OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE)

expect_build(${plain} "^unknown$")
expect_build(${checkout} "^${head}$")
expect_build(${checkout}/inner "^unknown$")
file(WRITE ${checkout}/file "changed\n")
expect_build(${checkout} "^${head}-dirty$")
file(REMOVE_RECURSE ${WORK})
