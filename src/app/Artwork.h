// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

class QPainter;

// The program's own pictures, painted in code.
namespace vantel {

inline constexpr int kToolImageWidth = 39;
inline constexpr int kToolImageHeight = 34;

enum class ToolImage { Open = 0, Export = 1, Animation = 2 };

// One 39 × 34 tool-bar image on a transparent ground, painted for the given
// device pixel ratio (a 2 gives 78 × 68 pixels).
QPixmap PaintToolImage(ToolImage image, qreal devicePixelRatio = 1.0);

// The window icon: a small landscape over its rippled reflection, in the
// sizes 16, 32 and 48.
QIcon ProgramIcon();

// The window icon's artwork, size × size from the painter's origin, on any
// paint device (the desktop's icon files are drawn with it too).
void PaintProgramIcon(QPainter& painter, int size);

// The scene of the About box's illustration, to be shown with its own
// reflection under it: a coast with a lighthouse under an evening sky, its
// bottom row the water line. 24-bit, blue-green-red.
QImage PaintAboutScene(int width, int height);

}  // namespace vantel
