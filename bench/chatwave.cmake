# A wave of a thousand chats, opened and ended, in the real client of both
# window styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_chatwave SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ChatWaveBench.cpp LIBS tv_bench_client_run)
endif()
