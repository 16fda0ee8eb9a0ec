# The same commit builds the same programs, byte for byte, in any folder and at
# any time. ld stamps a PE image with SOURCE_DATE_EPOCH when it is set (and the
# checksum follows the stamp); without it each link wrote the time of day. The
# stamp is SOURCE_DATE_EPOCH from the environment at configure time, else the
# time of the last commit, else 0. No build path enters an object file, and
# archives carry no dates, owners or modes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SETUP_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE SETUP_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _git_result ERROR_QUIET)
  execute_process(COMMAND git rev-parse --path-format=absolute --git-path logs/HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE _head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A new commit, merge or checkout configures again, so that the next link
  # takes its time instead of keeping the one of the commit it was made at.
  if(_head_log AND EXISTS "${_head_log}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_head_log}")
  endif()
endif()
if(NOT SETUP_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(SETUP_SOURCE_DATE_EPOCH 0)
endif()
# Rewritten only when the stamp changes; the programs relink then.
set(SETUP_EPOCH_FILE ${CMAKE_BINARY_DIR}/source-date-epoch.txt)
file(CONFIGURE OUTPUT ${SETUP_EPOCH_FILE} CONTENT "${SETUP_SOURCE_DATE_EPOCH}\n")

set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SETUP_SOURCE_DATE_EPOCH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SETUP_SOURCE_DATE_EPOCH})
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
foreach(_lang C CXX)
  set(CMAKE_${_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()

# For the programs that ship: relinked when the stamp changes.
function(make_reproducible target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SETUP_EPOCH_FILE})
endfunction()
