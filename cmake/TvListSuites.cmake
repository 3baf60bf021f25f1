# Run after a test binary is linked: lists its suites and writes one ctest
# test per suite (per case for isolated suites) to TV_TEST_OUT.
include(${TV_TEST_SETTINGS})

# Listing runs no test: a sanitized binary's leaks at exit must not fail the build.
set(asan "$ENV{ASAN_OPTIONS}")
if(asan)
  set(asan "${asan}:")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${TV_TEST_ENV} "ASAN_OPTIONS=${asan}detect_leaks=0"
          ${TV_TEST_EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${TV_TEST_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT result EQUAL 0)
  file(REMOVE ${TV_TEST_OUT})
  message(FATAL_ERROR "${TV_TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${output}\n${errors}")
endif()

# Suite lines start at the left ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."),
# their cases follow indented by two ("  Case" or "  Case/1  # GetParam() = ...").
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(cases_${suite} "")
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    list(APPEND cases_${suite} ${CMAKE_MATCH_1})
  endif()
endforeach()

# The seconds a long suite was given (LONG "suite=seconds"), else nothing.
function(tv_long_cost suite out)
  set(cost "")
  foreach(entry IN LISTS TV_TEST_LONG)
    if(entry MATCHES "^([^=]+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
      set(cost ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${out} "${cost}" PARENT_SCOPE)
endfunction()

function(tv_write_test name filter cases lock cost)
  # A suite's cases run one after another: the time limit grows with them,
  # and with a long suite's cost, which a loaded machine stretches.
  set(longer 0)
  if(cost)
    set(longer ${cost})
  endif()
  math(EXPR timeout "120 + 30 * ${cases} + 3 * ${longer}")
  # A run whose cases passed only by being skipped exits 77 (tests/support/TestMain.cpp):
  # ctest reports it skipped, never passed. The display's suites carry a label
  # by which the test command fails a run where they were skipped.
  set(extra " SKIP_RETURN_CODE 77")
  # A suite of the display takes one slot of the test displays: the build's
  # own list has one, so such suites take turns; the test command hands ctest
  # a list of several, and each suite runs alone on its own.
  if(lock)
    string(APPEND extra " RESOURCE_GROUPS displays:1 LABELS display")
  endif()
  if(cost)
    string(APPEND extra " COST ${cost}")
  endif()
  file(APPEND ${TV_TEST_OUT}
    "add_test([==[${name}]==] [==[${TV_TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TV_TEST_DIR}]==]"
    " TIMEOUT ${timeout} ENVIRONMENT [==[${TV_TEST_ENV}]==]${extra})\n")
endfunction()

file(WRITE ${TV_TEST_OUT} "")
foreach(suite IN LISTS suites)
  set(live "")
  foreach(case IN LISTS cases_${suite})
    if(NOT case MATCHES "^DISABLED_")
      list(APPEND live ${case})
    endif()
  endforeach()
  list(LENGTH live count)
  if(count EQUAL 0 OR suite MATCHES "(^|/)DISABLED_")
    continue()
  endif()
  string(REGEX REPLACE "/[0-9]+$" "" plain "${suite}")
  string(REGEX REPLACE "^.*/" "" plain "${plain}")
  list(FIND TV_TEST_ISOLATED "${plain}" isolated)
  list(FIND TV_TEST_XDISPLAY "${plain}" display)
  if(display EQUAL -1)
    set(lock FALSE)
  else()
    set(lock TRUE)
  endif()
  tv_long_cost("${plain}" cost)
  if(isolated EQUAL -1)
    tv_write_test("${suite}" "${suite}.*" ${count} ${lock} "${cost}")
  else()
    foreach(case IN LISTS live)
      tv_write_test("${suite}.${case}" "${suite}.${case}" 1 ${lock} "${cost}")
    endforeach()
  endif()
endforeach()
