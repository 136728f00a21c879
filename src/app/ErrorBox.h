// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <string>

#include "support/FileResult.h"

// The desktop's standard message box of the error kind: error icon, the
// title, the text and one OK button. Used where the program reports a
// failure without its own message dialog.
namespace vantel {

// "<file>: <cause>", the cause in the interface's language where the
// program has it translated (the design's fixed messages and the causes
// the core marks); the libraries' and the system's own causes as they come.
QString FailureText(const FileResult& failure);
// The cause alone, translated as in FailureText. A cause without a
// translation of its own, such as "cannot create the file: <system's
// reason>", is translated piece by piece between its ": ", and a piece
// that ends in a remark in brackets without it.
QString CauseText(const std::string& cause);

// Shows the box modally over the main window, or hands title and text to
// ErrorBoxHook instead when a test has filled it.
void ShowErrorBox(const QString& title, const QString& text);

// Empty in the program. Tests fill it to see the boxes without blocking.
extern std::function<void(const QString& title, const QString& text)> ErrorBoxHook;

// What the user answers to a numbered file that could not be written.
enum class FailedFileAnswer { GoOn, SkipMessages, Stop };

// The error box of a numbered file of a sequence that could not be written,
// with the buttons 继续 (go on with the next file; Enter), 全部跳过 (go on
// without showing the later failures) and 停止 (stop the export; Esc and the
// close box too). Always the real box: its answer steers the export.
FailedFileAnswer AskAboutFailedFile(const QString& title, const QString& text);

// The application's standard error report: the error box titled with the
// application's name.
void ReportError(const QString& text);

// Runs one delivery of an event and reports an exception that escapes it in
// the error box, titled with the application's name, instead of letting it
// end the program; the event then counts as not handled.
bool DeliverReportingErrors(const std::function<bool()>& deliver);

}  // namespace vantel
