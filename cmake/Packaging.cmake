# Installing tilepaint and its Debian package (scripts/package: the package preset and
# cpack --preset package): the program in games/ (Debian Policy 11.11), the assets in
# share/tilepaint/ (the program finds them there relative to itself), the licences of every
# bundled file in share/doc/tilepaint/, the desktop entry, AppStream metainfo, icons and the
# manual page.
include(GNUInstallDirs)

option(TILEPAINT_PACKAGED_FONTS
  "Read the fonts from Debian's font packages, which hold the bundled files, and install none" OFF)

set(TILEPAINT_DESKTOP_ID com.tilepaint.game)
set(TILEPAINT_PROGRAM_INSTALL_DIR games)
set(TILEPAINT_ASSETS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tilepaint)
set(TILEPAINT_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/tilepaint)
file(RELATIVE_PATH TILEPAINT_INSTALLED_ASSETS
     ${CMAKE_INSTALL_PREFIX}/${TILEPAINT_PROGRAM_INSTALL_DIR}
     ${CMAKE_INSTALL_PREFIX}/${TILEPAINT_ASSETS_INSTALL_DIR})
# The translations (po/) go to share/locale, found the same way.
file(RELATIVE_PATH TILEPAINT_INSTALLED_LOCALE
     ${CMAKE_INSTALL_PREFIX}/${TILEPAINT_PROGRAM_INSTALL_DIR}
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LOCALEDIR})
target_compile_definitions(tilepaint PRIVATE
  TILEPAINT_VERSION="${PROJECT_VERSION}"
  TILEPAINT_INSTALLED_ASSETS="${TILEPAINT_INSTALLED_ASSETS}"
  TILEPAINT_INSTALLED_LOCALE="${TILEPAINT_INSTALLED_LOCALE}"
  TILEPAINT_DESKTOP_ID="${TILEPAINT_DESKTOP_ID}"
  $<$<BOOL:${TILEPAINT_PACKAGED_FONTS}>:TILEPAINT_PACKAGED_FONTS>)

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

# Full RELRO, as Debian builds its programs (the package build takes it from dpkg-buildflags
# too).
target_link_options(tilepaint PRIVATE -Wl,-z,relro -Wl,-z,now)
install(TARGETS tilepaint RUNTIME DESTINATION ${TILEPAINT_PROGRAM_INSTALL_DIR})
# Stripped of its symbols, the compiler's version notes (.comment) and debug information, as
# dh_strip leaves a program; the installed copy alone, so the build's keeps its -g.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --strip-all --remove-section=.comment
  --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TILEPAINT_PROGRAM_INSTALL_DIR}/tilepaint\"
  COMMAND_ERROR_IS_FATAL ANY)")
install(DIRECTORY assets/ DESTINATION ${TILEPAINT_ASSETS_INSTALL_DIR}
  PATTERN LICENSES EXCLUDE PATTERN *LICENSE* EXCLUDE PATTERN *-OFL.txt EXCLUDE
  PATTERN fonts EXCLUDE)
install(DIRECTORY assets/LICENSES/ DESTINATION ${TILEPAINT_DOC_INSTALL_DIR}/licenses)
# Debian's font packages hold every bundled font: a package build depends on them instead of
# copying their files (src/app/font_files.cpp reads theirs).
set(TILEPAINT_FONT_PACKAGES fonts-comfortaa fonts-dejavu-core fonts-material-design-icons-iconfont)
if(NOT TILEPAINT_PACKAGED_FONTS)
  install(DIRECTORY assets/fonts DESTINATION ${TILEPAINT_ASSETS_INSTALL_DIR}
    PATTERN *LICENSE* EXCLUDE PATTERN *-OFL.txt EXCLUDE)
  install(FILES assets/fonts/Comfortaa-OFL.txt assets/fonts/DejaVu-LICENSE.txt
                assets/fonts/MaterialIcons-LICENSE.txt
    DESTINATION ${TILEPAINT_DOC_INSTALL_DIR}/licenses)
endif()
install(FILES ${PACKAGING_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${TILEPAINT_DOC_INSTALL_DIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/tilepaint.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The desktop starts the program by its full path: systemd's default search path, which
# launchers may run with, lacks /usr/games.
set(TILEPAINT_PROGRAM ${CMAKE_INSTALL_PREFIX}/${TILEPAINT_PROGRAM_INSTALL_DIR}/tilepaint)
configure_file(${PACKAGING_DIR}/${TILEPAINT_DESKTOP_ID}.desktop.in
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/${TILEPAINT_DESKTOP_ID}.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${TILEPAINT_DESKTOP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo names its screenshots as TILEPAINT_WEB_URL/screenshots/NAME.png: whatever
# address a release sets here must serve the files of packaging/screenshots/ there, or software
# centres show none and appstreamcli validate (with the network) fails.
set(TILEPAINT_WEB_URL "https://tilepaint.example" CACHE STRING
  "Web address that serves packaging/screenshots/ as screenshots/")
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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the libraries' packages to the font packages named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TILEPAINT_PACKAGED_FONTS)
  string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${TILEPAINT_FONT_PACKAGES}")
endif()
# Opens store pages and shared pictures.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(TARGET tilepaint_tests)
  target_compile_definitions(tilepaint_tests PRIVATE
    TILEPAINT_INSTALLED_ASSETS="${TILEPAINT_INSTALLED_ASSETS}")
  target_sources(tilepaint_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/app/font_files.cpp)
endif()
