# tv_add_test(NAME name SOURCES ... LIBS ... [GUI] [ISOLATED suite...] [XDISPLAY suite...]
#             [LONG suite=seconds...])
# One test binary per folder. Each gtest suite becomes one ctest test that
# runs all its cases in one process: starting a process per case costs more
# than most cases, the more so under the sanitizers. A suite named after
# ISOLATED runs one process per case instead, for cases that cannot share one
# application object. Suites named after XDISPLAY put windows on a test X
# display, which has no window manager: each has a display to itself, so one's
# windows never cover another's grabs (they take turns on one display, or run
# side by side on the several the test command starts). Suites are listed again whenever the binary is linked,
# so new tests join without touching the build files. Every test binary is
# part of the target tv_tests, which builds what the tests run and no more.
# The sources of a test binary are compiled a batch at a time, as one unit
# each (tv_unity_build): no two of them may share a file-local name
# (scripts/unity-locals.sh checks the test programs as well).
# LONG gives the suites that run longest about how many seconds they take
# under the sanitizers (per case for ISOLATED suites): ctest starts the costliest first,
# so that they never end a parallel pass alone while the other slots idle; the
# display's suites, which take turns, then run beside the short tests instead
# of one after another at the end. A cost file from an earlier run in the
# tree takes the place of these figures.
set(TV_HELPERS_DIR ${CMAKE_CURRENT_LIST_DIR})

# tv_unity_build(target [source...]): the target's sources (those given, else
# all of its own) are compiled in batches, each batch one unit: the Qt and
# gtest headers that every source reads are then read once a batch, which
# more than halves a cold build. Batches of sixteen for the tests (a cold
# release build takes a tenth less processor time than with eight);
# TV_LIBRARY_BATCH_SIZE for the libraries (tv_unity_library). Sources that
# include the X11 headers stay apart: X11's macros (None, Bool, Status ...)
# break the Qt headers read after them. Anonymous-namespace types of a
# batch's later sources look to gcc like types of an included header; its
# warning about that is for headers only. A batch's file-local names must
# differ: scripts/unity-locals.sh lists those two sources of a target share.
set(TV_LIBRARY_BATCH_SIZE 16 CACHE STRING "Sources per compiled unit in the libraries (0: one unit per source)")
function(tv_unity_build target)
  set(size 16)
  set(sources ${ARGN})
  if(NOT sources)
    get_target_property(sources ${target} SOURCES)
    set(size ${TV_LIBRARY_BATCH_SIZE})
  endif()
  if(size EQUAL 0)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(src ${sources})
    if(src MATCHES "\\.cpp$")
      file(STRINGS ${src} x11 REGEX "^#include <X11/" LIMIT_COUNT 1)
      if(x11)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# tv_unity_library(target...): a library's own sources in batches.
function(tv_unity_library)
  foreach(target ${ARGN})
    tv_unity_build(${target})
  endforeach()
endfunction()

# tv_own_library(VAR name): what a library links of one of the system's own
# shared libraries (tvcommon, Tvdata, Tvproto): the shared library, or for a
# program with TV_OWN_LIBRARIES_BUILT_IN, the library's usage only, as that
# program links their objects into itself (the client: fewer objects for the
# dynamic loader to map and search at its start). One copy of each in any
# program: such a program loads no module that links the shared ones.
function(tv_own_library var name)
  set(${var} "$<IF:$<BOOL:$<TARGET_PROPERTY:TV_OWN_LIBRARIES_BUILT_IN>>,${name}_objects,${name}>" PARENT_SCOPE)
endfunction()

function(tv_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS;ISOLATED;XDISPLAY;LONG" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  tv_unity_build(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE tvtestmain_gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE tvtestmain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt5::Test)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Test code gains nothing from the optimiser and compiles in about half the
  # time without it, and line tables name a failing line as well as full
  # debug information does; the code under test keeps the build's own flags.
  target_compile_options(${T_NAME} PRIVATE -O0 -g1)
  if(NOT TARGET tv_tests)
    add_custom_target(tv_tests)
  endif()
  add_dependencies(tv_tests ${T_NAME})

  set(base ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen" "TV_BIN_DIR=${TV_BIN_DIR}" "TV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # Rewritten only when it changes; a change relinks the binary, which lists again.
  file(WRITE ${base}_settings.cmake.new
    "set(TV_TEST_ENV [==[${env}]==])\n"
    "set(TV_TEST_ISOLATED [==[${T_ISOLATED}]==])\n"
    "set(TV_TEST_XDISPLAY [==[${T_XDISPLAY}]==])\n"
    "set(TV_TEST_LONG [==[${T_LONG}]==])\n"
    "set(TV_TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n")
  configure_file(${base}_settings.cmake.new ${base}_settings.cmake COPYONLY)
  set_property(TARGET ${T_NAME} APPEND PROPERTY LINK_DEPENDS ${base}_settings.cmake)
  add_custom_command(TARGET ${T_NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TV_TEST_EXECUTABLE=$<TARGET_FILE:${T_NAME}>
            -D TV_TEST_SETTINGS=${base}_settings.cmake -D TV_TEST_OUT=${base}_suites.cmake
            -P ${TV_HELPERS_DIR}/TvListSuites.cmake
    VERBATIM)
  # Until the program is linked ctest knows none of its suites: it runs one
  # test in their place that fails saying what to build.
  set(kind release)
  if(TV_SANITIZE)
    set(kind asan)
  endif()
  file(WRITE ${base}_include.cmake
    "if(EXISTS [==[${base}_suites.cmake]==])\n"
    "  include([==[${base}_suites.cmake]==])\n"
    "else()\n"
    "  add_test(${T_NAME}_NOT_BUILT /bin/sh -c [==[echo '${T_NAME} is not built, so ctest has none of its suites: "
    "build it first (TV_JOBS=3 bash scripts/build.sh ${kind} ${T_NAME}, or tv_tests for every test program)' >&2; exit 1]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
