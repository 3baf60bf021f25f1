tv_add_bench(NAME bench_processline SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ProcessLineBench.cpp LIBS tvcommon)
