# Start-up of the client against a bare Qt widgets program, on an X display.
pkg_check_modules(TV_BENCH_X11 IMPORTED_TARGET x11)
if(TARGET ToviraClient_EP AND TV_BENCH_X11_FOUND)
  add_executable(bench_startup_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/StartupBareWindow.cpp)
  target_link_libraries(bench_startup_bare_window PRIVATE Qt5::Widgets)
  set_target_properties(bench_startup_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  tv_add_bench(NAME bench_startup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StartupBench.cpp LIBS PkgConfig::TV_BENCH_X11)
  target_compile_definitions(bench_startup PRIVATE TV_BENCH_BIN_DIR="${TV_BIN_DIR}"
    TV_BENCH_BARE_WINDOW="$<TARGET_FILE:bench_startup_bare_window>")
  add_dependencies(bench_startup bench_startup_bare_window ToviraClient_EP)
endif()
