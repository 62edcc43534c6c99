# What the tests, the fuzz targets and the benchmarks share and the program leaves out: the
# services they run on with their recording doubles, temporary folders of their own, and the
# image files the import is tried on (made with SDL2_image, libjpeg for a CMYK JPEG, libspng,
# giflib, libwebp and libtiff). Included by each of them; made once.
if(NOT TARGET tilepaint_test_support)
  pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
  pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
  pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
  add_library(tilepaint_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/photo_fixtures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_android_bridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_services.cpp)
  target_include_directories(tilepaint_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(tilepaint_test_support PUBLIC tilepaint_platform PkgConfig::SDL2_IMAGE
                        PkgConfig::JPEG PkgConfig::GIF PkgConfig::WEBP PkgConfig::TIFF)
endif()
