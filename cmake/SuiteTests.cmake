# CTest reads this when it starts (a test directory's TEST_INCLUDE_FILES, written by
# qelt_listed_tests in tests/CMakeLists.txt): it lists the cases of one test program and adds a CTest
# test for each suite (every case of the suite in one process, --gtest_filter=Suite.*) or for each
# case. The list is made again only when the program, or what asks for it, is newer than it.
#
# In: QELT_LISTED_PROGRAM (the test program), QELT_LISTED_FILE (the file of add_test lines it keeps),
# QELT_LISTED_BY ("suite" or "case"), QELT_LISTED_FILTER (the cases listed; empty: all),
# QELT_LISTED_PREFIX (put before each test's name), QELT_LISTED_LAUNCHER (a command list the program
# runs under; empty: none), QELT_LISTED_ENVIRONMENT (the tests' environment), QELT_LISTED_TIMEOUT
# (seconds a test may take), QELT_LISTED_SKIP_CODE (an exit code CTest counts as skipped; empty:
# none), QELT_LISTED_ASKED (the file that asked for this list: a change to it makes the list again).
if(NOT EXISTS "${QELT_LISTED_PROGRAM}")
  message(WARNING "${QELT_LISTED_PROGRAM} is not built: its tests are not listed")
  return()
endif()
if(NOT EXISTS "${QELT_LISTED_FILE}" OR "${QELT_LISTED_PROGRAM}" IS_NEWER_THAN "${QELT_LISTED_FILE}"
   OR "${QELT_LISTED_ASKED}" IS_NEWER_THAN "${QELT_LISTED_FILE}")
  get_filename_component(_dir "${QELT_LISTED_PROGRAM}" DIRECTORY)
  # The tests' environment for the listing too, put back after it (CTest's own runs on).
  set(_saved "")
  # A setting's value may hold '=' itself (LSAN_OPTIONS=suppressions=...): the name ends at the
  # first one. (REGEX REPLACE with "^" would strip every leading "name=" in turn.)
  foreach(_setting IN LISTS QELT_LISTED_ENVIRONMENT)
    string(REGEX MATCH "^([^=]+)=(.*)$" _matched "${_setting}")
    set(_name "${CMAKE_MATCH_1}")
    set(_value "${CMAKE_MATCH_2}")
    list(APPEND _saved "${_name}=$ENV{${_name}}")
    set(ENV{${_name}} "${_value}")
  endforeach()
  set(_filter "")
  if(QELT_LISTED_FILTER)
    set(_filter "--gtest_filter=${QELT_LISTED_FILTER}")
  endif()
  execute_process(
    COMMAND "${QELT_LISTED_PROGRAM}" --gtest_list_tests ${_filter}
    WORKING_DIRECTORY "${_dir}"
    TIMEOUT 60
    OUTPUT_VARIABLE _listed
    ERROR_VARIABLE _said
    RESULT_VARIABLE _result)
  foreach(_setting IN LISTS _saved)
    string(REGEX MATCH "^([^=]+)=(.*)$" _matched "${_setting}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endforeach()
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${QELT_LISTED_PROGRAM} --gtest_list_tests failed (${_result}):\n${_listed}${_said}")
  endif()
  # A suite is a line of its own ("Name." or "Prefix/Name/0.  # TypeParam = ..."); its cases follow,
  # indented ("  Case" or "  Case/Row  # GetParam() = ..."). Square brackets and semicolons are kept
  # out of CMake's way first.
  string(REPLACE "[" "" _listed "${_listed}")
  string(REPLACE "]" "" _listed "${_listed}")
  string(REPLACE ";" "," _listed "${_listed}")
  string(REPLACE "\n" ";" _lines "${_listed}")
  set(_launcher "")
  foreach(_word IN LISTS QELT_LISTED_LAUNCHER)
    string(APPEND _launcher "[==[${_word}]==] ")
  endforeach()
  set(_properties "WORKING_DIRECTORY [==[${_dir}]==] ENVIRONMENT [==[${QELT_LISTED_ENVIRONMENT}]==]")
  string(APPEND _properties " TIMEOUT ${QELT_LISTED_TIMEOUT}")
  if(NOT "${QELT_LISTED_SKIP_CODE}" STREQUAL "")
    string(APPEND _properties " SKIP_RETURN_CODE ${QELT_LISTED_SKIP_CODE}")
  endif()
  # Each test with its cases; a suite's count of cases is its cost, which CTest starts the costliest
  # first by until it has timed a run of its own (Testing/Temporary/CTestCostData.txt).
  set(_tests "")
  set(_suite "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      if(QELT_LISTED_BY STREQUAL "suite")
        list(APPEND _tests "${_suite}")
        set(_cost_${_suite} 0)
      endif()
    elseif(_line MATCHES "^  ([^ ]+)" AND NOT _suite STREQUAL "")
      if(QELT_LISTED_BY STREQUAL "suite")
        math(EXPR _cost_${_suite} "${_cost_${_suite}} + 1")
      else()
        list(APPEND _tests "${_suite}.${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
  set(_script "")
  list(LENGTH _tests _count)
  foreach(_test IN LISTS _tests)
    if(QELT_LISTED_BY STREQUAL "suite")
      set(_cases "${_test}.*")
      set(_cost "${_cost_${_test}}")
    else()
      set(_cases "${_test}")
      set(_cost 1)
    endif()
    string(APPEND _script
      "add_test([==[${QELT_LISTED_PREFIX}${_test}]==] ${_launcher}[==[${QELT_LISTED_PROGRAM}]==]"
      " [==[--gtest_filter=${_cases}]==])\n"
      "set_tests_properties([==[${QELT_LISTED_PREFIX}${_test}]==] PROPERTIES ${_properties} COST ${_cost})\n")
  endforeach()
  if(_count EQUAL 0)
    message(FATAL_ERROR "${QELT_LISTED_PROGRAM} lists no test for '${QELT_LISTED_FILTER}':\n${_listed}")
  endif()
  file(WRITE "${QELT_LISTED_FILE}" "${_script}")
endif()
include("${QELT_LISTED_FILE}")
