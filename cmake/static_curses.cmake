# With VARNELI_STATIC_CURSES the curses library and its terminal database
# reader are linked from their static archives: the program then loads no
# shared library but the C library's, which is most of what its start-up
# costs beyond a bare curses program's. Included before the runtime finds
# ncursesw, so that its search takes the archives; the lookup results are
# cached, so switching the option needs a fresh build directory.
option(VARNELI_STATIC_CURSES "Link ncursesw and tinfo statically" OFF)
if(VARNELI_STATIC_CURSES)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()
