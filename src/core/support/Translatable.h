// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks a text of the core that the program shows in the interface's
// language: the program looks it up under the context in its translations
// (QCoreApplication::translate), and lupdate, told that this macro is
// QT_TRANSLATE_NOOP, gathers it into the translation files. The text itself
// stays as it is here, for the tool and for the designed texts.
#define VANTEL_TRANSLATABLE(context, text) text
