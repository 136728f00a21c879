#include "Application.h"

#include "ErrorBox.h"
#include "support/ProductVersion.h"

namespace vantel {

VantelApplication::VantelApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("vantel"));
  setApplicationVersion(QString::fromLatin1(kProductVersion));
  // Wayland finds the window's icon through the desktop entry of this name.
  setDesktopFileName(QString::fromLatin1(kApplicationId));
}

bool VantelApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vantel
