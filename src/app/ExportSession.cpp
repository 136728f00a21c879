// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace vantel {

namespace {

ExportSession* Current = nullptr;

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

}  // namespace

ExportSession::ExportSession(QWidget* window, std::function<void()> onStop)
    : Window_(window), OnStop_(std::move(onStop)) {
  Q_ASSERT(Current == nullptr);
  Current = this;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  qApp->installEventFilter(this);
}

ExportSession::~ExportSession() {
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  Current = nullptr;
  // Closed only now, from the event loop, so that the export has let go of
  // everything the window owns.
  if (CloseRequested_ && Window_) QMetaObject::invokeMethod(Window_.data(), &QWidget::close, Qt::QueuedConnection);
}

bool ExportSession::Running() { return Current != nullptr; }

void ExportSession::RequestStop() {
  if (StopRequested_) return;
  StopRequested_ = true;
  if (OnStop_) OnStop_();
}

bool ExportSession::BelongsToWindow(QObject* object) const {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget != nullptr && Window_ && widget->window() == Window_.data();
}

bool ExportSession::eventFilter(QObject* watched, QEvent* event) {
  // A shortcut reaches its action, which is no widget. While a box of the
  // export's own is open, the window's shortcuts are inactive anyway and the
  // box's own ones must work.
  if (event->type() == QEvent::Shortcut) return QApplication::activeModalWidget() == nullptr;
  if (!BelongsToWindow(watched)) return false;
  if (event->type() == QEvent::Close && watched == Window_.data()) {
    RequestStop();
    CloseRequested_ = true;
    event->ignore();
    return true;
  }
  if (!IsUserInput(event->type())) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    RequestStop();
  }
  event->ignore();
  return true;
}

}  // namespace vantel
