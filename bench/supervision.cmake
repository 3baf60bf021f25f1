# The chat-monitor page and a watched chat of lines of 5,000 characters, in
# the real client of edition 4.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_supervision SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SupervisionBench.cpp LIBS tv_bench_client_run)
endif()
