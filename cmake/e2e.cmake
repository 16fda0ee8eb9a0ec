# add_e2e_test(<name> SOURCES <files...> [LIBS <targets...>])
# One GoogleTest program that drives the built Setup.exe from inside Wine with
# the driver library (tests/e2e/driver). It runs through tests/wine-run.sh in a
# fresh prefix and its own virtual display, and finds its paths in the
# environment (Unix paths; the driver turns them into Windows ones):
#   SETUP_EXE        the built Setup.exe
#   E2E_SCRATCH      a folder of its own for packages and installs
#                    (driver::ScratchFolder hands out emptied subfolders)
#   E2E_SCREENSHOTS  where its screenshots go (BMP, turned into PNG afterwards)
#   E2E_FIXTURES     the source folder of the test, for its fixture files
#
# COST: how long it runs, in seconds of one measured run (only the order
# counts); ctest starts the costliest first, so
# that a long test does not start last and hold the suite up alone (on a clean
# clone ctest has no times of its own yet).
# SHARDS <part>=<gtest filter>...: instead of one test, one per part, named
# <name>_<part>, each running the program on the cases its filter picks, in
# its own prefix and scratch folder, side by side: one long program would
# otherwise be the suite's longest by far. Every case must be in one part.
function(add_e2e_test name)
  if(NOT SETUP_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(T "" "COST" "SOURCES;LIBS;SHARDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE e2e_driver ${T_LIBS} gtest_main gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(TARGET Setup)
    add_dependencies(${name} Setup)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS "=")
  endif()
  list(LENGTH T_SHARDS _parts)
  foreach(_shard ${T_SHARDS})
    string(FIND "${_shard}" "=" _at)
    string(SUBSTRING "${_shard}" 0 ${_at} _part)
    math(EXPR _at "${_at} + 1")
    string(SUBSTRING "${_shard}" ${_at} -1 _filter)
    if(_part STREQUAL "")
      set(_test ${name})
      set(_args)
    else()
      set(_test ${name}_${_part})
      set(_args --gtest_filter=${_filter})
    endif()
    set(scratch ${CMAKE_BINARY_DIR}/e2e/scratch/${_test})
    set(shots ${CMAKE_BINARY_DIR}/screenshots/${_test})
    add_test(NAME ${_test} COMMAND ${name} ${_args})
    set_tests_properties(${_test} PROPERTIES
      LABELS e2e
      TIMEOUT 600
      ENVIRONMENT "SETUP_EXE=$<TARGET_FILE:Setup>;E2E_SCRATCH=${scratch};E2E_SCREENSHOTS=${shots};E2E_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}")
    if(T_COST)
      math(EXPR _cost "${T_COST} / ${_parts}")
      set_tests_properties(${_test} PROPERTIES COST ${_cost})
    endif()
  endforeach()
endfunction()
