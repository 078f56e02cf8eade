# The program disk: the eleven picture files, packed by the program's own `pack` from sprite
# PNGs. A picture whose folder assets/<name>/ holds 01.png is packed from there; until then
# it is packed from placeholders drawn at build time.

set(YULORA_PICTURES X01N X02C X03C X04C X05N X06C X07C X08C X09C X10C X11C)
set(YULORA_DISK_DIR ${CMAKE_BINARY_DIR}/disk)
set(YULORA_PLACEHOLDER_DIR ${CMAKE_BINARY_DIR}/placeholder-art)

add_executable(yulora_placeholders ${CMAKE_SOURCE_DIR}/tools/placeholder_art.cpp)
target_link_libraries(yulora_placeholders PRIVATE yulora_lib)

set(YULORA_DISK_FILES)
foreach(pic IN LISTS YULORA_PICTURES)
  set(art ${CMAKE_SOURCE_DIR}/assets/${pic})
  set(out ${YULORA_DISK_DIR}/${pic}.HSL)
  if(EXISTS ${art}/01.png)
    file(GLOB sprites CONFIGURE_DEPENDS ${art}/*.png)
    set(src ${art})
    set(deps ${sprites})
  else()
    set(src ${YULORA_PLACEHOLDER_DIR}/${pic})
    set(deps ${src}/drawn)
    add_custom_command(OUTPUT ${src}/drawn
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${src}
      COMMAND yulora_placeholders ${YULORA_PLACEHOLDER_DIR} ${pic}
      COMMAND ${CMAKE_COMMAND} -E touch ${src}/drawn
      DEPENDS yulora_placeholders
      COMMENT "Drawing placeholder sprites for ${pic}"
      VERBATIM)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${YULORA_DISK_DIR}
    COMMAND yulora pack ${src} ${out}
    DEPENDS yulora ${deps}
    COMMENT "Packing ${pic}.HSL"
    VERBATIM)
  list(APPEND YULORA_DISK_FILES ${out})
endforeach()

add_custom_target(disk ALL DEPENDS ${YULORA_DISK_FILES})
# The tests look at the disk the build made.
add_dependencies(yulora_tests disk)
