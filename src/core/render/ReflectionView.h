#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/ReflectionAnimation.h"
#include "support/Bitmap.h"
#include "support/BoxFilter.h"

namespace vantel {

// What a window shows of an animation at a view scale of at most one: the
// picture and its reflection, each scaled down by area averaging to the size
// asked for. The mirror is scaled across once, when the picture or the scale
// changes; the rows are blended when they are painted, only those asked for,
// from the mirror rows that the animation's current frame shows. An
// animation shown scaled down so costs about as much as one shown one to one.
// The animation must outlive the view's use of it.
class ReflectionView {
 public:
  // Shows the animation's picture at the given width (1 to its own width),
  // scaling the mirror across. Returns false, and the view shows nothing,
  // when there is no picture, the width is out of range or memory fails.
  bool SetPicture(const ReflectionAnimation& animation, int width);
  // The shown heights of the picture and the reflection: 1 to the
  // animation's own heights (0 for a reflection of no rows).
  bool SetHeights(int pictureHeight, int previewHeight);
  void Clear();

  int Width() const { return Width_; }
  int PictureHeight() const { return PictureTaps_.TargetLength(); }
  int PreviewHeight() const { return PreviewTaps_.TargetLength(); }

  // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the shown
  // picture or reflection as 32-bit pixels (blue, green, red, 255 from the
  // low byte up), stride pixels from the start of one row to the next. The
  // area must lie inside the shown size.
  void PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                   std::ptrdiff_t stride) const;
  void ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                      std::ptrdiff_t stride) const;

 private:
  // Row m of the mirror at the shown width.
  const std::uint8_t* MirrorRow(int m) const;
  template <typename RowOf>
  void BlendArea(const BoxTaps& taps, RowOf rowOf, int firstRow, int endRow, int firstColumn, int endColumn,
                 std::uint32_t* out, std::ptrdiff_t stride) const;

  const ReflectionAnimation* Animation_ = nullptr;
  int Width_ = 0;
  // The mirror scaled across; empty when it is shown at its own width.
  Bitmap Across_;
  // One row of the background colour at the shown width.
  std::vector<std::uint8_t> Background_;
  BoxTaps PictureTaps_;
  BoxTaps PreviewTaps_;
  mutable std::vector<const std::uint8_t*> Rows_;
  mutable std::vector<std::uint32_t> Sums_;
};

}  // namespace vantel
