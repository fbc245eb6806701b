# The warnings every build gives, GCC and clang alike; PAYTRANS_WERROR=ON (CI,
# the sanitizer and fuzz builds) makes them errors. Third-party headers come
# in as system includes and give none.
add_compile_options(
  -Wall
  -Wextra
  -Wshadow                # a name that hides another: a member, a parameter
  -Wnon-virtual-dtor      # a class with virtual functions deleted through a base
  -Woverloaded-virtual    # an override that only hides the base's function
  -Wold-style-cast        # a C cast, which may reinterpret where a static_cast would refuse
  -Wcast-qual             # a cast that drops const
  -Wformat=2              # printf-like formats, including ones that are not literals
  -Wimplicit-fallthrough  # a case that runs into the next without saying so
  -Wundef                 # an undefined macro in #if, silently 0
)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A function outside any namespace or class without an earlier declaration:
  # a helper that belongs in an anonymous namespace.
  add_compile_options(-Wmissing-declarations)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # A dereference of a literal null. GCC's warning of the same name works on
  # the optimised code and fires inside the inlined Firebird and libstdc++
  # headers, so it is clang's alone.
  add_compile_options(-Wnull-dereference)
endif()
option(PAYTRANS_WERROR "Treat compiler warnings as errors" OFF)
if(PAYTRANS_WERROR)
  add_compile_options(-Werror)
endif()
