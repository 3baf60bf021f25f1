# The GUI thread while a crowd of visitors comes and goes, in the real client
# of both window styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_gui_stall SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GuiStallBench.cpp LIBS tv_bench_client_run)
endif()
