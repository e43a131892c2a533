# Runs check_layer_includes.cmake as part of every build of the project, so
# that an include that gets around the layers' include folders fails the
# build like any other wrong include. It reruns only when a source changes.
set(checked_folders runtime src tests bench fuzz tools)
set(checked_globs ${checked_folders})
list(TRANSFORM checked_globs PREPEND "${PROJECT_SOURCE_DIR}/")
list(TRANSFORM checked_globs APPEND "/*.?pp")
file(GLOB_RECURSE VARNELI_CHECKED_SOURCES CONFIGURE_DEPENDS ${checked_globs})
string(REPLACE ";" "," checked_folders "${checked_folders}")
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/layer_includes.checked
  COMMAND ${CMAKE_COMMAND} -DTOP=${PROJECT_SOURCE_DIR} -DFOLDERS=${checked_folders}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/layer_includes.checked
  DEPENDS ${VARNELI_CHECKED_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake
  COMMENT "Checking that every include goes through a linked layer"
  VERBATIM)
add_custom_target(layer_includes ALL DEPENDS ${PROJECT_BINARY_DIR}/layer_includes.checked)
