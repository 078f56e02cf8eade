# The program disk: the eleven picture files. The scripts in tools/art/ draw the sprite PNGs
# into ${CMAKE_BINARY_DIR}/art/<name>/ (tools/art/pictures.txt says which script draws which
# picture and how many sprites it holds); the program's own `pack` packs each folder into its
# .HSL file. The build fails when a script's checks fail or a picture passes its size limits.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(YULORA_ART_TOOLS ${CMAKE_SOURCE_DIR}/tools/art)
set(YULORA_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(YULORA_DISK_DIR ${CMAKE_BINARY_DIR}/disk)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${YULORA_ART_TOOLS}/pictures.txt)

# The drawing kit every script imports (not the scripts, nor the tools beside them), and
# the figures drawn pixel by pixel that the scripts read.
file(GLOB YULORA_ART_GRIDS CONFIGURE_DEPENDS ${YULORA_ART_TOOLS}/grids/*.txt)
set(YULORA_ART_KIT ${YULORA_ART_TOOLS}/common.py ${YULORA_ART_TOOLS}/pix.py
    ${YULORA_ART_TOOLS}/strokefont.py ${YULORA_ART_TOOLS}/things.py
    ${YULORA_ART_TOOLS}/grids.py ${YULORA_ART_GRIDS})

# pictures.txt: "NAME COUNT SCRIPT" a line, in drawing order.
file(STRINGS ${YULORA_ART_TOOLS}/pictures.txt rows REGEX "^X")
set(YULORA_PICTURES)
set(scripts)
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^(X[0-9][0-9][NC]) +([0-9]+) +([a-z0-9_]+\\.py)")
    message(FATAL_ERROR "tools/art/pictures.txt: cannot read \"${row}\"")
  endif()
  set(pic ${CMAKE_MATCH_1})
  set(script ${CMAKE_MATCH_3})
  set(YULORA_ART_${pic})
  foreach(i RANGE 1 ${CMAKE_MATCH_2})
    string(LENGTH ${i} digits)
    if(digits EQUAL 1)
      set(i 0${i})
    endif()
    list(APPEND YULORA_ART_${pic} ${YULORA_ART_DIR}/${pic}/${i}.png)
  endforeach()
  list(APPEND YULORA_PICTURES ${pic})
  list(APPEND scripts ${script})
  list(APPEND drawn_by_${script} ${YULORA_ART_${pic}})
  set(script_of_${pic} ${script})
endforeach()
list(REMOVE_DUPLICATES scripts)

# Each script's command, after the one that draws the frame (the previews lay it around the
# scenes); a script also depends on the other scripts it imports.
set(frame)
set(YULORA_DISK_FILES)
foreach(script IN LISTS scripts)
  file(STRINGS ${YULORA_ART_TOOLS}/${script} imports REGEX "^import x[0-9][0-9]_[a-z]+")
  set(imported)
  foreach(line IN LISTS imports)
    string(REGEX MATCH "x[0-9][0-9]_[a-z]+" module "${line}")
    list(APPEND imported ${YULORA_ART_TOOLS}/${module}.py)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${YULORA_ART_TOOLS}/${script})
  set(inputs_${script} ${YULORA_ART_TOOLS}/${script} ${imported} ${YULORA_ART_KIT})
  add_custom_command(OUTPUT ${drawn_by_${script}}
    COMMAND Python3::Interpreter ${YULORA_ART_TOOLS}/${script} --out ${YULORA_ART_DIR}
    DEPENDS ${inputs_${script}} ${frame}
    COMMENT "Drawing ${script}"
    VERBATIM)
  if(NOT frame)
    set(frame ${drawn_by_${script}})
  endif()
endforeach()

foreach(pic IN LISTS YULORA_PICTURES)
  # What a picture's sprites are drawn from, for those who use a sprite (the icons).
  set(YULORA_ART_INPUTS_${pic} ${inputs_${script_of_${pic}}})
  set(out ${YULORA_DISK_DIR}/${pic}.HSL)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${YULORA_DISK_DIR}
    COMMAND yulora pack ${YULORA_ART_DIR}/${pic} ${out}
    DEPENDS yulora ${YULORA_ART_${pic}}
    COMMENT "Packing ${pic}.HSL"
    VERBATIM)
  list(APPEND YULORA_DISK_FILES ${out})
endforeach()

# The drawings and the packing belong to this one target: the others that use a drawing wait
# for it (add_dependencies) rather than name its files, so no drawing runs twice at once.
add_custom_target(disk ALL DEPENDS ${YULORA_DISK_FILES})
# The tests look at the disk the build made.
if(TARGET yulora_tests)
  add_dependencies(yulora_tests disk)
endif()
