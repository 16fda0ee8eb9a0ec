cmake_minimum_required(VERSION 3.20)
# Fails when the built program holds the script marker in forward order: the
# installer would then find its own bytes instead of the appended script.
# Usage: cmake -DFILE=<Setup.exe> -P check_no_marker.cmake
# The marker is given in hex so that this file does not hold it either.
set(_marker_hex "3d3d2d2d53657475702e6973753d3d2d2d")
file(READ "${FILE}" _image HEX)
set(_offset 0)
while(TRUE)
  string(FIND "${_image}" "${_marker_hex}" _hit)
  if(_hit EQUAL -1)
    break()
  endif()
  math(EXPR _even "${_hit} % 2")
  if(_even EQUAL 0)
    math(EXPR _at "(${_offset} + ${_hit}) / 2")
    file(REMOVE "${FILE}")
    message(FATAL_ERROR "${FILE} contains the script marker at byte ${_at}; removed it")
  endif()
  # A hit between two bytes' hex digits is no hit; search on after it.
  math(EXPR _next "${_hit} + 1")
  string(SUBSTRING "${_image}" ${_next} -1 _image)
  math(EXPR _offset "${_offset} + ${_next}")
endwhile()
