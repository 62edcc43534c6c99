# The translations are whole and current: po/tilepaint.pot is what the sources make now, and
# every language in po/LINGUAS passes msgfmt --check with every message of the template
# translated, none fuzzy and none missing; the desktop entry and the metainfo (DESKTOP, METAINFO)
# carry each language's name and summary.
# cmake -DPO_DIR=<po> -DSOURCE_DIR=<project> -DWORK_DIR=<dir> -DXGETTEXT=.. -DMSGFMT=.. -DMSGCMP=..
#       -DDESKTOP=<file> -DMETAINFO=<file> -P translations_test.cmake
cmake_minimum_required(VERSION 3.25)
set(fresh ${WORK_DIR}/tilepaint-fresh.pot)
execute_process(COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${XGETTEXT} -DSOURCE_DIR=${SOURCE_DIR}
                        -DOUTPUT=${fresh} -P ${PO_DIR}/make-pot.cmake COMMAND_ERROR_IS_FATAL ANY)
file(READ ${fresh} made)
file(READ ${PO_DIR}/tilepaint.pot kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "po/tilepaint.pot is out of date with the sources: "
                      "cmake --build --preset ci --target tilepaint_pot, then update the .po files")
endif()
string(REGEX MATCHALL "\nmsgid \"[^\n]+\"" messages "${kept}")
list(LENGTH messages count)

file(STRINGS ${PO_DIR}/LINGUAS languages)
file(READ ${DESKTOP} desktop)
file(READ ${METAINFO} metainfo)
foreach(language IN LISTS languages)
  foreach(key Name GenericName Comment Keywords)
    if(NOT desktop MATCHES "\n${key}\\[${language}\\]=[^\n]+")
      message(FATAL_ERROR "the desktop entry has no ${key}[${language}]")
    endif()
  endforeach()
  foreach(element name summary)
    if(NOT metainfo MATCHES "<${element} xml:lang=\"${language}\">[^<]+</${element}>")
      message(FATAL_ERROR "the metainfo has no <${element} xml:lang=\"${language}\">")
    endif()
  endforeach()
  set(po ${PO_DIR}/${language}.po)
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${po}
                  RESULT_VARIABLE failed ERROR_VARIABLE statistics)
  if(failed)
    message(FATAL_ERROR "${language}.po fails msgfmt --check:\n${statistics}")
  endif()
  if(NOT statistics STREQUAL "${count} translated messages.\n")
    message(FATAL_ERROR "${language}.po: want all ${count} messages translated, "
                        "none fuzzy or untranslated; msgfmt says: ${statistics}")
  endif()
  execute_process(COMMAND ${MSGCMP} ${po} ${PO_DIR}/tilepaint.pot
                  RESULT_VARIABLE differs ERROR_VARIABLE missing)
  if(differs)
    message(FATAL_ERROR "${language}.po lacks messages of the template:\n${missing}")
  endif()
endforeach()
