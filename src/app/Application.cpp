#include "Application.h"

#include <QPalette>

#include "ErrorBox.h"
#include "MyMenu.h"

namespace vantel {

VantelApplication::VantelApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The owner-drawn menus keep the colours of start-up.
  InitMenuColors(palette());
}

bool VantelApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vantel
