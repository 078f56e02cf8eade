# One library per folder of src/ (HACKING.md's layer table). A layer sees only the folders
# its row allows: its include directory is a folder of the build tree holding links to just
# those folders, so an include the wrong way fails to compile. Consumers get that same
# folder, and with it nothing beyond what they may see themselves. An outside library is seen
# only by the folders that use it.

include(${CMAKE_SOURCE_DIR}/cmake/layer_table.cmake)

# The standard headers most sources use, parsed once a build rather than once a source: the
# lowest layer parses them, the others reuse its header.
set(YULORA_PCH_HEADERS <algorithm> <array> <cstdint> <filesystem> <functional> <memory>
  <string> <string_view> <vector>)
# From a precompiled header GCC no longer knows the standard library's inlined string copies
# for system code and reports them as out of bounds or overflowing.
set(YULORA_PCH_QUIET "$<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds;-Wno-stringop-overflow>")

# yulora_layer(LAYER TYPE FOLDER [OWN_PCH] [SEES layer...]): the library yulora_LAYER of
# FOLDER's own sources (not its subfolders'), seeing the folders of LAYER's view and linking
# the layers below it that it sees. OWN_PCH: its outside library's flags (SDL's _REENTRANT)
# make the shared precompiled header unusable, so it parses its own.
function(yulora_layer layer type folder)
  cmake_parse_arguments(PARSE_ARGV 3 arg "OWN_PCH" "" "SEES")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(yulora_${layer} ${type} ${sources})
  string(REGEX REPLACE "/.*" "" top ${folder})
  target_include_directories(yulora_${layer} PUBLIC ${YULORA_LAYERS_DIR}/${top})
  # The layers below are only linked: the view already holds their folders.
  foreach(below IN LISTS arg_SEES)
    target_link_libraries(yulora_${layer} INTERFACE $<LINK_ONLY:yulora_${below}>)
  endforeach()
  if(layer STREQUAL "system" OR arg_OWN_PCH)
    target_precompile_headers(yulora_${layer} PRIVATE ${YULORA_PCH_HEADERS})
  else()
    target_precompile_headers(yulora_${layer} REUSE_FROM yulora_system)
  endif()
  target_compile_options(yulora_${layer} PRIVATE ${YULORA_PCH_QUIET})
  yulora_check_includes(yulora_${layer} ${folder})
endfunction()

yulora_layer(system   STATIC system)
yulora_layer(machine  STATIC machine  SEES system)
yulora_layer(image    STATIC image    SEES machine)
target_link_libraries(yulora_image PRIVATE PNG::PNG)
yulora_layer(paper    STATIC paper    SEES image)
yulora_layer(core     STATIC core     SEES machine)
yulora_layer(graphics STATIC graphics SEES core image)
# The picture tool reads and writes the sprites' PNG files.
target_link_libraries(yulora_graphics PRIVATE PNG::PNG)
yulora_layer(printing STATIC printing SEES graphics paper)
yulora_layer(greeting STATIC greeting SEES printing)
yulora_layer(show     STATIC show     SEES greeting)

# The host is one layer, but its folders are compiled apart so that each sees only its own
# outside library (the real-time pacing core, which both the window and the page use, none): SDL only the window, FFmpeg only the recorder, cairo and CUPS only the
# printers, libcurl only the mail's sending and web addresses, GMime only the mail's
# composing, libnotify only the desktop notice. Their objects all go into yulora_host (its
# top and the recorder call each other).
yulora_layer(host STATIC host SEES paper)
yulora_layer(host_voice  OBJECT host/voice  SEES paper)
yulora_layer(host_real_time OBJECT host/real_time SEES paper)
yulora_layer(host_window OBJECT host/window OWN_PCH SEES paper)
target_link_libraries(yulora_host_window PRIVATE PkgConfig::SDL2)
yulora_layer(host_record OBJECT host/record SEES paper)
target_link_libraries(yulora_host_record PRIVATE PkgConfig::FFMPEG)
yulora_layer(host_print  OBJECT host/print  SEES paper)
target_link_libraries(yulora_host_print PRIVATE PkgConfig::CAIRO Cups::Cups)
yulora_layer(host_mail   OBJECT host/mail   SEES paper)
target_link_libraries(yulora_host_mail PRIVATE PkgConfig::CURL)
# GMime composes the mails; GLib's headers come with flags of their own.
yulora_layer(host_mime   OBJECT host/mime   OWN_PCH SEES paper)
target_link_libraries(yulora_host_mime PRIVATE PkgConfig::GMIME)
# The browser's backend is Emscripten's (cmake/web.cmake).
add_library(yulora_host_notice OBJECT ${CMAKE_SOURCE_DIR}/src/host/desktop_notice.cpp)
get_target_property(host_sources yulora_host SOURCES)
list(FILTER host_sources EXCLUDE REGEX "/desktop_notice\\.cpp$")
set_property(TARGET yulora_host PROPERTY SOURCES ${host_sources})
target_include_directories(yulora_host_notice PRIVATE ${YULORA_LAYERS_DIR}/host)
# GLib's headers come with flags of their own: this one source parses them without the
# precompiled header.
target_include_directories(yulora_host_notice SYSTEM PRIVATE ${NOTIFY_INCLUDE_DIRS})
target_compile_options(yulora_host_notice PRIVATE ${NOTIFY_CFLAGS_OTHER})
target_link_libraries(yulora_host_notice PRIVATE ${NOTIFY_LINK_LIBRARIES})
target_link_libraries(yulora_host PRIVATE yulora_host_voice yulora_host_real_time yulora_host_window
  yulora_host_record yulora_host_print yulora_host_mail yulora_host_mime yulora_host_notice)

# The greeting list below the commands: reading it, planning its rows, the manifest, the index,
# the videos, the results, the mails and their sending. Only it sees libcsv, for the lists.
yulora_layer(greeting_list STATIC greeting_list SEES greeting host)
target_link_libraries(yulora_greeting_list PRIVATE ${CSV_LIBRARY} PkgConfig::NETTLE)

# The command line, the only code that sees all layers. The fuzz targets reach the inputs
# below it, so the fuzzing build never compiles it.
yulora_layer(app STATIC app SEES show host greeting_list)
# The entry points are the program's and the browser's (cmake/web.cmake).
get_target_property(app_sources yulora_app SOURCES)
list(FILTER app_sources EXCLUDE REGEX "/(main|web_main)\\.cpp$")
set_property(TARGET yulora_app PROPERTY SOURCES ${app_sources})
# The page builder, apart from the commands: the page, its policy, its template for a list's
# rows and the title picture. Only it sees nettle, for its policy's hashes, besides the list,
# and zopfli, which compresses what the page holds.
yulora_layer(app_page OBJECT app/page SEES show host greeting_list)
target_link_libraries(yulora_app_page PRIVATE PkgConfig::NETTLE ${ZOPFLI_LIBRARY})
target_link_libraries(yulora_app PRIVATE yulora_app_page)
# Only the commands see CLI11.
if(TARGET CLI11::CLI11)
  target_link_libraries(yulora_app PUBLIC CLI11::CLI11)
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/version.cpp PROPERTIES
  COMPILE_DEFINITIONS YULORA_VERSION="${PROJECT_VERSION}")
# CLI11 is all headers: the sources that use it are compiled as one, so it is compiled once.
set_property(TARGET yulora_app PROPERTY UNITY_BUILD ON)
set_property(TARGET yulora_app PROPERTY UNITY_BUILD_MODE GROUP)
foreach(source IN LISTS app_sources)
  if(source MATCHES "/app/(program|[a-z]+_commands)\\.cpp$")
    set_property(SOURCE ${source} PROPERTY UNITY_GROUP command_line)
  endif()
endforeach()
