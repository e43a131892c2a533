# Every target of the project is built with the same strict warnings. They
# are errors only where the project's own test builds ask for them (the
# debug, sanitizer, fuzz and Windows test presets, which the tests and CI
# use): a configure without a preset, as a distribution's build makes it,
# has none, so that a newer compiler's new warning never stops a
# distribution's build of a release.
option(VARNELI_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(varneli_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(VARNELI_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O2 and above reports overlapping copies inside the standard
  # library's own std::string assign and insert (a compiler fault fixed in
  # GCC 13); left on, any optimised build stops on code that is correct.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
