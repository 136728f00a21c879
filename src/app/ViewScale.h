// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// How large the main window shows the picture and its reflection. The scale
// changes only what is shown: the animation, its sizes and every export stay
// as they are at 100 %.
namespace vantel {

enum class ViewScale { Full, Half, Quarter, Fit };

// 1, 0.5 and 0.25 for the fixed scales; 0 for Fit, whose factor follows the
// room it has (FitFactor).
double FixedFactor(ViewScale scale);

// The scale that steps of zooming in (steps > 0) or out (steps < 0) lead to
// from a scale shown at factor: through the fixed scales 25, 50 and 100 %,
// from Fit to the nearest fixed scale above or below its factor. Zooming
// stops at 25 % and at 100 %.
ViewScale ZoomedScale(ViewScale scale, double factor, int steps);

// The largest factor, at most 1, at which content of the given size plus a
// margin fits into room. 1 for empty content.
double FitFactor(QSize content, QSize margin, QSize room);

// A picture length shown at factor: rounded to the nearest pixel, or down
// when it must fit (Fit), and never below 1 unless the length is 0.
int ShownLength(int length, double factor, bool roundDown);

// A spot of the content shown, as shares of its width and height (0 to 1).
struct ViewCentre {
  double Across = 0.0;
  double Down = 0.0;
};

// The spot of content (the area that the picture and its reflection cover
// in the scroll area) that lies in the middle of a viewport of the given size
// scrolled to scroll. A middle beyond the content counts as its nearest
// edge; empty content gives its top-left corner.
ViewCentre CentreOfView(const QRect& content, QPoint scroll, QSize viewport);

// The scroll position, rounded to the nearest pixel, that brings centre of
// content to the middle of the viewport; the scroll bars keep it within
// their range. With CentreOfView, the view keeps the middle of the picture
// where it was when the scale changes.
QPoint ScrollToCentre(const ViewCentre& centre, const QRect& content, QSize viewport);

}  // namespace vantel
