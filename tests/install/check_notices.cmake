# Opens a release artefact (a Debian package, a zip or a tarball of one folder) and checks that
# it carries the notice of everything in it: the program's licence, the screen font's licence
# beside the font (whose own name records keep its copyright and licence), and for a Windows
# program the notice of each part that its link map shows it linked statically.
#   cmake -DARTEFACT=FILE -DSCRATCH=FOLDER [-DLINK_MAP=FILE] [-DPYTHON=PROGRAM]
#         -P check_notices.cmake
cmake_policy(VERSION 3.21)

# The notices, a row of three per file that needs one: the file's path in the artefact (a
# regular expression), the file of the artefact that holds its notice, and a phrase of it.
set(file_notices
  "^usr/bin/zemparoline$" usr/share/doc/zemparoline/copyright "The Zemparoline developers"
  "^usr/bin/zemparoline$" usr/share/doc/zemparoline/copyright
    "Permission is hereby granted, free of charge"
  "^zemparoline(\\.exe|\\.wasm|-nosimd\\.wasm)$" LICENSE "The Zemparoline developers"
  "^zemparoline(\\.exe|\\.wasm|-nosimd\\.wasm)$" LICENSE
    "Permission is hereby granted, free of charge"
  "^screen\\.woff2$" FONT-LICENSE "Bitstream Vera Fonts Copyright"
  "^screen\\.woff2$" FONT-LICENSE "Arev Fonts Copyright"
  "^zemparoline\\.exe$" NOTICES.txt "Notices of what zemparoline.exe holds")

# What a Windows program links statically, a row of two per part: the part, as ARCHIVE(MEMBER)
# or OBJECT (a regular expression), and a phrase of its notice in NOTICES.txt. A part that no
# row names fails: its notice is to be found and added first.
set(import_libraries "kernel32|user32|gdi32|winspool|shell32|ole32|oleaut32|uuid|comdlg32|advapi32")
set(linked_notices
  # The GCC Runtime Library Exception covers these; NOTICES.txt says that none is owed.
  "^(libstdc\\+\\+|libgcc|libgcc_eh)\\.a\\(|^crt(begin|end)\\.o$" "GCC Runtime Library Exception"
  "^crt2\\.o$|^(libmingw32|libmingwex|libmoldname|libmsvcrt|lib(${import_libraries}))\\.a\\("
    "Copyright (c) 2009-2016 the mingw-w64 project"
  "^crt2\\.o$|^(libmingw32|libmingwex|libmoldname|libmsvcrt|lib(${import_libraries}))\\.a\\("
    "Zope Public License (ZPL), version 2.1"
  # gdtoa's conversions and the formatting built on them.
  "^libmingwex\\.a\\(.*-(dmisc|gdtoa|gmisc|misc|g_[a-z_]+|strto[a-z]+|mingw_pformat)\\.o\\)$"
    "Copyright (c) 1997-2001 Lucent Technologies"
  "^libpthread\\.a\\(" "Copyright (c) 2011-2016 mingw-w64 project"
  "^libpthread\\.a\\(" "Copyright (c) 2010 Lockless Inc.")

# The name records that the screen font keeps: its copyright, its licence and the licence's
# address.
set(font_names 0 13 14)

set(failures "")
macro(failed text)
  list(APPEND failures "${text}")
endmacro()

# The artefact unpacked, its paths taken below its one top folder where it has one.
get_filename_component(ARTEFACT "${ARTEFACT}" ABSOLUTE)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
if(ARTEFACT MATCHES "\\.deb$")
  execute_process(COMMAND dpkg-deb -x "${ARTEFACT}" "${SCRATCH}" COMMAND_ERROR_IS_FATAL ANY)
  set(top "${SCRATCH}")
else()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${ARTEFACT}"
                  WORKING_DIRECTORY "${SCRATCH}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB top LIST_DIRECTORIES true "${SCRATCH}/*")
  list(LENGTH top folders)
  if(NOT folders EQUAL 1 OR NOT IS_DIRECTORY "${top}")
    message(FATAL_ERROR "${ARTEFACT} does not hold one folder: ${top}")
  endif()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${top}" "${top}/*")

# has_phrase(FILE PHRASE RESULT): the file of the artefact holds the phrase.
function(has_phrase notice phrase result)
  set(${result} FALSE PARENT_SCOPE)
  if(EXISTS "${top}/${notice}")
    file(READ "${top}/${notice}" text)
    string(FIND "${text}" "${phrase}" at)
    if(at GREATER -1)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

list(LENGTH file_notices length)
math(EXPR last "${length} - 1")
foreach(row RANGE 0 ${last} 3)
  math(EXPR notice_at "${row} + 1")
  math(EXPR phrase_at "${row} + 2")
  list(GET file_notices ${row} pattern)
  list(GET file_notices ${notice_at} notice)
  list(GET file_notices ${phrase_at} phrase)
  foreach(file IN LISTS files)
    if(file MATCHES "${pattern}")
      has_phrase("${notice}" "${phrase}" found)
      if(NOT found)
        failed("${file}: no ${notice} with \"${phrase}\"")
      endif()
    endif()
  endforeach()
endforeach()

if("screen.woff2" IN_LIST files AND PYTHON)
  execute_process(COMMAND "${PYTHON}" -c
    "import sys; from fontTools.ttLib import TTFont; print(*sorted({r.nameID for r in TTFont(sys.argv[1])['name'].names}))"
    "${top}/screen.woff2" OUTPUT_VARIABLE names OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE " " ";" names "${names}")
  foreach(name IN LISTS font_names)
    if(NOT name IN_LIST names)
      failed("screen.woff2: no name record ${name}")
    endif()
  endforeach()
endif()

# The parts of the Windows program: the archive members that its link map says were included,
# and the objects it loaded from outside the build.
if("zemparoline.exe" IN_LIST files)
  if(NOT EXISTS "${LINK_MAP}")
    message(FATAL_ERROR "no link map of zemparoline.exe: '${LINK_MAP}'")
  endif()
  file(STRINGS "${LINK_MAP}" lines)
  set(parts "")
  set(in_members FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Archive member included")
      set(in_members TRUE)
    elseif(in_members AND line MATCHES "^([^ ]+/)?([^ /]+\\.a\\([^)]+\\))")
      list(APPEND parts "${CMAKE_MATCH_2}")
    elseif(in_members AND line MATCHES "^[A-Z]")
      set(in_members FALSE)
    elseif(line MATCHES "^LOAD (/[^ ]*/)?([^ /]+\\.o)$")
      list(APPEND parts "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  # The program's own libraries, from the build folder, by a relative path.
  list(FILTER parts EXCLUDE REGEX "^libzemparoline_")
  list(REMOVE_DUPLICATES parts)
  list(LENGTH linked_notices length)
  math(EXPR last "${length} - 1")
  foreach(part IN LISTS parts)
    set(named FALSE)
    foreach(row RANGE 0 ${last} 2)
      math(EXPR phrase_at "${row} + 1")
      list(GET linked_notices ${row} pattern)
      list(GET linked_notices ${phrase_at} phrase)
      if(part MATCHES "${pattern}")
        set(named TRUE)
        has_phrase(NOTICES.txt "${phrase}" found)
        if(NOT found)
          string(REGEX REPLACE "\\(.*" "" library "${part}")
          failed("zemparoline.exe links ${library}: no NOTICES.txt with \"${phrase}\"")
        endif()
      endif()
    endforeach()
    if(NOT named)
      failed("zemparoline.exe links ${part}, whose notice is not known")
    endif()
  endforeach()
  if(parts STREQUAL "")
    failed("the link map names no part of the run-time libraries: ${LINK_MAP}")
  endif()
endif()

if(NOT failures STREQUAL "")
  list(REMOVE_DUPLICATES failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "${ARTEFACT} lacks notices:\n  ${failures}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
