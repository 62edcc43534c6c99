# Fails when a file under platform/ includes a platform folder above its own. Run as a build
# step: cmake -DPLATFORM_DIR=<src/platform> -DSTAMP=<file> -P CheckPlatformLayers.cmake
set(LAYERS services core image ui gui render backend)  # bottom up

file(GLOB_RECURSE files RELATIVE ${PLATFORM_DIR} ${PLATFORM_DIR}/*.hpp ${PLATFORM_DIR}/*.cpp)
set(violations "")
foreach(file IN LISTS files)
  string(REGEX REPLACE "/.*" "" folder "${file}")
  list(FIND LAYERS "${folder}" own)
  if(own EQUAL -1)
    string(APPEND violations "\n  ${file}: platform/${folder} is not a known layer")
    continue()
  endif()
  file(STRINGS ${PLATFORM_DIR}/${file} includes REGEX "^#include \"platform/[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"platform/([a-z_]+)/.*" "\\1" target "${line}")
    list(FIND LAYERS "${target}" rank)
    if(rank GREATER own OR rank EQUAL -1)
      string(APPEND violations "\n  platform/${file} includes platform/${target}/, above it")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "platform folders include only those below them (${LAYERS}):"
                      "${violations}")
endif()
file(TOUCH ${STAMP})
