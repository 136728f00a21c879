// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/ReflectionAnimation.h"

namespace vantel {

// What a window shows of an animation at a view scale of at most one: the
// picture and its reflection. One to one it shows the picture and the
// current frame as they are. Scaled down, it shows the picture scaled down
// by area averaging, made once when the picture or the scale changes, and
// ripples that scaled copy: each row of the reflection is the scaled
// picture's row at the mirror row that the current frame shows in the
// middle of the rows it covers. A frame then costs a copy of the rows in
// view, less than one shown one to one. The animation must outlive the
// view's use of it.
class ReflectionView {
 public:
  // Shows the animation's picture at the given width (1 to its own width).
  // Returns false, and the view shows nothing, when there is no picture or
  // the width is out of range.
  bool SetPicture(const ReflectionAnimation& animation, int width);
  // The shown heights of the picture and the reflection: 1 to the
  // animation's own heights (0 for a reflection of no rows). Returns false
  // for heights out of range and when the scaled picture does not fit in
  // memory.
  bool SetHeights(int pictureHeight, int previewHeight);
  void Clear();

  int Width() const { return Width_; }
  int PictureHeight() const { return PictureHeight_; }
  int PreviewHeight() const { return PreviewHeight_; }

  // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the shown
  // picture or reflection as screen pixels, stride pixels from the start of
  // one row to the next. The area must lie inside the shown size.
  void PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                   std::ptrdiff_t stride) const;
  void ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                      std::ptrdiff_t stride) const;

 private:
  bool OneToOne() const;
  const std::uint32_t* ScaledRow(int row) const;
  // The row of the scaled picture that row shownRow of the scaled-down
  // reflection shows in the animation's current frame, or -1 for the
  // background colour.
  int ScaledReflectionRow(int shownRow) const;

  const ReflectionAnimation* Animation_ = nullptr;
  int Width_ = 0;
  int PictureHeight_ = 0;
  int PreviewHeight_ = 0;
  // The picture at the shown size, row after row, as screen pixels; empty
  // one to one.
  std::vector<std::uint32_t> Scaled_;
  int ScaledHeight_ = 0;
  // One row of the background colour at the shown width.
  std::vector<std::uint32_t> Background_;
};

}  // namespace vantel
