# The file layers that tests and the benchmark hand to the table driver in
# place of the operating system's: one that counts (and can slow down) every
# call, one that makes chosen calls fail. A library of its own, so that the
# benchmark counts with the very layer the tests trust; included from the top
# whenever the tests or the benchmarks are built.
add_library(file_layers STATIC ${CMAKE_CURRENT_LIST_DIR}/support/counting_file_io.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/support/faulty_file_io.cpp)
target_include_directories(file_layers PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(file_layers PUBLIC rt_dbf)
varneli_warnings(file_layers)
