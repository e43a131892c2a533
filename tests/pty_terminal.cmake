# The pseudo-terminal that the end-to-end tests and the terminal benchmark run
# the built binary in, its output read back through libvterm. A library of its
# own, so that the benchmark uses the very code the tests trust; included from
# the top whenever the tests or the benchmarks are built.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)

add_library(pty_terminal STATIC ${CMAKE_CURRENT_LIST_DIR}/e2e/pty_terminal.cpp ${CMAKE_CURRENT_LIST_DIR}/e2e/emulator.cpp)
target_include_directories(pty_terminal PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pty_terminal PUBLIC rt_text PRIVATE PkgConfig::VTERM util)
varneli_warnings(pty_terminal)
