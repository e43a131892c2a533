# The Debian package, made by CPack from an installed tree:
#   cpack -G DEB   (in the release build directory)
# gives varneli_<version>_amd64.deb. Its dependencies are computed by
# dpkg-shlibdeps from the libraries the binary really loads, so that a
# statically linked C++ runtime is not asked for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varneli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Varneli maintainers <varneli@localhost>")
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
