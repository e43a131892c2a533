# The Debian package, made by CPack from an installed tree:
#   cpack -G DEB   (in the release build directory)
# gives varneli_<version>_amd64.deb. Its dependencies are computed by
# dpkg-shlibdeps from the libraries the binary really loads, so that a
# statically linked C++ runtime is not asked for.
#
# Beside the program and its manual page it installs, as Debian's policy
# asks, /usr/share/doc/varneli/copyright (machine-readable: the project's
# licence and the terms of what the program links in) and changelog.gz,
# made from CHANGELOG.md. The package is reproducible: its files' times are
# SOURCE_DATE_EPOCH (scripts/package sets it to the commit's date) and every
# compressed file is made without a name or time stamp.
set(VARNELI_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/varneli)

set(copyright ${PROJECT_SOURCE_DIR}/packaging/copyright)

set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
varneli_debian_changelog(${changelog}.new "${VARNELI_MAINTAINER}")
configure_file(${changelog}.new ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9nf -k ${changelog}
  DEPENDS ${changelog}
  COMMENT "Compressing the changelog")
add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${copyright} ${changelog}.gz DESTINATION ${VARNELI_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varneli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNELI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNELI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor of the item table ITENS.dbf")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A text-console utility with which an operator corrects the dBASE item table\nITENS.dbf in the current directory one cell at a time, in a five-column\ngrid on a 25 x 80 terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
