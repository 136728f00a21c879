// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/ReflectionAnimation.h"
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
  // Memory for whole reflections of frames already shown: an animation
  // repeats its frames, so a scaled-down view blends each frame once while
  // all the frames of a loop fit in it.
  static constexpr std::size_t kDefaultFrameCacheBytes = std::size_t{64} << 20;

  explicit ReflectionView(std::size_t frameCacheBytes = kDefaultFrameCacheBytes)
      : FrameCacheBytes_(frameCacheBytes) {}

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
  // picture or reflection as screen pixels, stride pixels from the start of
  // one row to the next. The area must lie inside the shown size.
  void PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                   std::ptrdiff_t stride) const;
  void ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                      std::ptrdiff_t stride) const;

 private:
  bool OneToOne() const;
  // Row m of the mirror at the shown width, as screen pixels (not one to one).
  const std::uint32_t* AcrossRow(int m) const;
  // rowOf(y) gives source row y's mirror row, or -1 for the background.
  template <typename RowOf>
  void ShowArea(const BoxTaps& taps, RowOf rowOf, int firstRow, int endRow, int firstColumn, int endColumn,
                std::uint32_t* out, std::ptrdiff_t stride) const;

  // A frame's whole reflection at the shown size, and the rows it shows.
  struct ShownFrame {
    std::vector<int> Rows;
    std::vector<std::uint32_t> Pixels;
  };
  // The cached frame for the animation's current rows, made if need be; null
  // when the frames of a loop do not fit in the cache.
  const ShownFrame* CurrentFrame() const;

  std::size_t FrameCacheBytes_;
  mutable std::vector<ShownFrame> Frames_;
  const ReflectionAnimation* Animation_ = nullptr;
  int Width_ = 0;
  // The mirror scaled across, row after row; empty when the width is the
  // mirror's own.
  std::vector<std::uint32_t> Across_;
  // One row of the background colour at the shown width.
  std::vector<std::uint32_t> Background_;
  BoxTaps PictureTaps_;
  BoxTaps PreviewTaps_;
  mutable std::vector<const std::uint32_t*> Rows_;
  mutable std::vector<std::uint32_t> Sums_;
};

}  // namespace vantel
