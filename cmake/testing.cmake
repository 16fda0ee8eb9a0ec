# add_unit_test(<name> SOURCES <files...> [LIBS <targets...>] [WINDOWS_ONLY] [NATIVE_ONLY])
# One GoogleTest program = one CTest test, linked with the shared test helpers
# (tests/helpers). In the Windows configuration the
# program runs under Wine (CMAKE_CROSSCOMPILING_EMULATOR), each in a fresh copy
# of the template prefix, so that tests never see each other's registry or files.
function(add_unit_test name)
  cmake_parse_arguments(T "WINDOWS_ONLY;NATIVE_ONLY" "" "SOURCES;LIBS" ${ARGN})
  if(T_WINDOWS_ONLY AND NOT SETUP_WINDOWS)
    return()
  endif()
  if(T_NATIVE_ONLY AND SETUP_WINDOWS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_helpers gtest_main gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  if(SETUP_WINDOWS)
    set_tests_properties(${name} PROPERTIES LABELS wine)
  else()
    set_tests_properties(${name} PROPERTIES LABELS native)
  endif()
endfunction()
