# The build without the Qt window: every layer but window/, the program with
# the native window on Windows (native_window/) and batch-only elsewhere
# (app/window_unavailable.cpp stands in for the window), the tests that need
# neither a database nor the Qt window, and on Windows the installer
# (packaging/windows/). The Windows cross build is one:
# there the Firebird client is loaded at run time, so only its headers are
# needed, and GoogleTest is built from Debian's sources (package googletest)
# with the project's compiler.
find_package(Threads REQUIRED)

# The Firebird client's headers, in a folder of their own: the system's
# include folder holds the host's C library too, which a cross build must not
# see.
set(PAYTRANS_FIREBIRD_HEADERS /usr/include CACHE PATH "The folder that holds firebird/Interface.h and ibase.h")
set(FIREBIRD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/firebird_headers)
file(MAKE_DIRECTORY ${FIREBIRD_INCLUDE_DIR})
foreach(header firebird ibase.h iberror.h)
  file(CREATE_LINK ${PAYTRANS_FIREBIRD_HEADERS}/${header} ${FIREBIRD_INCLUDE_DIR}/${header} SYMBOLIC)
endforeach()
if(NOT WIN32)
  find_library(FBCLIENT_LIBRARY NAMES fbclient REQUIRED)
endif()

# libxlsxwriter where the build's system has it; without it the rejected
# documents are saved as CSV alone. Debian has none for mingw-w64, so the
# Windows cross build goes without (its toolchain file points pkg-config at
# the target's own libraries).
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(XLSXWRITER IMPORTED_TARGET xlsxwriter)
endif()

set(PAYTRANS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${PAYTRANS_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
# Its code is not ours to keep free of warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

include(cmake/paytrans_layer.cmake)
include(cmake/paytrans_build.cmake)
paytrans_build_id(PAYTRANS_BUILD git_files)
enable_testing()

if(WIN32)
  # The resource compiler, for the native window's manifest in the program.
  enable_language(RC)
endif()
paytrans_add_layers()
add_subdirectory(demo)
if(WIN32)
  add_subdirectory(packaging/windows)
endif()
add_subdirectory(tests)
