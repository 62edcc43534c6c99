# Installing tilepaint and its Debian package (cpack --preset release): the program in bin/,
# the assets in share/tilepaint/ (the program finds them there relative to itself), the
# licences of every bundled file in share/doc/tilepaint/, the desktop entry, AppStream
# metainfo, icons and the manual page.
include(GNUInstallDirs)

set(TILEPAINT_DESKTOP_ID com.tilepaint.game)
set(TILEPAINT_ASSETS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tilepaint)
set(TILEPAINT_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/tilepaint)
file(RELATIVE_PATH TILEPAINT_INSTALLED_ASSETS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TILEPAINT_ASSETS_INSTALL_DIR})
target_compile_definitions(tilepaint PRIVATE
  TILEPAINT_VERSION="${PROJECT_VERSION}"
  TILEPAINT_INSTALLED_ASSETS="${TILEPAINT_INSTALLED_ASSETS}"
  TILEPAINT_DESKTOP_ID="${TILEPAINT_DESKTOP_ID}")

set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Debian wants the manual page and the changelog compressed, reproducibly (no time stamp).
set(TILEPAINT_GZIPPED)
foreach(source man/tilepaint.6 debian/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND gzip -9 -n -c ${PACKAGING_DIR}/${source} > ${output}
    DEPENDS ${PACKAGING_DIR}/${source} VERBATIM)
  list(APPEND TILEPAINT_GZIPPED ${output})
endforeach()
add_custom_target(tilepaint_packaging_files DEPENDS ${TILEPAINT_GZIPPED})
add_dependencies(tilepaint tilepaint_packaging_files)

# Full RELRO, as Debian builds its programs.
target_link_options(tilepaint PRIVATE -Wl,-z,relro -Wl,-z,now)
install(TARGETS tilepaint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${TILEPAINT_ASSETS_INSTALL_DIR}
  PATTERN LICENSES EXCLUDE PATTERN *LICENSE* EXCLUDE PATTERN *-OFL.txt EXCLUDE)
install(DIRECTORY assets/LICENSES/ DESTINATION ${TILEPAINT_DOC_INSTALL_DIR}/licenses)
install(FILES assets/fonts/Comfortaa-OFL.txt assets/fonts/DejaVu-LICENSE.txt
              assets/fonts/MaterialIcons-LICENSE.txt
  DESTINATION ${TILEPAINT_DOC_INSTALL_DIR}/licenses)
install(FILES ${PACKAGING_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${TILEPAINT_DOC_INSTALL_DIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/tilepaint.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_DIR}/${TILEPAINT_DESKTOP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The app stores fetch the screenshot from where the project publishes packaging/screenshots/.
set(TILEPAINT_WEB_URL "https://tilepaint.example" CACHE STRING
  "Web address under which packaging/screenshots/ is published")
configure_file(${PACKAGING_DIR}/${TILEPAINT_DESKTOP_ID}.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/${TILEPAINT_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${TILEPAINT_DESKTOP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_DIR}/icons/${TILEPAINT_DESKTOP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES assets/ui/app-icon.png RENAME ${TILEPAINT_DESKTOP_ID}.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilepaint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-by-number picture game")
set(CPACK_PACKAGE_DESCRIPTION "\
A picture is a small coloured image: every coloured pixel becomes a square
tile carrying the number of its colour. Pick a colour from the bar and tap
the tiles of that number, or hold a tile and sweep over more. Two fingers or
the mouse wheel zoom, and far out the tiles give way to the whole picture.
1141 pictures in four categories.")
set(CPACK_PACKAGE_CONTACT "tilepaint developers <developers@tilepaint.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section for programs in /usr/games, and the program goes to
# /usr/bin like every other desktop program.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opens store pages and shared pictures.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(TARGET tilepaint_tests)
  target_compile_definitions(tilepaint_tests PRIVATE
    TILEPAINT_INSTALLED_ASSETS="${TILEPAINT_INSTALLED_ASSETS}")
endif()
