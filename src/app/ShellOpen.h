#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opening a web address or a document in the program the desktop has for it
// (the browser for a web address).
namespace vantel {

// Hands the target, a web address or a file path, to the desktop. Nothing is
// reported when the desktop cannot open it.
void ShellOpen(const QString& target);

// When set, receives what ShellOpen would hand to the desktop instead
// (tests set it).
extern std::function<void(const QUrl& url)> ShellOpenHook;

}  // namespace vantel
