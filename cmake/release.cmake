# The release side of the build: the version every part shows, the start-up
# oriented link choices, the installed files and the Debian package.
#
# The version is the project's (top CMakeLists.txt) and nothing else: the
# program reads it from a generated header, the manual page and the package
# are made from it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.hpp.in ${PROJECT_BINARY_DIR}/generated/varneli_version.hpp
               @ONLY)
target_include_directories(varneli_program PRIVATE ${PROJECT_BINARY_DIR}/generated)

# The C++ runtime linked into the program: no libstdc++/libgcc_s to load and
# relocate at every start.
option(VARNELI_STATIC_CXX_RUNTIME "Link libstdc++ and libgcc statically into varneli" OFF)
if(VARNELI_STATIC_CXX_RUNTIME)
  target_link_options(varneli PRIVATE -static-libstdc++ -static-libgcc)
endif()

# Unused sections left out of the program: most of what a static C++ runtime
# brings is never called, and every page of it that stays in the file is
# mapped at start by the kernel's fault-around, counting as resident memory.
option(VARNELI_GC_SECTIONS "Link varneli without its unreferenced sections" OFF)
if(VARNELI_GC_SECTIONS)
  target_link_options(varneli PRIVATE -Wl,--gc-sections -Wl,-O1)
endif()

include(GNUInstallDirs)
# The manual page with the version filled in, compressed as Debian keeps
# manual pages (gzip -n: no name or time stamp, so the package is the same
# from the same sources).
configure_file(${PROJECT_SOURCE_DIR}/doc/varneli.1 ${PROJECT_BINARY_DIR}/doc/varneli.1 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/varneli.1.gz
  COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/doc/varneli.1
  DEPENDS ${PROJECT_BINARY_DIR}/doc/varneli.1
  COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/varneli.1.gz)
install(TARGETS varneli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/doc/varneli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(${PROJECT_SOURCE_DIR}/cmake/packaging.cmake)
