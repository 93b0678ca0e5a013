# The browser page, a folder of static files: the program after binaryen's asyncify (so that it
# can suspend while it waits for keys), the page and its module, and xterm.js from npm.
find_program(ZEMPAROLINE_WASM_OPT wasm-opt REQUIRED)
find_program(ZEMPAROLINE_NPM npm REQUIRED)

set(web_source ${PROJECT_SOURCE_DIR}/web)
set(page ${PROJECT_BINARY_DIR}/page)
set(xterm ${web_source}/node_modules/@xterm/xterm)
set(npm_stamp ${PROJECT_BINARY_DIR}/npm-installed.stamp)

add_custom_command(OUTPUT ${npm_stamp}
  COMMAND ${ZEMPAROLINE_NPM} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${npm_stamp}
  WORKING_DIRECTORY ${web_source}
  DEPENDS ${web_source}/package.json ${web_source}/package-lock.json
  COMMENT "Installing the page's npm packages")

add_custom_command(OUTPUT ${page}/zemparoline.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
  COMMAND ${ZEMPAROLINE_WASM_OPT} -Oz --asyncify --pass-arg=asyncify-imports@zemparoline.readKeys
    -Oz --strip-debug --strip-producers $<TARGET_FILE:zemparoline> -o ${page}/zemparoline.wasm
  DEPENDS zemparoline
  COMMENT "Making the program able to suspend while it waits")

set(page_files index.html zemparoline.js)
set(page_outputs ${page}/zemparoline.wasm ${page}/xterm.mjs ${page}/xterm.css)
foreach(file IN LISTS page_files)
  add_custom_command(OUTPUT ${page}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/${file} ${page}/${file}
    DEPENDS ${web_source}/${file})
  list(APPEND page_outputs ${page}/${file})
endforeach()

# The widget without its source map, which the page does not ship.
add_custom_command(OUTPUT ${page}/xterm.mjs ${page}/xterm.css
  COMMAND ${CMAKE_COMMAND} -DINPUT=${xterm}/lib/xterm.mjs -DOUTPUT=${page}/xterm.mjs
    -P ${web_source}/without_source_map.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm}/css/xterm.css ${page}/xterm.css
  DEPENDS ${npm_stamp} ${web_source}/without_source_map.cmake)

add_custom_target(zemparoline_page ALL DEPENDS ${page_outputs})

# For the tests: what the WebAssembly build computes where its C and C++ libraries are not the
# host's, the reading of numbers and the engine choice, run under node's WASI.
add_executable(zemparoline_wasm_probe ${web_source}/tests/wasm_probe.cpp)
target_link_libraries(zemparoline_wasm_probe PRIVATE zemparoline_driver zemparoline_warnings)
set_target_properties(zemparoline_wasm_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
