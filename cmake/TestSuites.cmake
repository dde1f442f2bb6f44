# Read by ctest before it runs: one test per GoogleTest suite of a test
# executable (several suites without windows share one), so that a suite's
# cases share one Wine process start.
# Set by the caller (see v2_register_tests in CMakeLists.txt): V2_EXE,
# V2_RUNNER, V2_NAME, V2_LIST, V2_DIR, V2_PROPS, V2_SUITES_PER_TEST, for
# window tests V2_CASE_COST (per case: a suite's cost is its cases' sum; 0:
# none), and the time limit's terms: V2_CASE_MS (the normal time of one
# case), V2_TIME_FACTOR, V2_TIME_FLOOR and V2_TIME_CAP. A test's limit is
# V2_TIME_FACTOR times its cases' normal time, at least V2_TIME_FLOOR and at
# most V2_TIME_CAP seconds, so that ctest names a hung suite within minutes.
# The suites are listed again only when the executable or these settings are
# newer than the last list.
cmake_policy(VERSION 3.25)

if(NOT EXISTS "${V2_EXE}")
  add_test("${V2_NAME}_NOT_BUILT" "${V2_NAME}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${V2_LIST}" OR "${V2_EXE}" IS_NEWER_THAN "${V2_LIST}" OR
   "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${V2_LIST}" OR
   "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${V2_LIST}")
  execute_process(COMMAND ${V2_RUNNER} "${V2_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${V2_DIR}" TIMEOUT 120
    OUTPUT_VARIABLE v2_out ERROR_VARIABLE v2_err RESULT_VARIABLE v2_rc)
  string(REPLACE ";" " " v2_props "${V2_PROPS}")
  set(v2_script "")
  set(v2_added "")
  if(NOT v2_rc EQUAL 0)
    # Listing failed: one test that runs the executable whole shows why. Not
    # kept, so that the next run lists again.
    file(REMOVE "${V2_LIST}")
    add_test("${V2_NAME}" ${V2_RUNNER} "${V2_EXE}")
    set_tests_properties("${V2_NAME}" PROPERTIES ${V2_PROPS} TIMEOUT ${V2_TIME_FLOOR}
      WORKING_DIRECTORY "${V2_DIR}")
    return()
  else()
    string(REPLACE "\r" "" v2_out "${v2_out}")
    string(REPLACE ";" "\\;" v2_out "${v2_out}")
    string(REPLACE "\n" ";" v2_lines "${v2_out}")
    set(v2_suite "")
    set(v2_counts "")
    foreach(v2_line IN LISTS v2_lines)
      if(v2_line MATCHES "^([^ #][^ ]*)\\.( |$)")
        # "Suite." or "Prefix/Suite/0.  # TypeParam = ...": a suite begins.
        set(v2_suite "${CMAKE_MATCH_1}")
      elseif(v2_line MATCHES "^  ([^ ]+)" AND NOT v2_suite STREQUAL "")
        # A case line; a suite is added at its first enabled case.
        set(v2_case "${CMAKE_MATCH_1}")
        if(NOT v2_case MATCHES "^DISABLED_" AND NOT v2_suite MATCHES "^(.*/)?DISABLED_")
          list(FIND v2_added "${v2_suite}" v2_at)
          if(v2_at EQUAL -1)
            list(APPEND v2_added "${v2_suite}")
            list(APPEND v2_counts 1)
          else()
            list(GET v2_counts ${v2_at} v2_count)
            math(EXPR v2_count "${v2_count} + 1")
            list(REMOVE_AT v2_counts ${v2_at})
            list(INSERT v2_counts ${v2_at} ${v2_count})
          endif()
        endif()
      endif()
    endforeach()
    # Suites without windows mostly take less than their Wine start (about
    # half a second of the machine each): V2_SUITES_PER_TEST of them share
    # one test, named after all of them ("model_tests.A+B+C"). Window suites
    # keep a test each (their own desktop, cost and time limit).
    set(v2_group_size 1)
    if(V2_SUITES_PER_TEST GREATER 1 AND NOT V2_CASE_COST GREATER 0)
      set(v2_group_size ${V2_SUITES_PER_TEST})
    endif()
    list(LENGTH v2_added v2_suite_count)
    set(v2_at 0)
    while(v2_at LESS v2_suite_count)
      set(v2_names "")
      set(v2_filter "")
      set(v2_count 0)
      set(v2_in 0)
      while(v2_in LESS v2_group_size AND v2_at LESS v2_suite_count)
        list(GET v2_added ${v2_at} v2_suite)
        list(GET v2_counts ${v2_at} v2_cases)
        math(EXPR v2_count "${v2_count} + ${v2_cases}")
        list(APPEND v2_names "${v2_suite}")
        list(APPEND v2_filter "${v2_suite}.*")
        math(EXPR v2_at "${v2_at} + 1")
        math(EXPR v2_in "${v2_in} + 1")
      endwhile()
      list(JOIN v2_names "+" v2_names)
      list(JOIN v2_filter ":" v2_filter)
      set(v2_test "${V2_NAME}.${v2_names}")
      set(v2_more "")
      if(V2_CASE_COST GREATER 0)
        math(EXPR v2_cost "${v2_count} * ${V2_CASE_COST}")
        string(APPEND v2_more " COST ${v2_cost}")
      endif()
      math(EXPR v2_timeout "(${V2_TIME_FACTOR} * ${v2_count} * ${V2_CASE_MS} + 999) / 1000")
      if(v2_timeout LESS V2_TIME_FLOOR)
        set(v2_timeout ${V2_TIME_FLOOR})
      elseif(v2_timeout GREATER V2_TIME_CAP)
        set(v2_timeout ${V2_TIME_CAP})
      endif()
      string(APPEND v2_more " TIMEOUT ${v2_timeout}")
      string(APPEND v2_script
        "add_test([==[${v2_test}]==] ${V2_RUNNER} [==[${V2_EXE}]==] [==[--gtest_filter=${v2_filter}]==])\n"
        "set_tests_properties([==[${v2_test}]==] PROPERTIES ${v2_props}${v2_more} WORKING_DIRECTORY [==[${V2_DIR}]==])\n")
    endwhile()
    file(WRITE "${V2_LIST}" "${v2_script}")
  endif()
endif()
include("${V2_LIST}")
