// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <QPalette>

#include "ErrorBox.h"
#include "MyMenu.h"
#include "support/ProductVersion.h"

namespace vantel {

VantelApplication::VantelApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("vantel"));
  setApplicationVersion(QString::fromLatin1(kProductVersion));
  // Wayland finds the window's icon through the desktop entry of this name.
  setDesktopFileName(QString::fromLatin1(kApplicationId));
  // The owner-drawn menus keep the colours of start-up.
  InitMenuColors(palette());
}

bool VantelApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vantel
