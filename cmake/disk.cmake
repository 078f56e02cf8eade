# The program disk: the eleven picture files, packed by the program's own `pack` from the
# sprite PNGs in assets/<name>/. The build fails when a picture passes its size limits.

set(YULORA_PICTURES X01N X02C X03C X04C X05N X06C X07C X08C X09C X10C X11C)
set(YULORA_DISK_DIR ${CMAKE_BINARY_DIR}/disk)

set(YULORA_DISK_FILES)
foreach(pic IN LISTS YULORA_PICTURES)
  set(art ${CMAKE_SOURCE_DIR}/assets/${pic})
  set(out ${YULORA_DISK_DIR}/${pic}.HSL)
  file(GLOB sprites CONFIGURE_DEPENDS ${art}/*.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${YULORA_DISK_DIR}
    COMMAND yulora pack ${art} ${out}
    DEPENDS yulora ${sprites}
    COMMENT "Packing ${pic}.HSL"
    VERBATIM)
  list(APPEND YULORA_DISK_FILES ${out})
endforeach()

add_custom_target(disk ALL DEPENDS ${YULORA_DISK_FILES})
# The tests look at the disk the build made.
if(TARGET yulora_tests)
  add_dependencies(yulora_tests disk)
endif()
