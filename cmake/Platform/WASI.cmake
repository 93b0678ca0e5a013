# WebAssembly programs on the WASI system interface: built like programs for a bare machine,
# each one a .wasm file.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
