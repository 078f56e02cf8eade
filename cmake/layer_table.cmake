# The layer table (HACKING.md's): which folders of src/ each layer sees, and which of its
# sources the page's program takes. The program (cmake/layers.cmake) and the page's program
# (cmake/web.cmake) are both built from it, each source seeing only its layer's view.

set(YULORA_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# build/layers/LAYER/: a link to each folder of src/ that LAYER may include, its own among them.
function(yulora_layer_view layer)
  set(view ${YULORA_LAYERS_DIR}/${layer})
  file(MAKE_DIRECTORY ${view})
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${view} ${view}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST ARGN)
      file(REMOVE ${view}/${entry})
    endif()
  endforeach()
  foreach(folder IN LISTS ARGN)
    if(NOT IS_SYMLINK ${view}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Before TARGET compiles, no source or header of FOLDER (a folder of src/) may name an include
# by `../` or `./`: beside the file comes first, so such a name would go round the view.
function(yulora_check_includes target folder)
  string(REPLACE "/" "_" name ${folder})
  set(stamp ${YULORA_LAYERS_DIR}/checked/${name})
  if(TARGET yulora_includes_${name})
    add_dependencies(${target} yulora_includes_${name})
    return()
  endif()
  file(MAKE_DIRECTORY ${YULORA_LAYERS_DIR}/checked)
  file(GLOB checked CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_SOURCE_DIR}/src/${folder} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${checked} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of src/${folder}" VERBATIM)
  add_custom_target(yulora_includes_${name} DEPENDS ${stamp})
  add_dependencies(${target} yulora_includes_${name})
endfunction()

# Who sees whom: each row names the folders it may include besides its own.
yulora_layer_view(system   system)
yulora_layer_view(machine  machine system)
yulora_layer_view(image    image system machine)
yulora_layer_view(paper    paper system machine image)
yulora_layer_view(host     host system machine image paper)
yulora_layer_view(core     core system machine)
yulora_layer_view(graphics graphics system machine core image)
yulora_layer_view(printing printing system machine core graphics image paper)
yulora_layer_view(greeting greeting system machine core graphics image paper printing)
yulora_layer_view(show     show system machine core graphics image paper printing greeting)
yulora_layer_view(greeting_list greeting_list system machine image paper host core graphics
                                printing greeting)
yulora_layer_view(app      app system machine image paper host core graphics printing greeting
                           show greeting_list)

# The page's program: of each layer it needs, the sources that use no outside library (the
# browser has none of them). LAYER:FOLDER takes the folder's own sources, LAYER:FILE one.
set(YULORA_WEB_PARTS
  system:system machine:machine paper:paper core:core graphics:graphics printing:printing
  greeting:greeting show:show
  host:host/voice/square_waves.cpp host:host/voice/speaker.cpp host:host/voice/tone_synth.cpp
  host:host/real_time/real_time_clock.cpp
  host:host/print/printer_failure.cpp host:host/machine_run.cpp
  host:host/web/web_backend.cpp host:host/web/page_card_printer.cpp
  app:app/colour_set.cpp app:app/show_runner.cpp app:app/web_main.cpp)
# The picture tool's PNG files are the command line's business.
set(YULORA_WEB_LEAVE_OUT graphics/picture_file.cpp)
