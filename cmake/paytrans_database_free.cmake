# The database-free build: base, platform, dbf, exchange, the settings and
# lock of startup, the regional formats of import, and the tests of those.
# GoogleTest is built from Debian's sources (package googletest) with the
# project's compiler, so that it also serves a cross build.
set(PAYTRANS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${PAYTRANS_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
# Its code is not ours to keep free of warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

include(cmake/paytrans_layer.cmake)
enable_testing()

add_subdirectory(base)
add_subdirectory(platform)
add_subdirectory(dbf)
add_subdirectory(exchange)
add_subdirectory(startup)
add_subdirectory(import)
add_subdirectory(tests)
