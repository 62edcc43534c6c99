# Writes the translation template OUTPUT from every tr("...") and trLater("...") under
# SOURCE_DIR/src. The messages are sorted and carry no line numbers, so the template changes
# only when a text does, and it carries no date, so a template made again from the same
# sources is the same file.
# cmake -DXGETTEXT=<xgettext> -DSOURCE_DIR=<project> -DOUTPUT=<file> -P make-pot.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.hpp)
list(SORT sources)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=tr --keyword=trLater
          --sort-output --no-location --no-wrap --package-name=tilepaint
          --msgid-bugs-address=developers@tilepaint.example -o ${OUTPUT}.new ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
file(READ ${OUTPUT}.new text)
string(REGEX REPLACE "\"POT-Creation-Date: [^\n]*\n" "" text "${text}")
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
