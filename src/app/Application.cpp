#include "Application.h"

#include "ErrorBox.h"

namespace vantel {

VantelApplication::VantelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VantelApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vantel
