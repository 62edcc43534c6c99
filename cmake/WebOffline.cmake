# The browser page's offline side: the manifest and its icons, and the service worker that keeps
# the game's files. Included by the web build; in script mode (-P) it writes the worker, whose
# cache is named after the SHA-256 of every file it keeps, once the game is linked.
#   cmake -DWEB_DIR=<page folder> -DTEMPLATE=<service-worker.js.in> -DFILES=<a;b> -P WebOffline.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  set(entries)
  set(all)
  foreach(name IN LISTS FILES)
    if(NOT EXISTS ${WEB_DIR}/${name})
      message(FATAL_ERROR "the page's ${name} is missing from ${WEB_DIR}")
    endif()
    file(SHA256 ${WEB_DIR}/${name} sha256)
    list(APPEND entries "\"${name}\": \"${sha256}\"")
    string(APPEND all "${name}=${sha256}\n")
  endforeach()
  # One line of JSON, which the worker's template quotes.
  list(JOIN entries ", " joined)
  set(WEB_CACHE_FILES "{${joined}}")
  string(SHA256 version "${all}")
  string(SUBSTRING ${version} 0 16 WEB_CACHE_VERSION)
  configure_file(${TEMPLATE} ${WEB_DIR}/service-worker.js @ONLY)
  return()
endif()

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(WEB_ICON_SOURCE ${CMAKE_SOURCE_DIR}/packaging/icons/com.tilepaint.game.svg)
set(web_icons)
foreach(size 192 512)
  set(icon ${PROJECT_BINARY_DIR}/icons/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${icon} ${WEB_ICON_SOURCE}
    DEPENDS ${WEB_ICON_SOURCE}
    COMMENT "Drawing the page's ${size} px icon")
  list(APPEND web_icons ${icon})
endforeach()
add_custom_target(tilepaint_web_icons DEPENDS ${web_icons})
add_dependencies(tilepaint tilepaint_web_icons)

foreach(file manifest.webmanifest offline.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${PROJECT_BINARY_DIR}/${file} COPYONLY)
endforeach()
set(WEB_CACHED_FILES index.html tilepaint.js tilepaint.wasm tilepaint.data offline.js
    manifest.webmanifest icons/icon-192.png icons/icon-512.png)
# Written again whenever the game (its link writes the .js, .wasm and .data), the page or the
# worker's template changes.
set(web_page_paths)
foreach(name index.html offline.js manifest.webmanifest)
  list(APPEND web_page_paths ${PROJECT_BINARY_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${PROJECT_BINARY_DIR}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
          "-DFILES=${WEB_CACHED_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/WebOffline.cmake
  DEPENDS tilepaint ${web_page_paths} ${web_icons} ${CMAKE_SOURCE_DIR}/web/service-worker.js.in
          ${CMAKE_SOURCE_DIR}/cmake/WebOffline.cmake
  COMMENT "Writing the service worker for this build's files"
  VERBATIM)
add_custom_target(tilepaint_service_worker ALL DEPENDS ${PROJECT_BINARY_DIR}/service-worker.js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/offline.js)
