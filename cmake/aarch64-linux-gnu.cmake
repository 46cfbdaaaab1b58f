# Cross-builds for 64-bit ARM, the processor of a phone, with Debian's cross compiler
# (g++-aarch64-linux-gnu) against the arm64 multiarch -dev packages; the built game and tests run
# under qemu-aarch64. tools/test-arm64.sh installs all of it and uses this file:
#   cmake -B build/arm64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, headers and CMake package files come from the multiarch folders (lib/aarch64-linux-gnu)
# of the machine's own /usr; the architecture-independent ones (GLM, nlohmann-json, stb) are shared
# with the host. pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# What runs the built programs: CTest's test commands and gtest_discover_tests go through it, and
# the tests that start the game as a process read it as WH_GAME_LAUNCHER (tests/CMakeLists.txt).
# -L: the arm64 C library and loader of the cross toolchain. -E: the tests that draw do so with
# Mesa's softpipe, which interprets its shaders: llvmpipe's LLVM-compiled ones never finish a frame
# under qemu-user (a one-frame test ran for minutes; softpipe draws it in under a second).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu -E GALLIUM_DRIVER=softpipe)
