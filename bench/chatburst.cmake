# A burst of chats during a crowd of visitors, in the real client of both
# window styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_chatburst SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ChatBurstBench.cpp LIBS tv_bench_client_run)
endif()
