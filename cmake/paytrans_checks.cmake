# The adversarial builds, each in a build folder of its own (scripts/sanitize,
# scripts/fuzz):
#
#   PAYTRANS_SANITIZE=address,undefined   AddressSanitizer and UBSan over everything
#   PAYTRANS_SANITIZE=thread              ThreadSanitizer over everything
#   PAYTRANS_FUZZ=ON                      the libFuzzer targets in fuzz/ (clang only),
#                                         with AddressSanitizer and UBSan
#
# Every sanitizer report ends the process with a failure: UBSan does not
# recover, so a test that trips it fails instead of printing and passing.
# GCC frees whole-file blocks with sized delete by default; clang 14 needs asking.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsized-deallocation)
endif()

set(PAYTRANS_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread (empty: none)")
option(PAYTRANS_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

if(PAYTRANS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PAYTRANS_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(PAYTRANS_SANITIZE STREQUAL "")
    set(PAYTRANS_SANITIZE "address,undefined")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(NOT PAYTRANS_SANITIZE STREQUAL "")
  if(PAYTRANS_SANITIZE MATCHES "thread" AND PAYTRANS_SANITIZE MATCHES "address")
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot be combined: build them in two folders")
  endif()
  add_compile_options(-fsanitize=${PAYTRANS_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${PAYTRANS_SANITIZE})
  if(PAYTRANS_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
    add_link_options(-fno-sanitize-recover=undefined)
  endif()
endif()
