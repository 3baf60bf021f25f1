# Cost of a line in a chat's page early in a chat and deep into a long one,
# and the memory each open chat view adds, in the real client of both window
# styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_chatpages SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ChatPagesBench.cpp LIBS tv_bench_client_run)
  tv_add_bench(NAME bench_chatviews SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ChatViewsBench.cpp LIBS tv_bench_client_run)
endif()
