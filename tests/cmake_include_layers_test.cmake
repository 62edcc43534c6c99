# Runs cmake/CheckIncludeLayers.cmake on small trees of its own: a correct tree passes, and the
# same tree with one wrong include added fails, naming the file, for every spelling of a wrong
# include. cmake -DCHECK=<CheckIncludeLayers.cmake> -DWORK_DIR=<folder> -P <this file>
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND mktemp -d ${WORK_DIR}/include-layers.XXXXXX
                OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(failures "")

# A tree whose every include is allowed, in every spelling the check must follow.
function(write_correct_tree dir)
  file(WRITE ${dir}/platform/services/log.hpp "#include <string>\n")
  file(WRITE ${dir}/platform/core/handle.hpp "#pragma once\n")
  file(WRITE ${dir}/platform/core/scene.hpp
       "#include \"handle.hpp\"\n# include \"platform/services/log.hpp\"\n#include <vector>\n")
  file(WRITE ${dir}/platform/render/internal/list.hpp "#include <vector>\n")
  file(WRITE ${dir}/platform/render/frame.hpp
       "  #  include <platform/core/scene.hpp>\n#include \"internal/list.hpp\"\n")
  file(WRITE ${dir}/platform/backend/sdl/window.hpp "#include <SDL.h>\n")
  file(WRITE ${dir}/platform/backend/loop.cpp
       "#include \"sdl/window.hpp\"\n#include\"platform/render/frame.hpp\"\n")
  file(WRITE ${dir}/store/category.hpp "#include \"platform/services/log.hpp\"\n")
  file(WRITE ${dir}/catalogue/create_ui.hpp "#include \"store/category.hpp\"\n")
  file(WRITE ${dir}/colouring/game_ui.cpp
       "#include \"catalogue/create_ui.hpp\"\n#include <nlohmann/json.hpp>\n")
  file(WRITE ${dir}/app/main.cpp
       "#include \"colouring/game_ui.cpp\"\n#include <platform/backend/sdl/window.hpp>\n")
endfunction()

function(run_check dir result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${dir} -DSTAMP=${dir}.stamp -P ${CHECK}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(case 0)
# Adds `file` with `text` to a correct tree and expects the check to fail naming the file and
# saying `why`.
function(expect_refused file text why)
  math(EXPR number "${case} + 1")
  set(case ${number} PARENT_SCOPE)
  set(dir ${root}/case-${number})
  write_correct_tree(${dir})
  file(WRITE ${dir}/${file} "${text}\n")
  run_check(${dir} rc output)
  string(FIND "${output}" " ${file}: " named)
  string(FIND "${output}" "${why}" said)
  if(rc EQUAL 0 OR named EQUAL -1 OR said EQUAL -1 OR EXISTS ${dir}.stamp)
    set(failures "${failures}\n${file} with '${text}' was not refused for '${why}':\n${output}"
        PARENT_SCOPE)
  endif()
endfunction()

write_correct_tree(${root}/correct)
run_check(${root}/correct rc output)
if(NOT rc EQUAL 0 OR NOT EXISTS ${root}/correct.stamp)
  string(APPEND failures "\nthe correct tree was refused:\n${output}")
endif()

expect_refused(platform/core/a.cpp "#include <platform/render/frame.hpp>" "above it")
expect_refused(platform/core/b.cpp "# include \"platform/render/frame.hpp\"" "above it")
expect_refused(platform/core/c.cpp "  #include\"platform/backend/loop.hpp\"" "above it")
expect_refused(platform/ui/d.cpp "#include \"../render/frame.hpp\"" "\"..\" in an include")
expect_refused(platform/ui/e.cpp "#include \"../../store/category.hpp\"" "\"..\" in an include")
expect_refused(store/f.cpp "#include <platform/core/../../app/main.hpp>" "\"..\" in an include")
expect_refused(platform/gui/g.cpp "#include <store/category.hpp>" "a game folder")
expect_refused(platform/gui/h.cpp "#include \"store/category.hpp\"" "a game folder")
expect_refused(store/i.cpp "#include \"catalogue/create_ui.hpp\"" "above it")
expect_refused(catalogue/j.cpp "#include <colouring/game_ui.hpp>" "above it")
expect_refused(scenes/k.hpp "#  include \"app/options.hpp\"" "above it")
expect_refused(platform/core/l.cpp "#include PICKED_HEADER" "cannot follow")
expect_refused(platform/sound/m.cpp "#include <vector>" "not in a known folder")
expect_refused(tools/n.cpp "#include <vector>" "not in a known folder")
expect_refused(platform/backend/p.cpp "#include \"platform/render/internal/list.hpp\""
               "internal to platform/render")
expect_refused(platform/core/o.cpp "#include \"platform/sound/mixer.hpp\"" "not a known platform")

file(REMOVE_RECURSE ${root})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
