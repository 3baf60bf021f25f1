# 100,000 visitors in the contact tree of editions 1 to 3, in the real client.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_contacttree SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ContactTreeBench.cpp LIBS tv_bench_client_run)
endif()
