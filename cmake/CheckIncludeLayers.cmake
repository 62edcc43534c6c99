# Fails when a file under src/ includes a folder it must not: the game's folders form a line,
# top down, and each includes only itself, the folders after it and platform/; platform/
# includes no game folder, and inside it each folder includes only itself and those below it.
# Every spelling counts ("...", <...>, spaces around the #), an include through a macro cannot
# be followed and is refused, and so is ".." anywhere in an include. What lies in
# platform/render/internal/ is included only from platform/render/ (and the render tests). Run as a build step:
# cmake -DSOURCE_DIR=<src> -DSTAMP=<file> -P CheckIncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(GAME_LINE app scenes share view conversion colouring catalogue widgets preferences store)  # top down
set(PLATFORM_LAYERS services core image ui gui render backend)  # bottom up

# The layer a path under src/ belongs to: a game folder, "platform/<layer>", or "" when the
# path names neither (a system or library header).
function(layer_of path out)
  set(layer "")
  if(path MATCHES "^platform/([^/]+)/")
    set(layer "platform/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([^/]+)/")
    if(CMAKE_MATCH_1 IN_LIST GAME_LINE)
      set(layer "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Why `file` (in layer `from`) may not include `to`, the include's layer, naming `path` ("" when
# it may).
function(refusal file from to path out)
  set(why "")
  if(path MATCHES "^platform/render/internal/" AND NOT file MATCHES "^platform/render/")
    set(why "internal to platform/render")
  elseif(to MATCHES "^platform/(.*)" AND NOT CMAKE_MATCH_1 IN_LIST PLATFORM_LAYERS)
    set(why "not a known platform folder")
  elseif(from MATCHES "^platform/(.*)")
    list(FIND PLATFORM_LAYERS "${CMAKE_MATCH_1}" own)
    if(to MATCHES "^platform/(.*)")
      list(FIND PLATFORM_LAYERS "${CMAKE_MATCH_1}" rank)
      if(rank GREATER own)
        set(why "above it")
      endif()
    else()
      set(why "a game folder")
    endif()
  elseif(NOT to MATCHES "^platform/")
    list(FIND GAME_LINE "${from}" own)
    list(FIND GAME_LINE "${to}" rank)
    if(rank LESS own)
      set(why "above it")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.cpp
     ${SOURCE_DIR}/*.h)
list(SORT files)
set(violations "")
foreach(file IN LISTS files)
  layer_of("${file}" own)
  if(own STREQUAL "" OR (own MATCHES "^platform/(.*)" AND NOT CMAKE_MATCH_1 IN_LIST PLATFORM_LAYERS))
    string(APPEND violations "\n  ${file}: not in a known folder")
    continue()
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "^#[ \t]*include(_next)?[ \t]*([<\"])([^>\"]*)[>\"]")
      string(APPEND violations "\n  ${file}: ${line}: an include the check cannot follow")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_2}")
    set(path "${CMAKE_MATCH_3}")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      string(APPEND violations "\n  ${file}: ${line}: \"..\" in an include")
      continue()
    endif()
    # A quoted include is looked for beside the file first, as the compiler does.
    if(quoted STREQUAL "\"" AND EXISTS ${SOURCE_DIR}/${dir}/${path})
      set(path "${dir}/${path}")
    endif()
    layer_of("${path}" target)
    if(target STREQUAL "" AND path MATCHES "^platform/")
      set(target "${path}")  # platform/ with no known folder inside it
    endif()
    if(target STREQUAL "")
      continue()
    endif()
    refusal("${file}" "${own}" "${target}" "${path}" why)
    if(why)
      string(APPEND violations "\n  ${file}: ${line}: ${target}/ is ${why}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN GAME_LINE ", " game_line)
  list(JOIN PLATFORM_LAYERS ", " platform_layers)
  message(FATAL_ERROR "each game folder includes only itself, those after it (${game_line}) "
                      "and platform/; platform/ includes no game folder, and inside it each "
                      "folder only itself and those below it (${platform_layers}):${violations}")
endif()
file(TOUCH ${STAMP})
