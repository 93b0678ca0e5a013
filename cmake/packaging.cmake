# The release artefacts, made by `cpack` in a build folder: a Debian package from a native build
# on Debian, a zip of the program and the README from a Windows build.
set(CPACK_PACKAGE_NAME zemparoline)
set(CPACK_PACKAGE_VERSION 2.1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solve the numbers game in a text console")
set(CPACK_PACKAGE_DESCRIPTION
    "Type six numbers from 1 to 10 and a target from 101 to 1000; the program searches every \
chain of up to five arithmetic steps and prints the first that reaches the target, or the \
closest value reached, on a 25 x 80 text screen with Croatian texts.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The zip holds the program and the README side by side, nothing else.
  install(TARGETS zemparoline RUNTIME DESTINATION . COMPONENT windows_zip)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . COMPONENT windows_zip)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL windows_zip)
  # Unpacked, the zip gives one folder.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The zip and its folder have one name.
  set(CPACK_PACKAGE_FILE_NAME
      ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_ARCHIVE_WINDOWS_ZIP_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zemparoline developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # The dependencies from the shared libraries that the program actually links.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
