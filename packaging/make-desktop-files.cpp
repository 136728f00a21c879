// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: writes the program's icon files and the list of picture types
// that its desktop entry declares.
//   make-desktop-files icons <icon theme folder> <icon name> <pixel size>...
//   make-desktop-files mime-types <output file>
#include <QFile>
#include <QStringList>
#include <QString>

#include <cstdio>
#include <vector>

#include "DesktopFiles.h"
#include "imagefiles/BmpConvert.h"

namespace {

int Fail(const QString& reason) {
  std::fprintf(stderr, "make-desktop-files: %s\n", reason.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (arguments.size() >= 5 && arguments[1] == QStringLiteral("icons")) {
    std::vector<int> sizes;
    for (qsizetype i = 4; i < arguments.size(); ++i) {
      bool isNumber = false;
      const int size = arguments[i].toInt(&isNumber);
      if (!isNumber || size < 1 || size > 1024) return Fail(arguments[i] + QStringLiteral(": not an icon size"));
      sizes.push_back(size);
    }
    QString reason;
    return vantel::WriteIcons(arguments[2], arguments[3], sizes, reason) ? 0 : Fail(reason);
  }
  if (arguments.size() == 3 && arguments[1] == QStringLiteral("mime-types")) {
    vantel::RegisterImageFormats();
    QFile file(arguments[2]);
    const QByteArray line = vantel::RegistryMimeTypes().join(u';').toUtf8() + ';';
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(line) != line.size() || !file.flush()) {
      return Fail(arguments[2] + QStringLiteral(": ") + file.errorString());
    }
    return 0;
  }
  return Fail(QStringLiteral("usage: make-desktop-files icons <folder> <name> <size>... | mime-types <file>"));
}
