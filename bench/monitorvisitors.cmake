# The GUI thread's longest stall while the supervisor's visitor table of
# 10,000 rows takes 1,000 updates, against the same updates with no table.
if(TARGET toviraclient_lib)
  tv_add_bench(NAME bench_monitor_visitor_table SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MonitorVisitorTableBench.cpp
               LIBS toviraclient_lib)
endif()
