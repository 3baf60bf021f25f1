# The GUI thread while a crowd of visitors comes and goes, in the real client
# of both window styles: the benchmarks' probe program (the client with a
# watcher) lies beside the client, whose files it reads as the client does.
if(TARGET toviraclient_lib)
  file(GLOB TV_BENCH_PROBE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/probe/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/probe/*.h)
  add_executable(tv_bench_client_probe ${TV_BENCH_PROBE_SOURCES})
  target_include_directories(tv_bench_client_probe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                             ${CMAKE_CURRENT_SOURCE_DIR}/probe)
  target_link_libraries(tv_bench_client_probe PRIVATE toviraclient_lib)
  add_dependencies(tv_bench_client_probe ToviraClient_EP)

  add_library(tv_bench_client_run STATIC ${CMAKE_CURRENT_SOURCE_DIR}/ClientRun.cpp
              ${CMAKE_CURRENT_SOURCE_DIR}/ClientRun.h)
  target_link_libraries(tv_bench_client_run PUBLIC Qt5::Core)
  target_include_directories(tv_bench_client_run PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(tv_bench_client_run PRIVATE TV_BENCH_BIN_DIR="${TV_BIN_DIR}")
  add_dependencies(tv_bench_client_run tv_bench_client_probe)

  tv_add_bench(NAME bench_gui_stall SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GuiStallBench.cpp LIBS tv_bench_client_run)
endif()
