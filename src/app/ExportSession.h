// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QWidget;

namespace vantel {

// One export of a window, from its first frame to its last. While it lives
// the wait cursor is shown and the window goes on painting but ignores every
// key, click, drop, shortcut and menu; Esc asks the export to stop, and
// closing the window asks it to stop and closes the window once the session
// ends. OnStop runs once, when the stop is first asked for. Windows opened
// during the export (an error box, a question) work as usual. Creating a
// second session while one lives is a programming error.
class ExportSession : public QObject {
  Q_OBJECT

 public:
  explicit ExportSession(QWidget* window, std::function<void()> onStop = {});
  ~ExportSession() override;
  ExportSession(const ExportSession&) = delete;
  ExportSession& operator=(const ExportSession&) = delete;

  // What a stop asked for by the user does; may be set once the session
  // lives.
  void SetOnStop(std::function<void()> onStop) { OnStop_ = std::move(onStop); }
  // For work that runs on the window's own thread (the read of a picture;
  // an export runs on a thread of its own): delivers what is pending
  // (paints, the keys above); false once the user asked to stop.
  bool Poll();
  bool StopRequested() const { return StopRequested_; }

  // Whether an export of some window is running now.
  static bool Running();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool BelongsToWindow(QObject* object) const;
  void RequestStop();

  QPointer<QWidget> Window_;
  std::function<void()> OnStop_;
  bool StopRequested_ = false;
  bool CloseRequested_ = false;
};

}  // namespace vantel
