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
function(add_e2e_test name)
  if(NOT SETUP_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE e2e_driver ${T_LIBS} gtest_main gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(TARGET Setup)
    add_dependencies(${name} Setup)
  endif()
  set(scratch ${CMAKE_BINARY_DIR}/e2e/scratch/${name})
  set(shots ${CMAKE_BINARY_DIR}/screenshots/${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS e2e
    TIMEOUT 600
    ENVIRONMENT "SETUP_EXE=$<TARGET_FILE:Setup>;E2E_SCRATCH=${scratch};E2E_SCREENSHOTS=${shots};E2E_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
