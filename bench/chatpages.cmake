# Cost of appending one message to a chat page through its bridge, early in a
# chat and deep into a long one: the two must stay alike.
if(TARGET toviraclient_lib AND EXISTS ${CMAKE_SOURCE_DIR}/client/ui/JsNewChatHelper.h)
  tv_add_bench(NAME bench_chatpages SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ChatPagesBench.cpp LIBS toviraclient_lib)
  target_compile_definitions(bench_chatpages PRIVATE CHATPAGES_HTML_DIR="${TV_BIN_DIR}/html")
endif()

# Memory each open chat view adds, in the real client of both window styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_chatviews SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ChatViewsBench.cpp LIBS tv_bench_client_run)
endif()
