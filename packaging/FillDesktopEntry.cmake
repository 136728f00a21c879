# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DTEMPLATE=… -DOUTPUT=… -DMIME_FILE=… -DVANTEL_APP_ID=… -P FillDesktopEntry.cmake
# Fills the desktop entry's template once the picture types are known.
file(READ "${MIME_FILE}" VANTEL_MIME_TYPES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
