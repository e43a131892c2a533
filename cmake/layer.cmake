# A runtime layer: a static library whose public headers are included as
# "folder/file.hpp" and are reachable only through linking the layer.
#
# The headers are not found through the source tree. Each layer gets an
# include folder of its own in the build tree, holding links to its own
# headers and nothing else (not those of a subfolder: a driver below term/ is
# a layer of its own), and exports that folder. A target therefore sees the
# headers of the layers it links, directly or through a layer's public
# dependencies, and an include of any other layer fails to compile. The
# layer's own sources see their headers through the same folder.
#
#   varneli_layer(<name> FOLDER <dir> | SOURCES <file>... HEADERS <file>...
#                 [EXCLUDE <file>...] [DEPS <target>...] [PRIVATE_DEPS <target>...])
#
# FOLDER takes every .cpp and .hpp directly in <dir>, but those EXCLUDE names
# (another platform's sources); SOURCES and HEADERS name the files instead,
# for a folder that holds more than one layer. Paths are
# relative to the calling CMakeLists.txt's folder, which is the include root.
function(varneli_layer name)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;HEADERS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  set(sources)
  set(headers)
  if(L_FOLDER)
    file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${root} ${root}/${L_FOLDER}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/${L_FOLDER}/*.hpp)
  endif()
  foreach(x IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${L_FOLDER}/${x})
    list(REMOVE_ITEM headers ${L_FOLDER}/${x})
  endforeach()
  list(APPEND sources ${L_SOURCES})
  list(APPEND headers ${L_HEADERS})

  # Rebuilt on every configure, so that a removed or moved header does not
  # stay reachable through a stale link.
  set(include_dir ${PROJECT_BINARY_DIR}/layer_include/${name})
  file(REMOVE_RECURSE ${include_dir})
  foreach(h IN LISTS headers)
    get_filename_component(sub ${h} DIRECTORY)
    file(MAKE_DIRECTORY ${include_dir}/${sub})
    file(CREATE_LINK ${root}/${h} ${include_dir}/${h} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${include_dir})

  list(TRANSFORM sources PREPEND ${root}/)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_dir})
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  varneli_warnings(${name})
endfunction()
