# Runs check_layer_includes.cmake as part of every build of the project, so
# that an include that gets around the layers' include folders fails the
# build like any other wrong include. It reruns only when a source changes.
file(GLOB_RECURSE VARNELI_CHECKED_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/runtime/*.?pp ${PROJECT_SOURCE_DIR}/src/*.?pp
     ${PROJECT_SOURCE_DIR}/tests/*.?pp ${PROJECT_SOURCE_DIR}/bench/*.?pp
     ${PROJECT_SOURCE_DIR}/fuzz/*.?pp ${PROJECT_SOURCE_DIR}/tools/*.?pp)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/layer_includes.checked
  COMMAND ${CMAKE_COMMAND} -DTOP=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/layer_includes.checked
  DEPENDS ${VARNELI_CHECKED_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake
  COMMENT "Checking that every include goes through a linked layer"
  VERBATIM)
add_custom_target(layer_includes ALL DEPENDS ${PROJECT_BINARY_DIR}/layer_includes.checked)
