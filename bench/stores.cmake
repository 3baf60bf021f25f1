tv_add_bench(NAME bench_stores SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StoresBench.cpp LIBS Tvdata)
# Measures the stores behind the facades.
target_include_directories(bench_stores PRIVATE ${TVDATA_STORES_DIR})
