# The sources of the console libraries, in one place for src/console/CMakeLists.txt and for the
# fuzz target, which compiles them again with its own instrumentation.
set(zemparoline_number_reading_sources ${CMAKE_CURRENT_LIST_DIR}/number_reading.cpp)
set(zemparoline_text_format_sources
  ${CMAKE_CURRENT_LIST_DIR}/integer_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_format.cpp)
set(zemparoline_console_sources
  ${CMAKE_CURRENT_LIST_DIR}/charset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_editor.cpp)
