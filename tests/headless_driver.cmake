# The in-memory terminal driver that the unit and screen tests and the fuzz
# targets run the runtime on: keys from a script, the screen kept at every
# key wait. Test machinery, so it lives with the tests and no part of the
# runtime links it; included from the top whenever the tests or the fuzz
# targets are built.
add_library(headless_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/support/headless_driver.cpp)
target_include_directories(headless_driver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(headless_driver PUBLIC rt_term rt_vm)
varneli_warnings(headless_driver)
