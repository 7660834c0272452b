# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (POSIX thread model), linked
# statically so that the programs need no compiler DLLs; test programs run under Wine
# (platforms/wine-run.sh) with a Wine prefix of their own in the build folder. The C runtime,
# and with it strtod, pow, sin and printf, is Windows' own (Wine's msvcrt and MinGW's libm).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# GoogleTest for the target is built from source into the build tree, outside the sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
# Tests are listed when CTest starts rather than after each link, so the build runs no Windows
# program. make test-platforms runs each test program once under Wine; to run CTest in the
# build folder by hand, make the Wine prefix first (platforms/wine-run.sh --init BUILD_DIR):
# its 20 s are longer than CTest waits for a test list.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
