# The browser's page, in the build folder: index.html, the game as tilepaint.js and
# tilepaint.wasm, and tilepaint.data, the one bundle of the assets and translations that the
# page loads into its file system (/assets, /locale) before the game starts. Any static file
# server serves the folder as it is.
set_target_properties(tilepaint PROPERTIES SUFFIX ".js")
set(WEB_BUNDLE_FOLDERS assets/Resources assets/fonts assets/ui)
set(web_bundle)
foreach(folder IN LISTS WEB_BUNDLE_FOLDERS)
  list(APPEND web_bundle "--preload-file=${CMAKE_SOURCE_DIR}/${folder}@/${folder}")
endforeach()
list(APPEND web_bundle "--preload-file=${PROJECT_BINARY_DIR}/locale@/locale")
target_link_options(tilepaint PRIVATE
  # Memory grows with the pictures.
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -lGL
  ${web_bundle})
file(GLOB_RECURSE web_bundle_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Resources/*
     ${CMAKE_SOURCE_DIR}/assets/fonts/* ${CMAKE_SOURCE_DIR}/assets/ui/*)
set_property(TARGET tilepaint APPEND PROPERTY LINK_DEPENDS ${web_bundle_files})

set(WEB_PAGE_FILES index.html)
foreach(file IN LISTS WEB_PAGE_FILES)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${PROJECT_BINARY_DIR}/${file} COPYONLY)
endforeach()

# The page turns each frame's pixels into the canvas's byte order with WebAssembly's SIMD, which
# every browser has had since 2023 (Safari 16.4).
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/backend/web/web_page.cpp
                            PROPERTIES COMPILE_OPTIONS -msimd128)
# The frame's fills and blends take their SSE2 code, which the compiler turns into the same
# operations in WebAssembly's SIMD, pixel for pixel what the desktop draws. Only there: the
# stretch of a picture follows SDL's arithmetic, and the browser's SDL has no SSE2.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/render/internal/surface_fill.cpp
                            PROPERTIES COMPILE_OPTIONS "-msimd128;-msse2")
