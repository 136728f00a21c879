// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/ReflectionAnimation.h"
#include "support/BoxFilter.h"

namespace vantel {

// What a window shows of an animation at a view scale of at most one: the
// frame's dry rows (the picture above the water line, the overlay over
// them) and its water. One to one it shows the dry rows and the current
// frame's water as they are. Scaled down, it shows the dry rows scaled down
// by area averaging, made once when the picture, the scale or the water's
// rows change, and ripples a scaled copy of the rows the water shows: each
// water row is the scaled row at the source row that the current frame
// shows in the middle of the rows it covers. A frame then costs a copy of
// the rows in view, less than one shown one to one. Faded or overlaid water
// is taken from the frame's composed water instead, its row in the middle
// of the rows a shown row covers, scaled across. The animation must outlive
// the view's use of it.
class ReflectionView {
 public:
  // Shows the animation's frames at the given width (1 to the picture's
  // width). Returns false, and the view shows nothing, when there is no
  // picture or the width is out of range.
  bool SetPicture(const ReflectionAnimation& animation, int width);
  // The shown heights of the dry rows and the water: 1 to the animation's
  // WaterLine(), and 0 to its water's rows. Returns false for heights out
  // of range and when the scaled rows do not fit in memory. Called again
  // after the animation's water changes.
  bool SetHeights(int pictureHeight, int previewHeight);
  void Clear();

  int Width() const { return Width_; }
  int PictureHeight() const { return PictureHeight_; }
  int PreviewHeight() const { return PreviewHeight_; }

  // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the shown
  // dry rows or water as screen pixels, stride pixels from the start of one
  // row to the next. The area must lie inside the shown size.
  void PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                   std::ptrdiff_t stride) const;
  void ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                      std::ptrdiff_t stride) const;

 private:
  // What the scaled rows were made for.
  struct ScaledFor {
    int WaterLine = 0;
    WaterKind Kind = WaterKind::Mirror;
    std::shared_ptr<const OverlayPicture> Overlay;
    int DryHeight = 0;
    int SourceHeight = 0;
    bool operator==(const ScaledFor&) const = default;
  };
  bool OneToOne() const;
  bool ScaleRows(const ScaledFor& wanted);
  // Picture rows [first, first + count) scaled to the shown width and height
  // rows, from the dry rows or straight from the picture.
  bool ScalePictureRows(int first, int count, int height, bool dry, std::vector<std::uint32_t>& out) const;
  const std::uint32_t* ScaledRow(const std::vector<std::uint32_t>& rows, int row) const;
  // The frame's water row in the middle of the rows that shown row shownRow
  // covers.
  int MiddleWaterRow(int shownRow) const;
  // The row of the scaled source that row shownRow of the scaled-down water
  // shows in the animation's current frame, or -1 for the background colour.
  int ScaledWaterRow(int shownRow) const;

  const ReflectionAnimation* Animation_ = nullptr;
  int Width_ = 0;
  int PictureHeight_ = 0;
  int PreviewHeight_ = 0;
  // The dry rows at the shown size, row after row, as screen pixels, and
  // the rows the water shows (the picture above the line for mirrored
  // water, under it for existing water) at the size they are shown at;
  // empty one to one. Mirrored water without an overlay shows the dry rows
  // themselves (ScaledSource_ stays empty).
  std::vector<std::uint32_t> ScaledDry_;
  std::vector<std::uint32_t> ScaledSource_;
  ScaledFor Scaled_;
  // One row of the background colour at the shown width, and one row of
  // composed water scaled across.
  std::vector<std::uint32_t> Background_;
  mutable std::vector<std::uint32_t> AcrossRow_;
  BoxTaps Columns_;
};

}  // namespace vantel
