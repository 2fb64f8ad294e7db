# Run after a test program is built (cmake -P): lists its cases and writes
# one ctest test per slice of a test suite, at most SLICE cases each, run in
# one process with --gtest_filter. Input: TEST_EXECUTABLE, TEST_WORKING_DIR,
# SLICE, CTEST_FILE.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
endif()

# Comments after a name (# GetParam() = ...) may hold anything; only names
# are kept, and they never hold ';'.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\. *$")
    set(suite ${CMAKE_MATCH_1})
    string(MAKE_C_IDENTIFIER "${suite}" id)
    set(cases_${id})
    list(APPEND suites ${suite})
  elseif(line MATCHES "^  ([^ ]+) *$")
    set(name ${CMAKE_MATCH_1})
    # gtest runs disabled cases only when asked to.
    if(NOT name MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND cases_${id} "${suite}.${name}")
    endif()
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" id)
  list(LENGTH cases_${id} n)
  if(n EQUAL 0)
    continue()
  endif()
  # As many slices as SLICE asks for, filled evenly.
  math(EXPR slices "(${n} + ${SLICE} - 1) / ${SLICE}")
  math(EXPR size "(${n} + ${slices} - 1) / ${slices}")
  math(EXPR last "${slices} - 1")
  foreach(s RANGE ${last})
    math(EXPR start "${s} * ${size}")
    list(SUBLIST cases_${id} ${start} ${size} slice)
    list(JOIN slice ":" filter)
    if(slices EQUAL 1)
      set(test "${suite}")
    else()
      math(EXPR number "${s} + 1")
      set(test "${suite} (${number}/${slices})")
    endif()
    string(APPEND script
      "add_test([==[${test}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
  endforeach()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
