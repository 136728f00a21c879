#include "Platform.h"

#include <QApplication>
#include <QMainWindow>

namespace vantel {

bool XPThemed = false;

namespace {
std::uint64_t beepCount = 0;
}

bool IsWindowsXP() { return false; }

void MessageBeep() {
  ++beepCount;
  QApplication::beep();
}

std::uint64_t MessageBeepCount() { return beepCount; }

QWidget* FindMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) return widget;
  }
  return nullptr;
}

}  // namespace vantel
