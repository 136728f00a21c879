// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vantel {

// One export of a window, from its first frame to its last. While it lives
// the wait cursor is shown, the window goes on painting (Poll) but ignores
// every key, click, drop, shortcut and menu; Esc asks the export to stop,
// and closing the window asks it to stop and closes the window once the
// session ends. OnStop runs once, when the stop is first asked for, so that
// the window can say so while the frames in flight are finished and the
// unfinished file is dropped. Windows opened during the export (an error
// box) work as usual. Creating a second session while one lives is a
// programming error.
class ExportSession : public QObject {
  Q_OBJECT

 public:
  explicit ExportSession(QWidget* window, std::function<void()> onStop = {});
  ~ExportSession() override;
  ExportSession(const ExportSession&) = delete;
  ExportSession& operator=(const ExportSession&) = delete;

  // Delivers what is pending (paints, the keys above); false once the user
  // asked to stop.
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
