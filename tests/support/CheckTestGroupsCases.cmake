# The check of test groups (CheckTestGroups.cmake) on a small test executable (TEST) whose test functions are
# first, second (with data) and third: a grouping that leaves one out, names one twice or names what is no
# test function fails and says which; one that has each function once passes.
set(_check ${CMAKE_CURRENT_LIST_DIR}/CheckTestGroups.cmake)
set(_wrong)

# GROUPED as tests/CMakeLists.txt gives it: the check should end as `expected` (fails or passes) and say
# `says`.
function(check_grouping grouped expected says)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTEST=${TEST} "-DGROUPED=${grouped}" -P ${_check}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  set(_ended passes)
  if(NOT _result EQUAL 0)
    set(_ended fails)
  endif()
  string(FIND "${_output}" "${says}" _at)
  if(NOT "${_ended}" STREQUAL "${expected}" OR _at LESS 0)
    string(REPLACE "\n" " " _grouped "${grouped}")
    string(APPEND _wrong "\n\"${_grouped}\" should be told \"${says}\" and the check ${expected}; "
           "it ${_ended}:\n${_output}")
    set(_wrong "${_wrong}" PARENT_SCOPE)
  endif()
endfunction()

check_grouping("first second" fails "third is in no group")
check_grouping("first second\n   third first" fails "first is in two groups")
check_grouping("first second third fourth" fails "fourth is not a test function")
check_grouping("first second_data second third" fails "second_data is not a test function")
check_grouping("initTestCase first second third" fails "initTestCase is not a test function")
check_grouping("third first\n   second" passes "every test function is in one group")

if(_wrong)
  message(FATAL_ERROR "The check of test groups did not answer as it should:${_wrong}")
endif()
