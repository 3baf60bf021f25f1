# The GUI thread while the window builds after the login, in the real client
# of both window styles.
if(TARGET tv_bench_client_run)
  tv_add_bench(NAME bench_afterlogin SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AfterLoginBench.cpp LIBS tv_bench_client_run)
endif()
