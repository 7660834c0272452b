# x86-64 with long double as narrow as double (as with MSVC, or Apple's compilers on ARM):
# every source and GoogleTest itself are built with -mlong-double-64, so nothing may call a
# C library long double function.
set(CMAKE_CXX_FLAGS_INIT "-mlong-double-64")
set(CMAKE_C_FLAGS_INIT "-mlong-double-64")
