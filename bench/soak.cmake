# What a departed visitor and a closed chat leave behind over a shift, in the
# real client of both window styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_soak SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SoakBench.cpp LIBS tv_bench_client_run)
endif()
