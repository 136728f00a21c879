// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The files that make the program known to the desktop, made from the
// program's own data at build time: the icon in the sizes of the icon theme,
// and the picture types it opens.
namespace vantel {

// Writes the window icon's artwork into iconRoot as an icon theme holds it:
// "<n>x<n>/apps/<name>.png" for every pixel size n of sizes and
// "scalable/apps/<name>.svg". Returns false with the reason (the file and
// what failed) when a file cannot be written.
bool WriteIcons(const QString& iconRoot, const QString& name, const std::vector<int>& sizes, QString& reason);

// The MIME types of the extensions the format registry reads, sorted and
// without repeats; only picture types ("image/…"). Needs the registry filled.
QStringList RegistryMimeTypes();

}  // namespace vantel
