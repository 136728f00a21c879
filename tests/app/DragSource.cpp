// SPDX-License-Identifier: GPL-3.0-or-later
// An X client of its own for the drop test: a window that, when pressed,
// drags the file named on its command line as a file manager does (copy or
// move) and prints what the drop came to ("copy", "move", "link" or
// "ignore"). It goes on running, as a file manager does: the target asks
// for the dragged names only once the drop is done.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QString file) : File(std::move(file)) {}

 protected:
  void mousePressEvent(QMouseEvent* /*event*/) override {
    auto* drag = new QDrag(this);
    auto* urls = new QMimeData;
    urls->setUrls({QUrl::fromLocalFile(File)});
    drag->setMimeData(urls);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    const char* word = action == Qt::CopyAction ? "copy"
                       : action == Qt::MoveAction ? "move"
                       : action == Qt::LinkAction ? "link"
                                                  : "ignore";
    std::printf("%s\n", word);
    std::fflush(stdout);
  }

 private:
  QString File;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) return 2;
  DragSource window(QString::fromLocal8Bit(argv[1]));
  window.setWindowTitle(QStringLiteral("vantel drag source"));
  window.setGeometry(700, 100, 200, 150);
  window.show();
  return QApplication::exec();
}
