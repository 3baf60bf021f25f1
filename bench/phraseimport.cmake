# The phrase import through the management window of the real client: time
# per row of flat workbooks of 1,000 to 65,535 rows and of a 100,000-phrase
# file, and the GUI thread's longest stall meanwhile.
if(TARGET tv_bench_client_run)
  set(TV_BENCH_WORKBOOKS ${CMAKE_BINARY_DIR}/bench/workbooks)
  add_custom_command(OUTPUT ${TV_BENCH_WORKBOOKS}/flat-65535.xls
    COMMAND ${TV_XLWT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/make_bench_workbooks.py ${TV_BENCH_WORKBOOKS}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_bench_workbooks.py ${CMAKE_SOURCE_DIR}/scripts/make-phrase-workbooks.py
    COMMENT "Writing the phrase import benchmark's workbooks"
    VERBATIM)
  add_custom_target(bench_phrase_import_workbooks DEPENDS ${TV_BENCH_WORKBOOKS}/flat-65535.xls)
  tv_add_bench(NAME bench_phrase_import SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PhraseImportBench.cpp
    LIBS tv_bench_client_run)
  add_dependencies(bench_phrase_import bench_phrase_import_workbooks ToviraExcelReader)
  target_compile_definitions(bench_phrase_import PRIVATE TV_BENCH_WORKBOOKS="${TV_BENCH_WORKBOOKS}")
endif()
