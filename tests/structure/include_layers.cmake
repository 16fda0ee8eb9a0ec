# Checks that every product folder includes headers only from the folders
# below it, so that the window side can change without touching the engine:
#   platform < support < state < script < uninstall_data < install < uninstall < ui < startup, uninstaller
# uninstall_data/ (the log and the record) sits below the installer that
# writes them and the uninstaller that reads them, so that neither side can
# spell the formats for itself: it includes nothing of install/ or uninstall/.
# The folders of _no_globals name none of the installer's three module-wide
# records (SetupVariables, SetupState, SetupScript): they work on records
# handed to them. A folder that is free of them joins the list.
# Three boundaries are checked by what the files include:
# - the wizard's and the install's state (state/setup_state.h) is reached,
#   directly or through other headers, by none of the uninstall side, the
#   tools and the window (ui/ but the wizard's pages and commands, the progress
#   service and the window's record): they get the window's record handed;
# - uninstaller/ and tools/ include no script/setup_variables.h: the values
#   they need come in the records of the functions they call;
# - window-free code (the folders below the window, the *_rules files
#   anywhere) includes no <windows.h>; only platform/win32/, platform/entry/
#   and the progress service's two files of install/ are Win32 code there.
# Run: cmake -DROOT=<source tree> -P include_layers.cmake
# Fails with one line per include that reaches up (or sideways into ui/ or
# startup/ from window-free code), one per boundary crossed and one per use of
# a record by name.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not set")
endif()

set(_allowed_platform platform)
set(_allowed_support support platform)
set(_allowed_state state support platform)
set(_allowed_script script state support platform)
set(_allowed_uninstall_data uninstall_data script state support platform)
set(_allowed_install install uninstall_data script state support platform)
set(_allowed_uninstall uninstall install uninstall_data script state support platform)
set(_allowed_ui ui install uninstall_data script state support platform)
set(_allowed_startup startup ui install uninstall_data script state support platform)
set(_allowed_uninstaller uninstaller ui uninstall install uninstall_data script state support platform)
set(_layers platform support state script uninstall_data install uninstall ui startup uninstaller)
set(_no_globals uninstall uninstaller tools)

set(_violations "")
set(_checked 0)
foreach(_layer ${_layers})
  file(GLOB_RECURSE _files ${ROOT}/${_layer}/*.h ${ROOT}/${_layer}/*.cpp)
  foreach(_file ${_files})
    math(EXPR _checked "${_checked} + 1")
    file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" _target "${_line}")
      if(NOT _target IN_LIST _layers)
        continue()  # a header of the folder's own subfolders or a system one
      endif()
      if(NOT _target IN_LIST _allowed_${_layer})
        file(RELATIVE_PATH _rel ${ROOT} ${_file})
        string(STRIP "${_line}" _line)
        list(JOIN _allowed_${_layer} ", " _below)
        list(APPEND _violations "${_rel}: ${_line} (${_layer}/ may include only ${_below})")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(_folder ${_no_globals})
  file(GLOB_RECURSE _files ${ROOT}/${_folder}/*.h ${ROOT}/${_folder}/*.cpp)
  foreach(_file ${_files})
    # Read whole: a line's ";" would split a list of lines.
    file(READ ${_file} _content)
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])Setup(Variables|State|Script)([^A-Za-z0-9_]|$)" _uses "${_content}")
    set(_names "")
    foreach(_use ${_uses})
      string(REGEX REPLACE ".*(Setup(Variables|State|Script)).*" "\\1" _name "${_use}")
      list(APPEND _names ${_name})
    endforeach()
    if(_names)
      list(REMOVE_DUPLICATES _names)
      list(JOIN _names ", " _names)
      file(RELATIVE_PATH _rel ${ROOT} ${_file})
      list(APPEND _violations "${_rel} names ${_names} (${_folder}/ takes the records it works on, never names them)")
    endif()
  endforeach()
endforeach()

# The project headers a file includes, directly or through other headers.
function(_reached file out)
  set(_seen "")
  set(_todo ${file})
  while(_todo)
    list(POP_FRONT _todo _current)
    file(STRINGS ${ROOT}/${_current} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(_line ${_lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _header "${_line}")
      if(NOT _header IN_LIST _seen)
        list(APPEND _seen ${_header})
        if(EXISTS ${ROOT}/${_header} AND NOT IS_DIRECTORY ${ROOT}/${_header})
          list(APPEND _todo ${_header})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# The files of the folders, relative to ROOT, but those named in except.
function(_files_of out folders except)
  set(_all "")
  foreach(_folder ${folders})
    file(GLOB_RECURSE _found RELATIVE ${ROOT} ${ROOT}/${_folder}/*.h ${ROOT}/${_folder}/*.cpp)
    list(APPEND _all ${_found})
  endforeach()
  foreach(_file ${except})
    list(REMOVE_ITEM _all ${_file})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

set(_state_free_folders uninstall uninstaller tools ui)
set(_state_owners ui/wizard.cpp ui/wizard_pages.cpp)
set(_state_free_files install/progress.h install/progress.cpp install/window_calls.h install/window_calls.cpp
    state/window_record.h)
_files_of(_state_free "${_state_free_folders}" "${_state_owners}")
foreach(_file ${_state_free_files})
  if(EXISTS ${ROOT}/${_file})
    list(APPEND _state_free ${_file})
  endif()
endforeach()
foreach(_file ${_state_free})
  _reached(${_file} _headers)
  if("state/setup_state.h" IN_LIST _headers)
    list(APPEND _violations
         "${_file} reaches state/setup_state.h (it gets the window's record, not the installer's state)")
  endif()
endforeach()

_files_of(_variables_free "uninstaller;tools" "")
foreach(_file ${_variables_free})
  file(STRINGS ${ROOT}/${_file} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"script/setup_variables\\.h\"")
  if(_hits)
    list(APPEND _violations "${_file} includes script/setup_variables.h (it takes the records it works on)")
  endif()
endforeach()

_files_of(_window_free "platform;support;state;script;uninstall_data;install;uninstall"
          "install/progress.cpp;install/window_calls.cpp")
list(FILTER _window_free EXCLUDE REGEX "^platform/(win32|entry)/")
_files_of(_everything "${_layers}" "")
list(FILTER _everything INCLUDE REGEX "_rules\\.(h|cpp)$")
list(APPEND _window_free ${_everything})
list(REMOVE_DUPLICATES _window_free)
foreach(_file ${_window_free})
  file(STRINGS ${ROOT}/${_file} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*<windows\\.h>")
  if(_hits)
    list(APPEND _violations "${_file} includes <windows.h> (window-free code goes through platform/platform.h)")
  endif()
endforeach()

if(_checked EQUAL 0)
  message(FATAL_ERROR "no product files found below ${ROOT}")
endif()
if(_violations)
  list(JOIN _violations "\n" _text)
  message(FATAL_ERROR "includes that reach up a layer, or records named where they must be handed:\n${_text}")
endif()
message(STATUS "${_checked} files include only from their own layer and below")
