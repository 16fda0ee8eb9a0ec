# Checks that every product folder includes headers only from the folders
# below it, so that the window side can change without touching the engine:
#   platform < support < state < script < uninstall_data < install < uninstall < ui < startup, uninstaller
# uninstall_data/ (the log and the record) sits below the installer that
# writes them and the uninstaller that reads them, so that neither side can
# spell the formats for itself: it includes nothing of install/ or uninstall/.
# The folders of _no_globals name none of the installer's three module-wide
# records (SetupVariables, SetupState, SetupScript): they work on records
# handed to them. A folder that is free of them joins the list.
# Run: cmake -DROOT=<source tree> -P include_layers.cmake
# Fails with one line per include that reaches up (or sideways into ui/ or
# startup/ from window-free code) and one per use of a record by name.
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

if(_checked EQUAL 0)
  message(FATAL_ERROR "no product files found below ${ROOT}")
endif()
if(_violations)
  list(JOIN _violations "\n" _text)
  message(FATAL_ERROR "includes that reach up a layer, or records named where they must be handed:\n${_text}")
endif()
message(STATUS "${_checked} files include only from their own layer and below")
