# The distribution's hardening, on every Linux build (Debian's dpkg-buildflags
# with hardening=+all): position-independent executables, the stack protector
# on every function with an array or an address taken, stack clash probes,
# control-flow protection, checked string and memory functions where the
# compiler knows the object sizes (which needs an optimised build), and the
# relocations read-only after start with every symbol bound at once.
#
# The file names compiled into the program are written relative to the
# source and build folders, so that two builds of the same commit in
# different folders give the same bytes.
option(VARNELI_HARDENING "Compile and link with the distribution's hardening flags" ON)

add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

if(VARNELI_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection
                      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    add_compile_options(-fcf-protection)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
