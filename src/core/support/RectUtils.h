// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantel {

struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// Orders the corners so that Left <= Right and Top <= Bottom.
void NormalizeRect(int& left, int& top, int& right, int& bottom);
void NormalizeRect(Rect& rect);
// Absolute extents, whatever the order of the corners.
int RectWidth(const Rect& rect);
int RectHeight(const Rect& rect);

}  // namespace vantel
