# The screen probe: the real client on a private X server, judged only by what
# the server shows under a real pointer (run by hand, see bench/screen/README.md).
if(TARGET toviraclient_lib)
  pkg_check_modules(TV_SCREEN_X11 IMPORTED_TARGET x11 xtst)
  if(TV_SCREEN_X11_FOUND)
    file(GLOB TV_SCREEN_PROBE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/screen/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/screen/*.h)
    add_executable(tv_screen_probe ${TV_SCREEN_PROBE_SOURCES})
    target_link_libraries(tv_screen_probe PRIVATE Qt5::Core Qt5::Gui PkgConfig::TV_SCREEN_X11)
    target_compile_definitions(tv_screen_probe PRIVATE TV_SCREEN_BIN_DIR="${TV_BIN_DIR}")
    set_target_properties(tv_screen_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(tv_screen_probe ToviraClient_EP TvClientWeb)
  endif()
endif()
