# The libraries of the browser build, under the names the desktop build gives them, built for
# WebAssembly from Debian's sources by scripts/web-deps. Dear ImGui, which has no build of its
# own, is compiled here from its source there.
set(TILEPAINT_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps/current CACHE PATH
    "The libraries scripts/web-deps built for the browser")
if(NOT EXISTS ${TILEPAINT_WEB_DEPS}/complete)
  message(FATAL_ERROR "No libraries for the browser in ${TILEPAINT_WEB_DEPS}: run scripts/web-deps")
endif()
# The game throws and catches C++ exceptions (JavaScript's way: Debian's Emscripten has no
# libraries for WebAssembly's own).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its C++ library has C++20's coroutines only as std::experimental, which web-include/coroutine
# names as the standard does; the compiler's warning that it finds them there says nothing new.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
# Clang 14 takes a routine that starts a fresh copy of itself (a coroutine, which returns at
# once) for endless recursion, as in the fuzz build. Both come after the project's warnings.
set(WEB_WARNING_OPTIONS -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)

set(web_lib ${TILEPAINT_WEB_DEPS}/lib)
set(web_include ${TILEPAINT_WEB_DEPS}/include)

function(web_library name include)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${include})
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

web_library(PkgConfig::SDL2 ${web_include}/SDL2 ${web_lib}/libSDL2.a)
web_library(PkgConfig::SDL2_TTF ${web_include}/SDL2 ${web_lib}/libSDL2_ttf.a
            ${web_lib}/libfreetype.a ${web_lib}/libz.a)
web_library(PkgConfig::FREETYPE ${web_include}/freetype2 ${web_lib}/libfreetype.a ${web_lib}/libz.a)
web_library(PkgConfig::SPNG ${web_include} ${web_lib}/libspng.a ${web_lib}/libz.a)
web_library(PkgConfig::GIF ${web_include} ${web_lib}/libgif.a)
web_library(PkgConfig::SDL2_IMAGE ${web_include}/SDL2 ${web_lib}/libSDL2_image.a)
web_library(nlohmann_json::nlohmann_json ${web_include})
web_library(utf8cpp ${web_include}/utf8cpp)

# stb_image_resize's code, which the desktop links from Debian's libstb, compiled from its header.
add_library(tilepaint_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web-stb/stb_image_resize.c)
target_include_directories(tilepaint_web_stb SYSTEM PUBLIC ${web_include}/stb)
target_compile_options(tilepaint_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS tilepaint_web_stb)

set(IMGUI_SOURCE ${TILEPAINT_WEB_DEPS}/imgui)
add_library(tilepaint_web_imgui STATIC ${IMGUI_SOURCE}/imgui.cpp ${IMGUI_SOURCE}/imgui_draw.cpp
            ${IMGUI_SOURCE}/imgui_tables.cpp ${IMGUI_SOURCE}/imgui_widgets.cpp)
target_include_directories(tilepaint_web_imgui SYSTEM PUBLIC ${IMGUI_SOURCE})
# Not our code to warn about.
target_compile_options(tilepaint_web_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS tilepaint_web_imgui)
set(IMGUI_BACKENDS ${IMGUI_SOURCE}/backends)
set(IMGUI_BACKEND_HEADERS ${IMGUI_BACKENDS})
