# The Debian package, made by CPack from an installed tree:
#   cpack -G DEB   (in the release build directory)
# gives varneli_<version>_amd64.deb. Its dependencies are computed by
# dpkg-shlibdeps from the libraries the binary really loads, so that a
# statically linked C++ runtime is not asked for.
#
# Beside the program and its manual page it installs, as Debian's policy
# asks, /usr/share/doc/varneli/copyright (machine-readable: the project's
# licence and the terms of what the program links in) and changelog.gz,
# made from CHANGELOG.md; a packaging tool that installs its own, as
# debhelper does, turns them off (VARNELI_INSTALL_COPYRIGHT_AND_CHANGELOG).
# The package is reproducible: its files' times are SOURCE_DATE_EPOCH
# (scripts/package sets it to the commit's date) and every compressed file
# is made without a name or time stamp.
#
# The folder packaging/debian of the build is the Debian source package's
# debian/ (scripts/source-tarball puts it into the tarball): the control
# file with the maintainer and the description below filled in, the same
# changelog, and packaging/debian's other files as they are.
set(VARNELI_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/varneli)
option(VARNELI_INSTALL_COPYRIGHT_AND_CHANGELOG
       "Install the copyright file and changelog.gz (off where the packaging tool installs its own)" ON)

set(VARNELI_SUMMARY "full-screen editor of the item table ITENS.dbf")
set(VARNELI_DESCRIPTION
    "A text-console utility with which an operator corrects the dBASE item table\nITENS.dbf in the current directory one cell at a time, in a five-column\ngrid on a 25 x 80 terminal.")

set(copyright ${PROJECT_SOURCE_DIR}/packaging/copyright)

set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
varneli_debian_changelog(${changelog}.new "${VARNELI_MAINTAINER}")
configure_file(${changelog}.new ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9nf -k ${changelog}
  DEPENDS ${changelog}
  COMMENT "Compressing the changelog")
add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
if(VARNELI_INSTALL_COPYRIGHT_AND_CHANGELOG)
  install(FILES ${copyright} ${changelog}.gz DESTINATION ${VARNELI_DOC_DIR})
endif()

set(debian ${PROJECT_BINARY_DIR}/packaging/debian)
string(REPLACE "\n" "\n " VARNELI_DESCRIPTION_CONTROL " ${VARNELI_DESCRIPTION}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/control.in ${debian}/control @ONLY)
configure_file(${changelog} ${debian}/changelog COPYONLY)
foreach(file rules copyright source/format)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/${file} ${debian}/${file} COPYONLY)
endforeach()

# The sample table to try the program on, made by the sample maker: the
# same bytes from the same commit when SOURCE_DATE_EPOCH is set, as the
# package builds set it. (A cross build cannot run the maker.)
if(NOT CMAKE_CROSSCOMPILING)
  set(sample ${PROJECT_BINARY_DIR}/examples/ITENS.dbf)
  add_custom_command(OUTPUT ${sample}
    COMMAND make-sample-table --force ${PROJECT_BINARY_DIR}/examples
    DEPENDS make-sample-table
    COMMENT "Making the sample table")
  add_custom_target(sample_table ALL DEPENDS ${sample})
  install(FILES ${sample} DESTINATION ${VARNELI_DOC_DIR}/examples)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varneli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNELI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNELI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VARNELI_SUMMARY}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${VARNELI_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
