tv_add_bench(NAME bench_stores SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StoresBench.cpp LIBS Tvdata)
