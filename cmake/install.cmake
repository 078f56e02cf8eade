# Installing like a desktop program: the executable, the program disk (read-only), the web
# build when there is one, the desktop entry, icons drawn from the show's own tree sprite, the
# AppStream metadata and the manual page; and `make package`, a .deb built by CPack.

include(GNUInstallDirs)

set(YULORA_APP_ID org.yulora.Yulora)
set(YULORA_RELEASE_DATE 2026-12-13)
set(YULORA_RELEASE_DATE_RFC "Sun, 13 Dec 2026 12:00:00 +0000")
set(YULORA_MAINTAINER "Yulora maintainers <maintainers@yulora.org>" CACHE STRING
    "maintainer named in the package")
set(YULORA_SHARE ${CMAKE_INSTALL_DATADIR}/yulora)
set(YULORA_GENERATED ${CMAKE_BINARY_DIR}/install-files)

# Icons: the lit tree of the X09C picture, drawn at each size by a small tool of ours.
add_executable(yulora_icon ${CMAKE_SOURCE_DIR}/tools/icon/make_icon.cpp)
target_link_libraries(yulora_icon PRIVATE yulora_graphics PNG::PNG)
# The sprite is drawn by the `disk` target (cmake/disk.cmake): the icons wait for that target
# and are made again when what the sprite is drawn from changes.
set(YULORA_ICON_SPRITE ${YULORA_ART_DIR}/X09C/01.png)
set(YULORA_ICON_FIRST_ROW 3)  # the band above the star belongs to the scene, not the tree
set(YULORA_ICON_SIZES 16 24 32 48 64 128 256)
set(YULORA_ICONS)
foreach(size IN LISTS YULORA_ICON_SIZES)
  set(out ${YULORA_GENERATED}/icons/${size}/${YULORA_APP_ID}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${YULORA_GENERATED}/icons/${size}
    COMMAND yulora_icon ${YULORA_ICON_SPRITE} ${size} ${out} ${YULORA_ICON_FIRST_ROW}
    DEPENDS yulora_icon ${YULORA_ART_INPUTS_X09C}
    VERBATIM)
  list(APPEND YULORA_ICONS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page: its text with every option and subcommand of the program's command line.
add_executable(yulora_man_page ${CMAKE_SOURCE_DIR}/tools/man/make_man_page.cpp)
target_link_libraries(yulora_man_page PRIVATE yulora_app)
set(DATE ${YULORA_RELEASE_DATE})
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/yulora.1.in ${YULORA_GENERATED}/yulora.1.in @ONLY)
set(YULORA_MAN ${YULORA_GENERATED}/yulora.1)
add_custom_command(OUTPUT ${YULORA_MAN} ${YULORA_MAN}.gz
  COMMAND yulora_man_page ${YULORA_GENERATED}/yulora.1.in ${CMAKE_SOURCE_DIR}/README.md
          ${YULORA_MAN}
  COMMAND gzip -9nkf ${YULORA_MAN}
  DEPENDS yulora_man_page ${YULORA_GENERATED}/yulora.1.in ${CMAKE_SOURCE_DIR}/README.md
  VERBATIM)

configure_file(${CMAKE_SOURCE_DIR}/packaging/${YULORA_APP_ID}.metainfo.xml.in
  ${YULORA_GENERATED}/${YULORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${YULORA_GENERATED}/changelog @ONLY)
add_custom_command(OUTPUT ${YULORA_GENERATED}/changelog.gz
  COMMAND gzip -9nkf ${YULORA_GENERATED}/changelog
  DEPENDS ${YULORA_GENERATED}/changelog
  VERBATIM)

add_custom_target(install_files ALL
  DEPENDS ${YULORA_ICONS} ${YULORA_MAN}.gz ${YULORA_GENERATED}/changelog.gz)
add_dependencies(install_files disk)

install(TARGETS yulora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's and linker's names in the program are of no use to anyone running it.
install(CODE "execute_process(COMMAND objcopy --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/yulora\")")
# Only the picture files: a NAME.DAT saved in the build folder stays there. The installed
# program never writes its disk, whatever the files' modes.
install(FILES ${YULORA_DISK_FILES} DESTINATION ${YULORA_SHARE}/disk)
if(DEFINED YULORA_WEB_BUILD)
  set(YULORA_WEB_INSTALL ${YULORA_WEB_BUILD})
else()
  set(YULORA_WEB_INSTALL ${CMAKE_BINARY_DIR}/web)
endif()
install(DIRECTORY ${YULORA_WEB_INSTALL}/ DESTINATION ${YULORA_SHARE}/web OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${YULORA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${YULORA_GENERATED}/${YULORA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${YULORA_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${YULORA_GENERATED}/changelog.gz
  ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The cluster job for `yulora greetings`, to copy and submit (README: "On a Slurm cluster").
install(FILES ${CMAKE_SOURCE_DIR}/packaging/slurm/greetings.sbatch
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The .deb: its dependencies are the shared libraries the program links, as dpkg-shlibdeps
# finds their packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yulora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "holiday greeting show for the four-colour screen")
set(CPACK_PACKAGE_DESCRIPTION
  "Yulora plays a holiday show in the manner of the early PC era: eight scenes\n"
  "on a four-colour 320 x 200 screen with a carol playing, and a three-line\n"
  "message you type that the last scene writes in large letters. It makes\n"
  "greeting disks that carry the message to someone else's computer, and\n"
  "greeting cards for a dot-matrix printer.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${YULORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${YULORA_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

# The installed program's tests: the .deb is built once per test run, before them. The
# sanitizer build leaves them to the normal one.
if(YULORA_TESTS AND NOT YULORA_SANITIZE)
  file(GLOB YULORA_INSTALL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/install/*.cpp)
  add_executable(yulora_install_tests ${YULORA_INSTALL_TESTS}
    ${CMAKE_SOURCE_DIR}/tests/support/test_machine.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/child_process.cpp)
  target_include_directories(yulora_install_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(yulora_install_tests PRIVATE yulora_app GTest::gtest GTest::gtest_main)
  target_compile_definitions(yulora_install_tests PRIVATE
    YULORA_BUILD_DIR="${CMAKE_BINARY_DIR}"
    YULORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    YULORA_PACKAGE_DIR="${CMAKE_BINARY_DIR}/package-test")
  add_dependencies(yulora_install_tests yulora disk install_files)
  add_test(NAME yulora_package
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
            -B ${CMAKE_BINARY_DIR}/package-test)
  set_tests_properties(yulora_package PROPERTIES FIXTURES_SETUP yulora_deb TIMEOUT 300)
  gtest_discover_tests(yulora_install_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED yulora_deb)
endif()
