# The release artefacts, made by `cpack` in a build folder: a Debian package from a native build
# on Debian, a zip of the installed folder from a Windows build.
set(CPACK_PACKAGE_NAME zemparoline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver for the numbers game in a text console")
# Debian's lines of the long description are at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Type six numbers from 1 to 10 and a target from 101 to 1000: the program"
  "searches every chain of up to five steps of addition, subtraction,"
  "multiplication and division, depth first, and prints the first chain that"
  "reaches the target one step per row, or the closest value that it reached,"
  "with the time the search took."
  ""
  "It draws an exact 25-row by 80-column text console with Croatian texts in"
  "any terminal of that size, and reads its keys from a pipe and writes its"
  "final screen as text when run from scripts.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # A player's guide in place of the developers' README, and the notices of the run-time
  # libraries that the program links statically, with the line ends that every Windows editor
  # shows.
  configure_file(${PROJECT_SOURCE_DIR}/doc/windows-readme.txt ${PROJECT_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/doc/windows-notices.txt ${PROJECT_BINARY_DIR}/NOTICES.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/NOTICES.txt
                ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  # Unpacked, the zip gives one folder, of the zip's own name.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME
      ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER
      "The Zemparoline developers <maintainers@users.noreply.c-seed-6b732028.example>")
  # A solver, not a game: Debian's section games is for what is played, installed in /usr/games.
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  # The dependencies from the shared libraries that the program actually links.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The compiler's notes in the program are of no use to its users: a stripped install (and
  # cpack's) drops them too.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zemparoline\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

include(CPack)
