# The Debian package (`make deb`): CPack's DEB generator packs what the install rules put under
# /usr, the program stripped. A build configured with WAITLINE_DEB (the Makefile's own, in
# build/deb-build) adds what Debian asks of every package, the data files packaging/copyright
# and packaging/changelog, the User's Guide built in WAITLINE_DEB_GUIDE_DIR, and the web edition
# built in WAITLINE_DEB_WEB_DIR, which a course server can serve from /usr/share/waitline/web as
# it is.

# The test builds the package with `make deb`, as a user would.
if(WAITLINE_TESTS)
  enable_testing()
  add_test(NAME package.deb COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/deb.sh
                                    ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(package.deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()

option(WAITLINE_DEB "Configure the build of the Debian package (make deb)" OFF)
if(NOT WAITLINE_DEB)
  return()
endif()
set(WAITLINE_DEB_WEB_DIR "" CACHE PATH "The built web edition to package (empty: none)")
set(WAITLINE_DEB_GUIDE_DIR "" CACHE PATH "The built User's Guide to package (empty: none)")
set(WAITLINE_DEB_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where the package is written")
set(WAITLINE_DEB_MAINTAINER "" CACHE STRING
    "The package's maintainer, \"Name <address>\" (empty: DEBFULLNAME and DEBEMAIL)")

install(FILES packaging/copyright packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(WAITLINE_DEB_WEB_DIR)
  set(web_files index.html waitline.js waitline.wasm.gz DejaVuSansMono-Waitline.woff2
                font-licence.txt waitline.html help.html)
  list(TRANSFORM web_files PREPEND ${WAITLINE_DEB_WEB_DIR}/)
  foreach(file ${web_files})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: make web builds the web edition")
    endif()
  endforeach()
  install(FILES ${web_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/waitline/web)
endif()
# The User's Guide, among the documents and, for the page's link to it, in the web edition.
if(WAITLINE_DEB_GUIDE_DIR)
  install(DIRECTORY ${WAITLINE_DEB_GUIDE_DIR}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)
  if(WAITLINE_DEB_WEB_DIR)
    install(DIRECTORY ${WAITLINE_DEB_GUIDE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/waitline/web/guide)
  endif()
endif()

# Debian's convention for the maintainer of a package built by hand, as dch takes it.
if(WAITLINE_DEB_MAINTAINER)
  set(maintainer "${WAITLINE_DEB_MAINTAINER}")
elseif("$ENV{DEBEMAIL}" MATCHES "<")
  set(maintainer "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  string(STRIP "${maintainer}" maintainer)
else()
  set(maintainer "Waitline developers <waitline@example.org>")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME waitline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${WAITLINE_DEB_OUTPUT_DIR})
# Debian strips programs of their .comment and .note sections too (dh_strip) and compresses
# manual pages and changelogs (dh_compress); so does the package's last step.
set(CPACK_WAITLINE_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_finish.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
file(READ ${CMAKE_SOURCE_DIR}/packaging/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
if(WAITLINE_DEB_WEB_DIR)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "\n\nThe package also holds the web edition, the same program in a web "
         "browser,\nin /usr/share/waitline/web/, which a course server can serve as it is.")
endif()
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
