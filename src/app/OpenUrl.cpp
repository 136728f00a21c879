// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenUrl.h"

#include <QDesktopServices>

namespace vantel {

// Forwards a URL to QDesktopServices through a global callable that can be reassigned.
std::function<void(const QUrl& url)> OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

}  // namespace vantel
