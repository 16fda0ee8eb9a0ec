# add_unit_test(<name> SOURCES <files...> [LIBS <targets...>] [WINDOWS_ONLY] [NATIVE_ONLY] [RULES])
# One GoogleTest program = one CTest test, linked with the shared test helpers
# (tests/helpers). In the Windows configuration the
# program runs under Wine (CMAKE_CROSSCOMPILING_EMULATOR), each in a fresh copy
# of the template prefix, so that tests never see each other's registry or files.
#
# RULES marks a program of pure decisions that needs nothing of Windows. In the
# Windows configuration all of them are built into one program, rules_test
# (add_rules_test_program), since every Wine start costs seconds and these only
# confirm under Windows' compiler what the native build already runs.
function(add_unit_test name)
  cmake_parse_arguments(T "WINDOWS_ONLY;NATIVE_ONLY;RULES" "" "SOURCES;LIBS" ${ARGN})
  if(T_WINDOWS_ONLY AND NOT SETUP_WINDOWS)
    return()
  endif()
  if(T_NATIVE_ONLY AND SETUP_WINDOWS)
    return()
  endif()
  if(T_RULES AND SETUP_WINDOWS)
    foreach(_source ${T_SOURCES})
      get_filename_component(_absolute ${_source} ABSOLUTE)
      set_property(GLOBAL APPEND PROPERTY RULES_TEST_SOURCES ${_absolute})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY RULES_TEST_LIBS ${T_LIBS})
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

# The one Windows program of every RULES test; called once all are declared.
function(add_rules_test_program)
  get_property(_sources GLOBAL PROPERTY RULES_TEST_SOURCES)
  get_property(_libs GLOBAL PROPERTY RULES_TEST_LIBS)
  if(NOT SETUP_WINDOWS OR NOT _sources)
    return()
  endif()
  list(REMOVE_DUPLICATES _libs)
  add_unit_test(rules_test SOURCES ${_sources} LIBS ${_libs})
endfunction()
