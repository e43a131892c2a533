# The release side of the build: the version every part shows, the start-up
# oriented link choices, the installed files and the Debian package.
#
# The version and the release date are the first entry of CHANGELOG.md and
# nothing else (cmake/changelog.cmake): the program reads the version from a
# generated header, the manual page and the package are made from them. The
# maintainer, named once in VARNELI_MAINTAINER, is the package's Maintainer,
# signs its changelog, and is where the program's --help and the manual page
# send a fault report.
#
# The default names no person: the domain .invalid is reserved never to
# exist, so a report sent to it reaches nobody by mistake. Whoever builds the
# program for others to use sets their own address.
set(VARNELI_MAINTAINER "Varneli developers <developers@varneli.invalid>" CACHE STRING
    "Who maintains this build of varneli, as \"Name <address>\": the package's Maintainer and where a fault is reported")

string(REPLACE "\\" "\\\\" VARNELI_MAINTAINER_C "${VARNELI_MAINTAINER}")
string(REPLACE "\"" "\\\"" VARNELI_MAINTAINER_C "${VARNELI_MAINTAINER_C}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.hpp.in ${PROJECT_BINARY_DIR}/generated/varneli_version.hpp
               @ONLY)
target_include_directories(varneli_program PRIVATE ${PROJECT_BINARY_DIR}/generated)

# The C++ runtime linked into the program: no libstdc++/libgcc_s to load and
# relocate at every start.
option(VARNELI_STATIC_CXX_RUNTIME "Link libstdc++ and libgcc statically into varneli" OFF)
if(VARNELI_STATIC_CXX_RUNTIME)
  target_link_options(varneli PRIVATE -static-libstdc++ -static-libgcc)
endif()

# Only the shared libraries the program calls: the compiler names the maths
# library on every C++ link, and loading it costs every start although
# nothing in the program uses it.
if(NOT WIN32)
  target_link_options(varneli PRIVATE LINKER:--as-needed)
endif()

# Unused sections left out of the program: most of what a static C++ runtime
# brings is never called, and every page of it that stays in the file is
# mapped at start by the kernel's fault-around, counting as resident memory.
option(VARNELI_GC_SECTIONS "Link varneli without its unreferenced sections" OFF)
if(VARNELI_GC_SECTIONS)
  target_link_options(varneli PRIVATE -Wl,--gc-sections -Wl,-O1)
endif()

# varneli.exe carries its version information and its application manifest
# (packaging/windows), filled in from the same version. Its header carries
# no link time, so that the same commit gives the same file on any day.
if(WIN32)
  target_link_options(varneli PRIVATE LINKER:--no-insert-timestamp)
  enable_language(RC)
  set(VARNELI_MANIFEST ${PROJECT_BINARY_DIR}/generated/varneli.exe.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/varneli.exe.manifest.in ${VARNELI_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/varneli.rc.in ${PROJECT_BINARY_DIR}/generated/varneli.rc
                 @ONLY)
  target_sources(varneli PRIVATE ${PROJECT_BINARY_DIR}/generated/varneli.rc)
  set_property(SOURCE ${PROJECT_BINARY_DIR}/generated/varneli.rc TARGET_DIRECTORY varneli APPEND PROPERTY OBJECT_DEPENDS ${VARNELI_MANIFEST})
endif()

# The release build for Windows is stripped: the download is the program
# alone.
option(VARNELI_STRIP "Link varneli without its symbols" OFF)
if(VARNELI_STRIP)
  target_link_options(varneli PRIVATE -s)
endif()

include(GNUInstallDirs)
# The manual page with the version, the release date and the maintainer
# filled in, compressed as Debian keeps manual pages (gzip -n: no name or
# time stamp, so the package is the same from the same sources).
string(REPLACE "-" "\\-" VARNELI_MAINTAINER_ROFF "${VARNELI_MAINTAINER}")
configure_file(${PROJECT_SOURCE_DIR}/doc/varneli.1.in ${PROJECT_BINARY_DIR}/doc/varneli.1 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/varneli.1.gz
  COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/doc/varneli.1
  DEPENDS ${PROJECT_BINARY_DIR}/doc/varneli.1
  COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/varneli.1.gz)
install(TARGETS varneli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's notes (.comment) say nothing an operator's program needs.
if(NOT WIN32)
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/varneli\"
                  COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(FILES ${PROJECT_BINARY_DIR}/doc/varneli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(${PROJECT_SOURCE_DIR}/cmake/packaging.cmake)
