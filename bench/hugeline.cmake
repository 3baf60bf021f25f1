# The memory a message of a million characters costs the real client of both
# window styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_hugeline SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HugeLineBench.cpp LIBS tv_bench_client_run)
endif()
