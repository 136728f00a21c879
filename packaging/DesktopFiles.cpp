// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFiles.h"

#include <QDir>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

#include "Artwork.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {

namespace {

// The size the scalable icon is drawn at: its outlines keep the weight they
// have in the middle of the PNG sizes.
constexpr int kScalableSize = 64;

bool MakeFolder(const QString& folder, QString& reason) {
  if (QDir().mkpath(folder)) return true;
  reason = folder + QStringLiteral(": cannot create the folder");
  return false;
}

bool WritePng(const QString& folder, const QString& name, int size, QString& reason) {
  if (!MakeFolder(folder, reason)) return false;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    PaintProgramIcon(painter, size);
  }
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  if (image.save(path, "PNG")) return true;
  reason = path + QStringLiteral(": cannot write the PNG file");
  return false;
}

bool WriteSvg(const QString& folder, const QString& name, QString& reason) {
  if (!MakeFolder(folder, reason)) return false;
  const QString path = QDir(folder).filePath(name + QStringLiteral(".svg"));
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(QSize(kScalableSize, kScalableSize));
  generator.setViewBox(QRect(0, 0, kScalableSize, kScalableSize));
  generator.setTitle(name);
  QPainter painter;
  if (!painter.begin(&generator)) {
    reason = path + QStringLiteral(": cannot write the SVG file");
    return false;
  }
  PaintProgramIcon(painter, kScalableSize);
  painter.end();
  // The generator does not report write errors; an empty file shows one.
  if (QFileInfo(path).size() > 0) return true;
  reason = path + QStringLiteral(": cannot write the SVG file");
  return false;
}

}  // namespace

bool WriteIcons(const QString& iconRoot, const QString& name, const std::vector<int>& sizes, QString& reason) {
  const QDir root(iconRoot);
  for (int size : sizes) {
    const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
    if (!WritePng(folder, name, size, reason)) return false;
  }
  return WriteSvg(root.filePath(QStringLiteral("scalable/apps")), name, reason);
}

QStringList RegistryMimeTypes() {
  const QMimeDatabase database;
  QStringList types;
  for (const auto& [display, patterns] : ImageFormats().FilterPairs()) {
    for (const QString& pattern : QString::fromStdString(patterns).split(u';', Qt::SkipEmptyParts)) {
      // Shared extensions also name other kinds of files (".vst" is a Visio
      // template too); only the picture types belong to this program.
      for (const QMimeType& type : database.mimeTypesForFileName(pattern)) {
        if (type.name().startsWith(QStringLiteral("image/"))) types << type.name();
      }
    }
  }
  types.sort();
  types.removeDuplicates();
  return types;
}

}  // namespace vantel
