# Installs the build into a scratch prefix and checks what a user gets: exactly the files of the
# platform's layout, and a manual page that formats without warnings.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

if(WINDOWS)
  # The folder that the zip holds.
  set(expected LICENSE NOTICES.txt README.txt zemparoline.exe)
else()
  set(expected bin/zemparoline share/doc/zemparoline/changelog.gz
      share/doc/zemparoline/copyright share/man/man1/zemparoline.1.gz)
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT files)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${files}\nexpected:\n  ${expected}")
endif()

# The player's guide is plain ASCII with CRLF line ends, so that any Windows editor and cmd's
# type show it as written, and its configured values are all filled in. Read as bytes: a text
# read drops the carriage returns.
if(WINDOWS)
  file(READ "${PREFIX}/README.txt" bytes HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
  # A line feed without a return before it, a return without a line feed after it, a control
  # character or a byte beyond ASCII.
  set(faults "(^| )([^0].|0[^d]) 0a|^0a|0d ([^0].|0[^a]|$)|(^| )([89a-f].|0[0-9bcef]|1.|7f)")
  file(READ "${PREFIX}/README.txt" text)
  if(bytes MATCHES "${faults}" OR NOT bytes MATCHES "0d 0a $" OR text MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "README.txt is not ASCII text with CRLF line ends throughout")
  endif()
endif()

# The Debian source package's copyright file is the same, since its upstream tarball lacks
# debian/.
if(NOT WINDOWS)
  file(SHA256 "${PREFIX}/share/doc/zemparoline/copyright" installed)
  file(SHA256 "${SOURCE_DIR}/debian/copyright" debian)
  if(NOT installed STREQUAL debian)
    message(FATAL_ERROR "doc/copyright and debian/copyright differ")
  endif()
endif()

find_program(GROFF groff)
find_program(GZIP gzip)
if(GROFF AND GZIP AND NOT WINDOWS)
  execute_process(COMMAND "${GZIP}" -dc "${PREFIX}/share/man/man1/zemparoline.1.gz"
                  COMMAND "${GROFF}" -man -Tutf8 -ww -z
                  RESULT_VARIABLE formatted ERROR_VARIABLE warnings)
  if(NOT formatted EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "the manual page does not format cleanly: ${warnings}")
  endif()
endif()
