// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

#include <functional>

namespace vantel {

// Hands the address to the desktop, which opens it in the program it
// associates with it (a page in the user's browser). The result is not
// examined: where nothing is associated, nothing opens. Tests replace it to
// see the address instead of starting a browser.
extern std::function<void(const QUrl& url)> OpenUrl;

}  // namespace vantel
