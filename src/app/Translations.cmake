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
# The tests check them.
set(VANTEL_TS_FILES ${VANTEL_TS_FILES} PARENT_SCOPE)
# No source lines in the .ts files: they would change with every edit of the
# code around a text.
set(VANTEL_LUPDATE_OPTIONS -locations none -no-obsolete)
qt_add_translations(vantel_widgets
  TS_FILES ${VANTEL_TS_FILES}
  LUPDATE_OPTIONS ${VANTEL_LUPDATE_OPTIONS}
  QM_FILES_OUTPUT_VARIABLE VANTEL_QM_FILES)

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
