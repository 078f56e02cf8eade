# cmake -DFOLDER=DIR -DSTAMP=FILE -P check_includes.cmake: fails when a source or header of
# DIR (not its subfolders) names an include by a path with a `..` or `.` step. Such a name
# is looked up beside the file first, so it would reach a folder the layer may not see
# without the include directories ever being asked.
file(GLOB files ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(found "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\.?/")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "an include by a relative path reaches past the layer's own view:${found}")
endif()
file(TOUCH ${STAMP})
