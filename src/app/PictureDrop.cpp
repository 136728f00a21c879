// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureDrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "Main.h"

namespace vantel {

namespace {

class PictureDropFilter : public QObject {
 public:
  explicit PictureDropFilter(TFrmVantel& window) : QObject(&window), Window(window) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        Answer(*static_cast<QDropEvent*>(event));
        return true;
      case QEvent::Drop: {
        auto& drop = *static_cast<QDropEvent*>(event);
        const QString file = Answer(drop);
        // The file manager waits for the drop to finish; an error box opened
        // inside it would keep the drag hanging there.
        if (!file.isEmpty()) {
          QTimer::singleShot(0, &Window, [window = &Window, file] { window->OpenPicture(file.toStdString()); });
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // Accepts the drag as a copy or a link, never as the move a file manager
  // may propose: after a move it would delete the dropped file. Returns the
  // picture file, or empty when the drag was refused.
  static QString Answer(QDropEvent& event) {
    const QString file = event.mimeData() != nullptr ? DroppedPictureFile(*event.mimeData()) : QString();
    const Qt::DropActions possible = event.possibleActions();
    const Qt::DropAction action = (possible & Qt::CopyAction) != 0   ? Qt::CopyAction
                                  : (possible & Qt::LinkAction) != 0 ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (file.isEmpty() || action == Qt::IgnoreAction) {
      event.ignore();
      return {};
    }
    event.setDropAction(action);
    event.accept();
    return file;
  }

  TFrmVantel& Window;
};

}  // namespace

QString DroppedPictureFile(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo file(url.toLocalFile());
    if (file.exists() && !file.isDir()) return file.absoluteFilePath();
  }
  return {};
}

void AcceptPictureDrops(TFrmVantel& window) {
  window.setAcceptDrops(true);
  window.installEventFilter(new PictureDropFilter(window));
}

}  // namespace vantel
