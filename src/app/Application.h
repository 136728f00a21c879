// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace vantel {

// The program's application object: an exception that escapes an event
// handler is shown in the standard error box and the program goes on.
class VantelApplication : public QApplication {
  Q_OBJECT

 public:
  VantelApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vantel
