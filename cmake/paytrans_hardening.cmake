# The program built as Debian builds its packages: buffer overflow checks
# in the C library's calls (_FORTIFY_SOURCE, which needs optimisation and
# stands aside for the sanitizer builds), a stack protector, and relocations
# made read-only once resolved at start (RELRO with immediate binding).
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fstack-protector-strong)
  if(PAYTRANS_SANITIZE STREQUAL "" AND NOT PAYTRANS_FUZZ)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
