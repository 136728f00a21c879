// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"

#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QScrollBar>
#include <QMainWindow>

namespace vantel {

bool XPThemed = false;

namespace {
std::uint64_t beepCount = 0;
bool themedLookRequested = false;
}  // namespace

bool IsWindowsXP() { return false; }

void RequestThemedLook(bool themed) { themedLookRequested = themed; }

bool ThemedLookRequested() { return themedLookRequested; }

void MessageBeep() {
  ++beepCount;
  QApplication::beep();
}

std::uint64_t MessageBeepCount() { return beepCount; }

void SetUpDialogLook(QFileDialog& dialog) {
  if (XPThemed) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(true);
    dialog.setMinimumSize(0, 0);
    dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    dialog.setSizeGripEnabled(false);
    dialog.setFixedSize(dialog.sizeHint());
  }
  // Qt's own dialog names its places list "sidebar".
  auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (places == nullptr) return;
  places->setVisible(XPThemed);
  // Qt gives the list a fixed share of the dialog, and a state it saved may
  // make it narrower still: it gets room for its widest name and a scroll bar.
  if (XPThemed) {
    places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                            places->verticalScrollBar()->sizeHint().width());
  }
}

QWidget* FindMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) return widget;
  }
  return nullptr;
}

}  // namespace vantel
