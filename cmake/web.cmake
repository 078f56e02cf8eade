# The program for a browser page, built by Emscripten from the same core: the show, the
# machine and the web backend, with the page's own entry point. `make web` configures this
# with emcmake in its own build tree and puts the result in YULORA_WEB_OUT.

set(YULORA_WEB_OUT ${CMAKE_BINARY_DIR}/out CACHE PATH "where the page's program goes")

file(GLOB_RECURSE YULORA_WEB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/system/*.cpp ${CMAKE_SOURCE_DIR}/src/paper/*.cpp
  ${CMAKE_SOURCE_DIR}/src/machine/*.cpp ${CMAKE_SOURCE_DIR}/src/core/*.cpp
  ${CMAKE_SOURCE_DIR}/src/graphics/*.cpp ${CMAKE_SOURCE_DIR}/src/show/*.cpp
  ${CMAKE_SOURCE_DIR}/src/greeting/*.cpp ${CMAKE_SOURCE_DIR}/src/printing/*.cpp)
# The picture tool's PNG files are the command line's business.
list(FILTER YULORA_WEB_SOURCES EXCLUDE REGEX ".*/picture_file\\.cpp$")
list(APPEND YULORA_WEB_SOURCES
  ${CMAKE_SOURCE_DIR}/src/host/voice/square_waves.cpp
  ${CMAKE_SOURCE_DIR}/src/host/voice/speaker.cpp
  ${CMAKE_SOURCE_DIR}/src/host/voice/tone_synth.cpp
  ${CMAKE_SOURCE_DIR}/src/host/print/printer_failure.cpp
  ${CMAKE_SOURCE_DIR}/src/host/machine_run.cpp
  ${CMAKE_SOURCE_DIR}/src/host/web/web_backend.cpp
  ${CMAKE_SOURCE_DIR}/src/host/web/page_card_printer.cpp
  ${CMAKE_SOURCE_DIR}/src/app/colour_set.cpp
  ${CMAKE_SOURCE_DIR}/src/app/show_runner.cpp
  ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)

set(YULORA_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/host/web/web_backend.js)
add_executable(yulora_web ${YULORA_WEB_SOURCES})
set_target_properties(yulora_web PROPERTIES OUTPUT_NAME yulora SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${YULORA_WEB_OUT} LINK_DEPENDS ${YULORA_WEB_LIBRARY})
target_include_directories(yulora_web PRIVATE ${CMAKE_SOURCE_DIR}/src)
# The show's errors are exceptions; the waits yield to the browser (asyncify). The page is
# sent as one file, so its size counts more than its speed: -Oz with link-time optimisation
# and the small allocator took the greeting page from 251 KB to 227 KB (each alone saved
# 0.3 to 3 KB; -Oz and LTO together 13 KB). The program runs no code made at run time, so the
# page's policy can forbid it.
target_compile_options(yulora_web PRIVATE -Wall -Wextra -fexceptions -Oz -flto)
target_link_options(yulora_web PRIVATE -fexceptions -Oz -flto -sMALLOC=emmalloc -sDYNAMIC_EXECUTION=0 -sASYNCIFY -sASYNCIFY_IMPORTS=yulora_web_wait_for_tap -sALLOW_MEMORY_GROWTH
  -sMODULARIZE -sEXPORT_NAME=Yulora -sEXPORTED_RUNTIME_METHODS=FS -sFORCE_FILESYSTEM
  -sEXPORTED_FUNCTIONS=_main
  -sENVIRONMENT=web --js-library=${YULORA_WEB_LIBRARY})

# The page the program goes into, filled in by `yulora create-disk --web`.
add_custom_command(OUTPUT ${YULORA_WEB_OUT}/page.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/app/page/web_page.html
          ${YULORA_WEB_OUT}/page.html
  DEPENDS ${CMAKE_SOURCE_DIR}/src/app/page/web_page.html
  VERBATIM)
add_custom_target(yulora_web_page ALL DEPENDS ${YULORA_WEB_OUT}/page.html)
