# Closes the one way around the layers' include folders (cmake/layer.cmake):
# a quoted include is looked for next to the including file first, so
# "tty/tty_driver.hpp" in a source of term/, or "../term/screen.hpp" in
# one of dbf/, would find a header of a layer the target does not link. Every
# quoted include in the runtime must therefore not resolve next to its file,
# and no quoted include anywhere climbs out of its folder with "..".
#
#   cmake -DTOP=<source tree> -DFOLDERS=<folder>,<folder>... -P check_layer_includes.cmake
# Lists every offending include below those folders of the tree and fails if
# there is one.
if(NOT TOP OR NOT FOLDERS)
  message(FATAL_ERROR "usage: cmake -DTOP=<source tree> -DFOLDERS=<folder>,... -P check_layer_includes.cmake")
endif()

set(found 0)
string(REPLACE "," ";" globs "${FOLDERS}")
list(TRANSFORM globs PREPEND "${TOP}/")
list(TRANSFORM globs APPEND "/*.?pp")
file(GLOB_RECURSE files ${globs})
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(dir ${f} DIRECTORY)
  file(RELATIVE_PATH shown ${TOP} ${f})
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    set(why "")
    if(inc MATCHES "(^|/)\\.\\.(/|$)")
      set(why "climbs out of its folder")
    elseif(shown MATCHES "^runtime/" AND EXISTS ${dir}/${inc})
      set(why "is found next to the file, not through a linked layer")
    endif()
    if(why)
      message("${shown}: #include \"${inc}\" ${why}")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()
if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) get around the layers")
endif()
