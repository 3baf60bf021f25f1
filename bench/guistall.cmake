# The GUI thread's longest stall while 10,000 visitors arrive through the
# protocol stand-in, the stores and the main window.
if(TARGET toviraclient_lib)
  tv_add_bench(NAME bench_gui_stall SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GuiStallBench.cpp LIBS toviraclient_lib)
endif()
