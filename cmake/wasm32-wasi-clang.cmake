# Cross-compiles for WebAssembly (wasm32-wasi) with clang and Debian's wasm32 libraries of the
# same version: wasi-libc, libc++-N-dev-wasm32, libclang-rt-N-dev-wasm32 and lld-N.
# The version, which tools/setup reads from this line to install them:
set(ZEMPAROLINE_WASM_CLANG_VERSION 14)
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER clang-${ZEMPAROLINE_WASM_CLANG_VERSION})
set(CMAKE_CXX_COMPILER clang++-${ZEMPAROLINE_WASM_CLANG_VERSION})
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The platform file of the system, which CMake itself does not have.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# The system's ar cannot index WebAssembly objects: LLVM's of the same version (Debian's llvm-N,
# which clang only recommends), also over an ar that an earlier configuration found.
foreach(tool ar ranlib)
  string(TOUPPER ${tool} name)
  find_program(ZEMPAROLINE_WASM_${name} llvm-${tool}-${ZEMPAROLINE_WASM_CLANG_VERSION} REQUIRED)
  set(CMAKE_${name} ${ZEMPAROLINE_WASM_${name}} CACHE FILEPATH "LLVM's ${tool}" FORCE)
endforeach()

# The wasm32 libc++ is built without exceptions or threads.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")

# Nothing of the build machine may be found for the target.
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
