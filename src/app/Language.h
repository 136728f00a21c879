// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "support/LibLang.h"


// The language of the interface, chosen once at start-up, before the first
// window is made: every window reads its texts when it is created.
namespace vantel {

// The language a locale asks for. messagesLocale is the locale of messages
// as the C library reads it (LC_ALL, else LC_MESSAGES, else LANG): the C
// and POSIX locales (C.UTF-8 too, and none at all) ask for no language,
// whatever LANGUAGE says, as gettext reads them: Design. Otherwise the first
// of the interface languages (the system locale's uiLanguages: LANGUAGE's
// list, else the messages locale) that is Chinese, French or English, and
// English when none of them is.
TextLanguage LanguageOfLocale(const QStringList& uiLanguages, const QString& messagesLocale);

// The language of the run: the one named on the command line, else the
// system locale's.
TextLanguage ChosenLanguage(const std::optional<TextLanguage>& named);

// Puts the language in place for the windows made afterwards: the
// program's translations and Qt's own (its dialogs and standard buttons,
// from Qt's translations folder), the text table (SetLanguageTexts) and the
// number format of the sizes on the test page. Design takes the
// translations away and puts the table's defaults back, so the windows show
// their designed texts. Needs the application object.
void UseLanguage(TextLanguage language);

// The language UseLanguage put in place last; Design before the first call.
TextLanguage CurrentLanguage();

}  // namespace vantel
