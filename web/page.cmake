# The browser page, a folder of static files: the program after binaryen's asyncify (so that it
# can suspend while it waits for keys), the page's own scripts, its screen font cut out of
# DejaVu Sans Mono, the web app manifest and its icon, and the service worker that keeps them.
# The build of the module without SIMD (below) is this build again, without the page.
option(ZEMPAROLINE_WEB_PAGE "Build the browser page around the program" ON)

# In both builds, with SIMD and without, run under node's WASI. For the tests: what the
# WebAssembly build computes where its C and C++ libraries are not the host's (the reading of
# numbers, the engine choice) and its fast search against the exact one. For the benchmark:
# the two searches timed.
add_executable(zemparoline_wasm_probe ${PROJECT_SOURCE_DIR}/web/tests/wasm_probe.cpp)
add_executable(zemparoline_search_bench ${PROJECT_SOURCE_DIR}/web/bench/search_bench.cpp)
foreach(program zemparoline_wasm_probe zemparoline_search_bench)
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${program} PRIVATE zemparoline_driver zemparoline_search
    zemparoline_warnings)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endforeach()

if(NOT ZEMPAROLINE_WEB_PAGE)
  return()
endif()

find_program(ZEMPAROLINE_WASM_OPT wasm-opt REQUIRED)
# fontTools is Debian's python3-fonttools, with python3-brotli for WOFF2.
find_program(ZEMPAROLINE_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZEMPAROLINE_FONT_PYTHON python3 REQUIRED)
set(ZEMPAROLINE_SCREEN_FONT /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf CACHE FILEPATH
  "DejaVu Sans Mono, from which the page's screen font is cut")

set(web_source ${PROJECT_SOURCE_DIR}/web)
set(page ${PROJECT_BINARY_DIR}/page)

# The program made able to suspend while it waits.
set(suspendable ${ZEMPAROLINE_WASM_OPT} -O3 --asyncify
  --pass-arg=asyncify-imports@zemparoline.readKeys -O3 --strip-debug --strip-producers)
add_custom_command(OUTPUT ${page}/zemparoline.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
  COMMAND ${suspendable} $<TARGET_FILE:zemparoline> -o ${page}/zemparoline.wasm
  DEPENDS zemparoline
  COMMENT "Making the program able to suspend while it waits")

# The same program without SIMD, which the page loads where WebAssembly.validate refuses SIMD.
if(ZEMPAROLINE_WASM_SIMD)
  include(ExternalProject)
  set(plain ${PROJECT_BINARY_DIR}/without-simd)
  ExternalProject_Add(zemparoline_without_simd
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${plain}
    CMAKE_ARGS -G Ninja -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DZEMPAROLINE_WERROR=${ZEMPAROLINE_WERROR}
      -DZEMPAROLINE_TESTS=OFF -DZEMPAROLINE_WASM_SIMD=OFF -DZEMPAROLINE_WEB_PAGE=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${plain} --target zemparoline zemparoline_wasm_probe
      zemparoline_search_bench
    BUILD_BYPRODUCTS ${plain}/src/driver/zemparoline.wasm
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_custom_command(OUTPUT ${page}/zemparoline-nosimd.wasm
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
    COMMAND ${suspendable} ${plain}/src/driver/zemparoline.wasm -o ${page}/zemparoline-nosimd.wasm
    DEPENDS zemparoline_without_simd ${plain}/src/driver/zemparoline.wasm
    COMMENT "Making the program without SIMD able to suspend while it waits")
else()
  add_custom_command(OUTPUT ${page}/zemparoline-nosimd.wasm
    COMMAND ${CMAKE_COMMAND} -E copy ${page}/zemparoline.wasm ${page}/zemparoline-nosimd.wasm
    DEPENDS ${page}/zemparoline.wasm)
endif()

add_custom_command(OUTPUT ${page}/screen.woff2
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
  COMMAND ${ZEMPAROLINE_FONT_PYTHON} ${web_source}/screen_font.py
    ${PROJECT_SOURCE_DIR}/src/console/charset.cpp ${ZEMPAROLINE_SCREEN_FONT} ${page}/screen.woff2
  DEPENDS ${web_source}/screen_font.py ${PROJECT_SOURCE_DIR}/src/console/charset.cpp
  COMMENT "Cutting the screen font")

# The page holds the program's first screen, drawn by the program itself under node.
find_program(ZEMPAROLINE_NODE node REQUIRED)
add_custom_command(OUTPUT ${page}/index.html
  COMMAND ${ZEMPAROLINE_NODE} ${web_source}/first_screen.mjs ${page}/zemparoline.wasm
    ${web_source}/index.html ${page}/index.html
  DEPENDS ${web_source}/first_screen.mjs ${web_source}/index.html ${page}/zemparoline.wasm
  COMMENT "Drawing the program's first screen into the page")

set(page_files index.html zemparoline.js program.mjs screen.mjs input.mjs share.mjs
  manifest.webmanifest icon.svg)
set(page_outputs ${page}/zemparoline.wasm ${page}/zemparoline-nosimd.wasm ${page}/screen.woff2
  ${page}/index.html)
set(copied_files ${page_files})
list(REMOVE_ITEM copied_files index.html)
foreach(file IN LISTS copied_files)
  add_custom_command(OUTPUT ${page}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/${file} ${page}/${file}
    DEPENDS ${web_source}/${file})
  list(APPEND page_outputs ${page}/${file})
endforeach()

# The notices of what the page holds, the program's licence and the screen font's: beside the
# page for whoever copies it, and not fetched by the page itself.
set(notice_files ${PROJECT_SOURCE_DIR}/LICENSE ${web_source}/FONT-LICENSE)
foreach(notice IN LISTS notice_files)
  get_filename_component(name ${notice} NAME)
  add_custom_command(OUTPUT ${page}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${notice} ${page}/${name}
    DEPENDS ${notice})
  list(APPEND page_notices ${page}/${name})
endforeach()

# The service worker names its cache after every other file of the page.
set(cached_files ${page_files} zemparoline.wasm zemparoline-nosimd.wasm screen.woff2)
string(REPLACE ";" "," cached_files "${cached_files}")
add_custom_command(OUTPUT ${page}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${web_source}/service_worker.js -DOUTPUT=${page}/sw.js
    -DFOLDER=${page} -DFILES=${cached_files} -P ${web_source}/service_worker.cmake
  DEPENDS ${page_outputs} ${web_source}/service_worker.js ${web_source}/service_worker.cmake
  VERBATIM)

# The page's files, one a line, for the release's tarball: what this build makes, and nothing
# that an older build left in the folder.
set(shipped_files ${page_files} zemparoline.wasm zemparoline-nosimd.wasm screen.woff2 sw.js)
foreach(notice IN LISTS page_notices)
  get_filename_component(name ${notice} NAME)
  list(APPEND shipped_files ${name})
endforeach()
list(SORT shipped_files)
list(JOIN shipped_files "\n" shipped_files)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/page-files.txt CONTENT "${shipped_files}\n")

add_custom_target(zemparoline_page ALL DEPENDS ${page_outputs} ${page_notices} ${page}/sw.js)
