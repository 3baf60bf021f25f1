# The phrase save of the real client: "保存" in the management window and one
# phrase added, edited and deleted through the phrase tree's bus signals, with
# 65,535 and 100,100 phrases; the GUI thread's longest stall meanwhile.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_phrase_save SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PhraseSaveBench.cpp
    LIBS tv_bench_client_run)
endif()
