# The supervisor's visitor table of 10,000 rows taking 1,000 updates, in the
# real client of edition 4, against the same updates with no table.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_monitor_visitor_table SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MonitorVisitorTableBench.cpp
               LIBS tv_bench_client_run)
endif()
