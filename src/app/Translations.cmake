# SPDX-License-Identifier: GPL-3.0-or-later
# The windows' texts in Chinese, English and French: lupdate gathers every
# tr() of the program's sources into translations/vantel_<language>.ts,
# lrelease makes them into .qm files, and those are compiled into the
# widgets' library as the resources :/i18n/vantel_<language>.qm, so that
# the program and the window tests find them wherever they run from.
# `cmake --build build --target update_translations` brings the .ts files up
# to date with the sources; a new text then waits there, unfinished, for its
# translation.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(VANTEL_TS_FILES
  ${PROJECT_SOURCE_DIR}/translations/vantel_zh.ts
  ${PROJECT_SOURCE_DIR}/translations/vantel_en.ts
  ${PROJECT_SOURCE_DIR}/translations/vantel_fr.ts)
# The tests check them, with the same options.
set(VANTEL_TS_FILES ${VANTEL_TS_FILES} PARENT_SCOPE)
# lupdate reads all of src/: the program's tr() and the core's texts marked
# VANTEL_TRANSLATABLE (support/Translatable.h). No source lines in the .ts
# files: they would change with every edit of the code around a text.
set(VANTEL_LUPDATE_OPTIONS -locations none -no-obsolete -tr-function-alias QT_TRANSLATE_NOOP+=VANTEL_TRANSLATABLE)
file(GLOB_RECURSE VANTEL_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
qt_add_translations(vantel_widgets
  TS_FILES ${VANTEL_TS_FILES}
  SOURCES ${VANTEL_TRANSLATED_SOURCES}
  LUPDATE_OPTIONS ${VANTEL_LUPDATE_OPTIONS}
  QM_FILES_OUTPUT_VARIABLE VANTEL_QM_FILES)
set(VANTEL_LUPDATE_OPTIONS ${VANTEL_LUPDATE_OPTIONS} PARENT_SCOPE)

# A resource file of our own rather than qt_add_translations' resources:
# those reach the targets linking a static library through a link-order
# property that only directories which found Qt themselves can read.
set(qrc_entries "")
foreach(qm IN LISTS VANTEL_QM_FILES)
  get_filename_component(qm_name ${qm} NAME)
  string(APPEND qrc_entries "    <file alias=\"${qm_name}\">${qm}</file>\n")
endforeach()
set(VANTEL_TRANSLATIONS_QRC ${CMAKE_CURRENT_BINARY_DIR}/vantel_translations.qrc)
file(CONFIGURE OUTPUT ${VANTEL_TRANSLATIONS_QRC}
  CONTENT "<RCC>\n  <qresource prefix=\"/i18n\">\n${qrc_entries}  </qresource>\n</RCC>\n")
qt_add_resources(VANTEL_TRANSLATION_SOURCES ${VANTEL_TRANSLATIONS_QRC})
target_sources(vantel_widgets PRIVATE ${VANTEL_TRANSLATION_SOURCES})
