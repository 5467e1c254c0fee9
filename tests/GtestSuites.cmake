# CTest entries for a GoogleTest binary, one per test suite rather than one per case: a case in
# its own process paid a whole sanitizer start-up each, most of a run's time. A suite larger than
# PAIRLY_SUITE_CASES cases (or the target's property of that name) is cut into parts of about
# that size so the run stays parallel. An entry runs `binary --gtest_filter=...`, so a failure
# shows the suite's own GoogleTest output; every case's result is also kept in
# <build>/test-results/<entry>.xml.
#
# Entries whose suite matches PAIRLY_DRILL_SUITES (a regular expression) get the label "drill"
# (`ctest -L drill`): the wall-clock drills, run after the fast suites, one case per entry. Every
# entry is labelled with its area as well (`ctest -L server`).
#
# Included by tests/CMakeLists.txt; run again by itself (cmake -P) after each link to list the
# binary's cases, as gtest_discover_tests does.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  execute_process(COMMAND "${BINARY}" --gtest_list_tests
                  WORKING_DIRECTORY "${WORKING_DIR}" TIMEOUT 60
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${listed}):\n${listing}${listing_errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(suites)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set("cases_${suite}")
    elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
      set(case "${CMAKE_MATCH_1}")
      # GoogleTest runs no disabled case unless asked, as before.
      if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
        list(APPEND "cases_${suite}" "${case}")
      endif()
    endif()
  endforeach()

  if(NOT MAX_CASES MATCHES "^[1-9][0-9]*$")
    set(MAX_CASES ${DEFAULT_MAX_CASES})
  endif()
  set(out "")
  set(results "${RESULTS_DIR}")
  foreach(suite IN LISTS suites)
    set(cases ${cases_${suite}})
    list(LENGTH cases count)
    if(count EQUAL 0)
      continue()
    endif()
    set(labels "${AREA}")
    set(most ${MAX_CASES})
    if(NOT DRILLS STREQUAL "" AND suite MATCHES "^(${DRILLS})$")
      list(APPEND labels drill)
      set(most 1)  # a drill mostly waits on the clock: its cases wait side by side
    endif()
    math(EXPR parts "(${count} + ${most} - 1) / ${most}")
    math(EXPR size "(${count} + ${parts} - 1) / ${parts}")
    foreach(part RANGE 1 ${parts})
      if(parts EQUAL 1)
        set(name "${suite}")
        set(filter "${suite}.*")
      elseif(size EQUAL 1)
        math(EXPR index "${part} - 1")
        list(GET cases ${index} case)
        set(name "${suite}.${case}")
        set(filter "${name}")
      else()
        set(name "${suite}:${part}")
        math(EXPR first "(${part} - 1) * ${size}")
        list(SUBLIST cases ${first} ${size} chunk)
        list(TRANSFORM chunk PREPEND "${suite}.")
        string(JOIN ":" filter ${chunk})
      endif()
      string(REPLACE "/" "_" file "${name}")
      string(REPLACE ":" "_" file "${file}")
      string(APPEND out
        "add_test([==[${name}]==] [==[${BINARY}]==] [==[--gtest_filter=${filter}]==]"
        " [==[--gtest_output=xml:${results}/${file}.xml]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
        " TIMEOUT 900 LABELS \"${labels}\"")
      if(NOT FIXTURE STREQUAL "")
        string(APPEND out " FIXTURES_REQUIRED [==[${FIXTURE}]==]")
      endif()
      if(NOT ENVIRONMENT STREQUAL "")
        string(APPEND out " ENVIRONMENT [==[${ENVIRONMENT}]==]")
      endif()
      string(APPEND out ")\n")
    endforeach()
  endforeach()
  file(WRITE "${OUTPUT}" "${out}")
  return()
endif()

set(PAIRLY_SUITE_CASES 12 CACHE STRING "Most GoogleTest cases one CTest entry runs")
set(PAIRLY_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# What an area's entries need besides: a CTest fixture they require and one NAME=value of
# environment (see pairly_postgres_for_the_run); and, for an area whose cases each take seconds,
# a smaller part size.
define_property(TARGET PROPERTY PAIRLY_SUITE_CASES BRIEF_DOCS "Most cases one CTest entry runs")
define_property(TARGET PROPERTY PAIRLY_SUITE_FIXTURE BRIEF_DOCS "CTest fixture the entries require")
define_property(TARGET PROPERTY PAIRLY_SUITE_ENVIRONMENT BRIEF_DOCS "NAME=value the entries run with")

function(pairly_gtest_suites target area)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  # Listed again whenever the binary or this script changes.
  add_custom_command(OUTPUT ${tests_file}
    COMMAND ${CMAKE_COMMAND}
            -D BINARY=$<TARGET_FILE:${target}>
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D RESULTS_DIR=${CMAKE_BINARY_DIR}/test-results
            -D OUTPUT=${tests_file}
            -D AREA=${area}
            -D DEFAULT_MAX_CASES=${PAIRLY_SUITE_CASES}
            "-D MAX_CASES=$<TARGET_PROPERTY:${target},PAIRLY_SUITE_CASES>"
            "-D DRILLS=${PAIRLY_DRILL_SUITES}"
            "-D FIXTURE=$<TARGET_PROPERTY:${target},PAIRLY_SUITE_FIXTURE>"
            "-D ENVIRONMENT=$<TARGET_PROPERTY:${target},PAIRLY_SUITE_ENVIRONMENT>"
            -P ${PAIRLY_GTEST_SUITES_SCRIPT}
    DEPENDS ${target} ${PAIRLY_GTEST_SUITES_SCRIPT}
    VERBATIM)
  add_custom_target(${target}_suites ALL DEPENDS ${tests_file})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
       "if(EXISTS [==[${tests_file}]==])\n  include([==[${tests_file}]==])\n"
       "else()\n  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# One PostgreSQL server for a whole ctest run, started before the first entry of `target` and
# stopped after the last; the entries find it through PAIRLY_TEST_POSTGRES.
function(pairly_postgres_for_the_run target)
  add_executable(pairly_test_postgres ${CMAKE_CURRENT_SOURCE_DIR}/Support/PostgresForTheRun.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/Server/PostgresCluster.cpp)
  target_include_directories(pairly_test_postgres PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(pairly_test_postgres PRIVATE GTest::gtest pairly_warnings)
  target_compile_definitions(pairly_test_postgres PRIVATE PAIRLY_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_dependencies(${target} pairly_test_postgres)
  set(file ${CMAKE_BINARY_DIR}/postgres-for-the-run)
  add_test(NAME postgres_for_the_run_start COMMAND pairly_test_postgres start ${file})
  add_test(NAME postgres_for_the_run_stop COMMAND pairly_test_postgres stop ${file})
  set_tests_properties(postgres_for_the_run_start PROPERTIES FIXTURES_SETUP postgres SKIP_RETURN_CODE 77 TIMEOUT 120)
  set_tests_properties(postgres_for_the_run_stop PROPERTIES FIXTURES_CLEANUP postgres TIMEOUT 120)
  set_target_properties(${target} PROPERTIES PAIRLY_SUITE_FIXTURE postgres
                                             PAIRLY_SUITE_ENVIRONMENT PAIRLY_TEST_POSTGRES=${file})
endfunction()
