// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantel {

namespace {
// The fixed scales from the smallest to the largest.
constexpr std::array<ViewScale, 3> kFixedScales = {ViewScale::Quarter, ViewScale::Half, ViewScale::Full};
// Factors closer than this count as equal, so that rounding in a fit factor
// does not make a zoom step land on the same size.
constexpr double kSameFactor = 1e-9;
}  // namespace

double FixedFactor(ViewScale scale) {
  switch (scale) {
    case ViewScale::Full: return 1.0;
    case ViewScale::Half: return 0.5;
    case ViewScale::Quarter: return 0.25;
    case ViewScale::Fit: break;
  }
  return 0.0;
}

// Each pass takes one step. The factor passed in matters for the first one; after it, factor is
// that of the fixed scale reached. From Fit shown at 0.4, two steps in lead to Half and then Full,
// one step out to Quarter.
ViewScale ZoomedScale(ViewScale scale, double factor, int steps) {
  while (steps != 0) {
    const bool in = steps > 0;
    steps += in ? -1 : 1;
    ViewScale next = scale;
    if (in) {
      for (ViewScale fixed : kFixedScales) {
        if (FixedFactor(fixed) > factor + kSameFactor) {
          next = fixed;
          break;
        }
      }
    } else {
      for (auto it = kFixedScales.rbegin(); it != kFixedScales.rend(); ++it) {
        if (FixedFactor(*it) < factor - kSameFactor) {
          next = *it;
          break;
        }
      }
    }
    // No fixed scale lies further this way, so the remaining steps are dropped. Fit shown at 1
    // stays Fit when zooming in.
    if (next == scale) break;
    scale = next;
    factor = FixedFactor(scale);
  }
  return scale;
}

double FitFactor(QSize content, QSize margin, QSize room) {
  if (content.width() <= 0 || content.height() <= 0) return 1.0;
  const double across = static_cast<double>(room.width() - margin.width()) / content.width();
  const double down = static_cast<double>(room.height() - margin.height()) / content.height();
  // The tighter direction decides: 0.5 across and 0.75 down give 0.5. Room smaller than the margin
  // makes a share negative, which becomes 0.
  return std::clamp(std::min(across, down), 0.0, 1.0);
}

int ShownLength(int length, double factor, bool roundDown) {
  if (length <= 0) return 0;
  const double shown = length * factor;
  // The small addition keeps a product that floating-point error left just under a whole number
  // from losing a pixel. A length of 101 at 0.5 gives 50 rounded down, 51 otherwise.
  const double rounded = roundDown ? std::floor(shown + kSameFactor) : std::round(shown);
  return std::clamp(static_cast<int>(rounded), 1, length);
}

ViewCentre CentreOfView(const QRect& content, QPoint scroll, QSize viewport) {
  const auto share = [](int middle, int start, int length) {
    return length > 0 ? std::clamp(static_cast<double>(middle - start) / length, 0.0, 1.0) : 0.0;
  };
  return {share(scroll.x() + viewport.width() / 2, content.left(), content.width()),
          share(scroll.y() + viewport.height() / 2, content.top(), content.height())};
}

QPoint ScrollToCentre(const ViewCentre& centre, const QRect& content, QSize viewport) {
  // Undoes CentreOfView: a share of 0.5 in content 400 wide starting at 0, with a viewport of 100,
  // gives 200 - 50 = 150. Content smaller than the viewport can give a negative position.
  return {static_cast<int>(std::lround(content.left() + centre.Across * content.width() - viewport.width() / 2.0)),
          static_cast<int>(std::lround(content.top() + centre.Down * content.height() - viewport.height() / 2.0))};
}

}  // namespace vantel
