# Makes the release artefact of a build with cpack and checks what a user gets: from a native
# build the Debian package's files, control fields and changelog, and lintian's verdict where
# lintian is installed; from a Windows build the zip's listing; from both the notices.
cmake_policy(VERSION 3.21)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE packed OUTPUT_VARIABLE log
                ERROR_VARIABLE log)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${log}")
endif()

# expect_lines(WHAT ACTUAL EXPECTED...): the lines, in any order, and no others.
function(expect_lines what actual)
  string(REPLACE "\n" ";" lines "${actual}")
  list(REMOVE_ITEM lines "")
  list(SORT lines)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT lines STREQUAL expected)
    message(FATAL_ERROR "${what}:\n  ${lines}\nexpected:\n  ${expected}")
  endif()
endfunction()

# check_notices(ARTEFACT): the artefact carries the notice of everything in it.
function(check_notices artefact)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DARTEFACT=${artefact} -DSCRATCH=${OUT}/notices
                          -DLINK_MAP=${LINK_MAP} -P ${CMAKE_CURRENT_LIST_DIR}/check_notices.cmake
                  RESULT_VARIABLE checked OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "${log}")
  endif()
endfunction()

if(WINDOWS)
  file(GLOB zips "${OUT}/*.zip")
  list(LENGTH zips count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "not one zip in ${OUT}: ${zips}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${zips}" OUTPUT_VARIABLE listing
                  COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(top "${zips}" NAME_WLE)
  # The folder itself may or may not have an entry of its own.
  string(REGEX REPLACE "(^|\n)${top}/(\n|$)" "\\1" listing "${listing}")
  expect_lines("the zip" "${listing}" "${top}/LICENSE" "${top}/NOTICES.txt" "${top}/README.txt"
               "${top}/zemparoline.exe")
  check_notices("${zips}")
  return()
endif()

file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "not one Debian package in ${OUT}: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --contents "${debs}" OUTPUT_VARIABLE contents
                COMMAND_ERROR_IS_FATAL ANY)
# The files, not the folders, by their paths: the last field of each line.
string(REGEX REPLACE "[^\n]* \\./([^\n]*)" "\\1" paths "${contents}")
string(REGEX REPLACE "[^\n]*/\n" "" files "${paths}\n")
expect_lines("the package's files" "${files}" usr/bin/zemparoline
             usr/share/doc/zemparoline/changelog.gz usr/share/doc/zemparoline/copyright
             usr/share/man/man1/zemparoline.1.gz)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
foreach(field_value "Package=zemparoline" "Version=${VERSION}" "Architecture=${architecture}"
                    "Section=math")
  string(REPLACE "=" ";" pair "${field_value}")
  list(GET pair 0 field)
  list(GET pair 1 expected)
  execute_process(COMMAND dpkg-deb --field "${debs}" ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "field ${field}: '${value}', expected '${expected}'")
  endif()
endforeach()

# Each shared library that the program needs is named, through its package, in Depends.
execute_process(COMMAND dpkg-deb --field "${debs}" Depends OUTPUT_VARIABLE depends
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " *\\([^)]*\\)|[ \n]" "" depended "${depends}")
string(REPLACE "," ";" depended "${depended}")
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE linked COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "=> /[^ \n]+" libraries "${linked}")
foreach(entry IN LISTS libraries)
  string(REPLACE "=> " "" library "${entry}")
  # By its folder and name: with /usr merged, the package may have it under /lib or /usr/lib.
  get_filename_component(folder "${library}" DIRECTORY)
  get_filename_component(folder "${folder}" NAME)
  get_filename_component(name "${library}" NAME)
  execute_process(COMMAND dpkg-query --search "*/${folder}/${name}" OUTPUT_VARIABLE owners
                  RESULT_VARIABLE found)
  string(REGEX MATCH "^[^:,]+" owner "${owners}")
  if(NOT found EQUAL 0 OR NOT owner IN_LIST depended)
    message(FATAL_ERROR "${library} (${owner}) is not in Depends: ${depends}")
  endif()
endforeach()

check_notices("${debs}")

# The changelog's latest entry is of this version.
file(STRINGS "${CHANGELOG}" entry LIMIT_COUNT 1)
if(NOT entry MATCHES "^zemparoline \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's latest entry is not of version ${VERSION}: ${entry}")
endif()

# Lintian finds nothing to say, info included, but for what cannot be mended here:
# hardening-no-fortify-functions. Built with _FORTIFY_SOURCE=2 the program has no checked call
# either: the compiler proves the sizes of ours, and the C++ library linked in comes built.
find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND "${LINTIAN}" --fail-on error,warning,info --display-info
                          --suppress-tags hardening-no-fortify-functions "${debs}"
                  RESULT_VARIABLE verdict OUTPUT_VARIABLE tags ERROR_VARIABLE tags)
  if(NOT verdict EQUAL 0)
    message(FATAL_ERROR "lintian:\n${tags}")
  endif()
endif()
