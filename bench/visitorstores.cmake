tv_add_bench(NAME bench_visitorstores SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/VisitorStoresBench.cpp LIBS Tvdata)
# Measures the stores behind the facades.
target_include_directories(bench_visitorstores PRIVATE ${TVDATA_STORES_DIR})
