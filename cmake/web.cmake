# The program for a browser page, built by Emscripten from the same core: the show, the
# machine and the web backend, with the page's own entry point. `make web` configures this
# with emcmake in its own build tree and puts the result in YULORA_WEB_OUT.

set(YULORA_WEB_OUT ${CMAKE_BINARY_DIR}/out CACHE PATH "where the page's program goes")

include(${CMAKE_SOURCE_DIR}/cmake/layer_table.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The show's errors are exceptions; the waits yield to the browser (asyncify). The page is
# sent as one file, so its size counts more than its speed: -Oz with link-time optimisation
# and the small allocator took the greeting page from 251 KB to 227 KB (each alone saved
# 0.3 to 3 KB; -Oz and LTO together 13 KB). The program runs no code made at run time, so the
# page's policy can forbid it.
set(YULORA_WEB_COMPILE -Wall -Wextra -fexceptions -Oz -flto)

# Each layer's part of the page's program compiles on its own, seeing only its layer's view.
set(web_layers "")
foreach(part IN LISTS YULORA_WEB_PARTS)
  string(REPLACE ":" ";" part ${part})
  list(GET part 0 layer)
  list(GET part 1 path)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${path})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${path}/*.cpp)
    set(folder ${path})
  else()
    set(sources ${CMAKE_SOURCE_DIR}/src/${path})
    get_filename_component(folder ${path} DIRECTORY)
  endif()
  foreach(left_out IN LISTS YULORA_WEB_LEAVE_OUT)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${left_out})
  endforeach()
  list(APPEND web_sources_${layer} ${sources})
  list(APPEND web_folders_${layer} ${folder})
  list(APPEND web_layers ${layer})
endforeach()
list(REMOVE_DUPLICATES web_layers)

foreach(layer IN LISTS web_layers)
  add_library(yulora_web_${layer} OBJECT ${web_sources_${layer}})
  target_include_directories(yulora_web_${layer} PRIVATE ${YULORA_LAYERS_DIR}/${layer})
  target_compile_options(yulora_web_${layer} PRIVATE ${YULORA_WEB_COMPILE})
  list(REMOVE_DUPLICATES web_folders_${layer})
  foreach(folder IN LISTS web_folders_${layer})
    yulora_check_includes(yulora_web_${layer} ${folder})
  endforeach()
endforeach()

set(YULORA_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/host/web/web_backend.js)
# The script reads only what the page hands it (src/app/page/web_page.html's `module`), and
# every browser that runs the program has a TextDecoder: 0.5 KB less.
set(YULORA_WEB_LINK -fexceptions -Oz -flto -sMALLOC=emmalloc -sDYNAMIC_EXECUTION=0
  -sALLOW_MEMORY_GROWTH -sMODULARIZE -sEXPORT_NAME=Yulora -sEXPORTED_RUNTIME_METHODS=FS
  -sFORCE_FILESYSTEM -sEXPORTED_FUNCTIONS=_main -sENVIRONMENT=web
  -sINCOMING_MODULE_JS_API=arguments,instantiateWasm,print,printErr,onRuntimeInitialized,preRun
  -sTEXTDECODER=2 --js-library=${YULORA_WEB_LIBRARY})

# The page's program waits for the tap, the wall clock and a file's sync by unwinding its
# stack (asyncify): the tap is ours, the rest Emscripten's own waits.
set(YULORA_WEB_WAITS yulora_web_wait_for_tap)
set(YULORA_WEB_EMSCRIPTEN_WAITS emscripten_sleep emscripten_wget emscripten_wget_data
  emscripten_idb_* SDL_Delay emscripten_scan_registers emscripten_lazy_load_code
  emscripten_fiber_swap __wasi_fd_sync _emval_await _dlopen_js __asyncjs__*)

foreach(program yulora_web yulora_web_scan)
  add_executable(${program})
  foreach(layer IN LISTS web_layers)
    target_link_libraries(${program} PRIVATE yulora_web_${layer})
  endforeach()
  target_link_options(${program} PRIVATE ${YULORA_WEB_LINK})
endforeach()

# Every function that may be on the stack at a wait is instrumented for it, which cost the
# page a tenth of its size when that was every function with a call through a pointer. The
# program as it is before that, with its functions' names, tells which can never be there
# (tools/web/never_waiting.py says how); they are left out.
set(web_scan ${CMAKE_BINARY_DIR}/scan)
set(never_waiting ${CMAKE_BINARY_DIR}/never_waiting.txt)
find_program(YULORA_WASM_DIS wasm-dis REQUIRED)
set_target_properties(yulora_web_scan PROPERTIES OUTPUT_NAME yulora SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${web_scan} LINK_DEPENDS ${YULORA_WEB_LIBRARY})
target_link_options(yulora_web_scan PRIVATE --profiling-funcs)
add_custom_command(OUTPUT ${never_waiting}
  COMMAND ${YULORA_WASM_DIS} ${web_scan}/yulora.wasm -o ${web_scan}/yulora.wat
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/web/never_waiting.py
          ${web_scan}/yulora.wat ${never_waiting} ${YULORA_WEB_WAITS} ${YULORA_WEB_EMSCRIPTEN_WAITS}
  DEPENDS yulora_web_scan ${CMAKE_SOURCE_DIR}/tools/web/never_waiting.py
  VERBATIM)
add_custom_target(yulora_web_never_waiting DEPENDS ${never_waiting})
add_dependencies(yulora_web yulora_web_never_waiting)

list(JOIN YULORA_WEB_WAITS "," web_waits)
set_target_properties(yulora_web PROPERTIES OUTPUT_NAME yulora SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${YULORA_WEB_OUT} LINK_DEPENDS "${YULORA_WEB_LIBRARY};${never_waiting}")
target_link_options(yulora_web PRIVATE -sASYNCIFY -sASYNCIFY_IMPORTS=${web_waits}
  -sASYNCIFY_REMOVE=@${never_waiting})

# Emscripten leaves the program's script with its own long local names (only its closure
# step, which Debian lacks, would shorten them): terser does, a fifth of it compressed.
find_program(YULORA_TERSER terser REQUIRED)
set(YULORA_RUN_TERSER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${YULORA_TERSER})
# Emscripten's last steps (the names of imports and exports made short) leave the program
# room for another -Oz: 1.6 KB less.
find_program(YULORA_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET yulora_web POST_BUILD
  COMMAND ${YULORA_WASM_OPT} --mvp-features -Oz --converge ${YULORA_WEB_OUT}/yulora.wasm
          -o ${YULORA_WEB_OUT}/yulora.opt.wasm
  COMMAND ${CMAKE_COMMAND} -E rename ${YULORA_WEB_OUT}/yulora.opt.wasm ${YULORA_WEB_OUT}/yulora.wasm
  COMMAND ${YULORA_RUN_TERSER} ${YULORA_WEB_OUT}/yulora.js --compress --mangle
          --format ascii_only=true -o ${YULORA_WEB_OUT}/yulora.min.js
  COMMAND ${CMAKE_COMMAND} -E rename ${YULORA_WEB_OUT}/yulora.min.js ${YULORA_WEB_OUT}/yulora.js
  VERBATIM)

# The page the program goes into, filled in by `yulora create-disk --web`: every page carries
# its script, style and markup, so they go in without their notes (tools/web/small_page.py).
add_custom_command(OUTPUT ${YULORA_WEB_OUT}/page.html
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/web/small_page.py
          ${CMAKE_SOURCE_DIR}/src/app/page/web_page.html ${YULORA_WEB_OUT}/page.html
          ${YULORA_RUN_TERSER}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/app/page/web_page.html
          ${CMAKE_SOURCE_DIR}/tools/web/small_page.py
  VERBATIM)
add_custom_target(yulora_web_page ALL DEPENDS ${YULORA_WEB_OUT}/page.html)
