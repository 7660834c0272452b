# x86-64 as a compiler without a 128-bit integer type sees it (MSVC, 32-bit targets): the
# predefined macro that announces the type is removed, so the sources take their plain 64-bit
# code by themselves, and any use of the type left in them, in GoogleTest or in the standard
# headers they include is a compile error. Strict ISO C++ (no GNU extensions) for GoogleTest
# too, as for the project: otherwise the standard headers name the type for their own use.
set(CMAKE_CXX_FLAGS_INIT "-U__SIZEOF_INT128__ -D__int128=no_128_bit_integer_on_this_platform")
set(CMAKE_C_FLAGS_INIT "-U__SIZEOF_INT128__ -D__int128=no_128_bit_integer_on_this_platform")
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
