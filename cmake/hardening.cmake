# The distribution's hardening, on every Linux build (Debian's dpkg-buildflags
# with hardening=+all): position-independent executables, the stack protector
# on every function with an array or an address taken, stack clash probes,
# control-flow protection, checked string and memory functions where the
# compiler knows the object sizes (which needs an optimised build), and the
# relocations read-only after start with every symbol bound at once.
#
# Each is added only where the caller's flags (CXXFLAGS and LDFLAGS, which
# become CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS, and the flags of the
# build type) say nothing of it, so that a distribution's choice always
# wins: CXXFLAGS=-D_FORTIFY_SOURCE=3 keeps level 3, -fno-stack-protector
# keeps the protector off. A compiler that fortifies by itself keeps its own
# level too.
#
# The file names compiled into the program are written relative to the
# source and build folders, so that two builds of the same commit in
# different folders give the same bytes.
option(VARNELI_HARDENING "Compile and link with the distribution's hardening flags" ON)

add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

# Whether one of the caller's flags matches the pattern, matched whole. The
# linker's options are read as the linker gets them: "-Wl,-z,relro,-z,now"
# and "-z relro -z now" are both the words "-zrelro" and "-znow".
function(_varneli_caller_sets out pattern flags)
  separate_arguments(words UNIX_COMMAND "${flags}")
  set(linker_words)
  foreach(word IN LISTS words)
    if(word MATCHES "^-Wl,(.*)$")
      string(REPLACE "," ";" parts "${CMAKE_MATCH_1}")
      list(APPEND linker_words ${parts})
    else()
      list(APPEND linker_words "${word}")
    endif()
  endforeach()
  list(JOIN linker_words " " joined)
  string(REGEX REPLACE "(^| )-z " "\\1-z" joined "${joined}")
  separate_arguments(words UNIX_COMMAND "${joined}")
  set(found FALSE)
  foreach(word IN LISTS words)
    if(word MATCHES "^(${pattern})$")
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(VARNELI_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _varneli_config)
  set(_varneli_compile "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_varneli_config}}")
  set(_varneli_link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${_varneli_config}}")

  _varneli_caller_sets(pie "-f(no-)?(pie|PIE|pic|PIC)|-(no-)?pie|-static-pie" "${_varneli_compile} ${_varneli_link}")
  if(NOT pie)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()

  _varneli_caller_sets(protector "-f(no-)?stack-protector(-all|-strong|-explicit)?" "${_varneli_compile}")
  if(NOT protector)
    add_compile_options(-fstack-protector-strong)
  endif()

  _varneli_caller_sets(clash "-f(no-)?stack-clash-protection" "${_varneli_compile}")
  if(NOT clash)
    add_compile_options(-fstack-clash-protection)
  endif()

  _varneli_caller_sets(control_flow "-f(no-)?cf-protection(=.*)?" "${_varneli_compile}")
  if(NOT control_flow AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    add_compile_options(-fcf-protection)
  endif()

  # The checked functions: level 2 in the optimised builds (they need the
  # optimiser's object sizes) unless the caller or the compiler itself
  # already chose one.
  _varneli_caller_sets(fortify "-[DU]_FORTIFY_SOURCE(=.*)?" "${_varneli_compile}")
  if(NOT fortify)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles("#include <cstdio>
      #ifndef _FORTIFY_SOURCE
      #error the compiler does not fortify by itself
      #endif
      int main() {}" VARNELI_COMPILER_FORTIFIES)
    unset(CMAKE_REQUIRED_FLAGS)
    if(NOT VARNELI_COMPILER_FORTIFIES)
      add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
    endif()
  endif()

  _varneli_caller_sets(relro "-z(no)?relro" "${_varneli_link}")
  if(NOT relro)
    add_link_options(LINKER:-z,relro)
  endif()
  _varneli_caller_sets(binding "-z(now|lazy)" "${_varneli_link}")
  if(NOT binding)
    add_link_options(LINKER:-z,now)
  endif()
endif()
