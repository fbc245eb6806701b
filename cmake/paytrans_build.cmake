# The build a program says it is: the commit its sources came from, as
# `git describe --always --dirty` names it, or "unknown" when the sources are
# not a git checkout of their own (a tarball, even one unpacked inside some
# other checkout). Sets `out` to it, and `watched` to the git files that
# change when HEAD moves (a commit, a checkout): the caller has CMake
# configure again when one of them changes. An edit alone does not, so
# "-dirty" tells of the tree as it was at the last configure.
function(paytrans_build_id out watched)
  set(id unknown)
  set(files)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE top RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(result EQUAL 0)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
    endif()
    if(result EQUAL 0 AND top STREQUAL source)
      execute_process(
        COMMAND ${GIT_EXECUTABLE} describe --always --dirty
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE described RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(result EQUAL 0 AND NOT described STREQUAL "")
        set(id "${described}")
      endif()
      # The files that change when HEAD moves: HEAD itself, the branch it
      # names, and the packed refs when the branch lives there.
      execute_process(
        COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      foreach(name HEAD ${branch} packed-refs)
        execute_process(
          COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${name}
          WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
          OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(EXISTS "${path}")
          list(APPEND files "${path}")
        endif()
      endforeach()
    endif()
  endif()
  set(${out} "${id}" PARENT_SCOPE)
  set(${watched} "${files}" PARENT_SCOPE)
endfunction()
