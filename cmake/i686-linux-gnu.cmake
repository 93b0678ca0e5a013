# Builds for 32-bit x86 Linux (Debian's i386) with Debian's cross compiler (g++-i686-linux-gnu)
# and its libraries in /usr/i686-linux-gnu. An x86-64 kernel with its 32-bit support runs the
# programs it builds as they are, with the i386 loader and C++ library of the build machine
# (libc6-i386, lib32stdc++6): then this is no cross build, and the tests run natively. A kernel
# without it runs them under qemu's user mode emulation.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triplet i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)

# The cross libraries' own loader is an i386 program that needs nothing else: whether it runs
# tells whether the kernel runs i386 programs.
execute_process(COMMAND /usr/${cross_triplet}/lib/ld-linux.so.2 --version
  RESULT_VARIABLE i386_loader_status OUTPUT_QUIET ERROR_QUIET)
if(i386_loader_status EQUAL 0)
  set(CMAKE_CROSSCOMPILING FALSE)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L /usr/${cross_triplet})
endif()
