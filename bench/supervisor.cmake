# Lines per second that Corvane relays from one child to another, beside the
# same lines through a plain pipe between the same two programs, timed in turn.
add_executable(bench_supervisor_child ${CMAKE_CURRENT_SOURCE_DIR}/SupervisorRelayChild.cpp)
target_link_libraries(bench_supervisor_child PRIVATE tvcommon Qt5::Core)
set_target_properties(bench_supervisor_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

tv_add_bench(NAME bench_supervisor SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SupervisorRelayBench.cpp LIBS tvcommon)
target_compile_definitions(bench_supervisor PRIVATE
  CORVANE_PROGRAM="$<TARGET_FILE:Corvane>"
  CORVANE_BENCH_CHILD="$<TARGET_FILE:bench_supervisor_child>")
add_dependencies(bench_supervisor Corvane bench_supervisor_child)
