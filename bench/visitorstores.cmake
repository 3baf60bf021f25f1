tv_add_bench(NAME bench_visitorstores SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/VisitorStoresBench.cpp LIBS Tvdata)
