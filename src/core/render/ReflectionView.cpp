#include "render/ReflectionView.h"

namespace vantel {

bool ReflectionView::SetPicture(const ReflectionAnimation& animation, int width) {
  Clear();
  const Bitmap& mirror = animation.MirrorBmp();
  if (!animation.HasPicture() || width < 1 || width > mirror.Width()) return false;
  if (width < mirror.Width() && !ScaleAcross(mirror, MakeBoxTaps(mirror.Width(), width), Across_)) return false;
  const Colour background = animation.BackgroundColor();
  Background_.resize(3 * static_cast<std::size_t>(width));
  for (std::size_t x = 0; x < Background_.size(); x += 3) {
    Background_[x] = ColourBlue(background);
    Background_[x + 1] = ColourGreen(background);
    Background_[x + 2] = ColourRed(background);
  }
  Animation_ = &animation;
  Width_ = width;
  return true;
}

bool ReflectionView::SetHeights(int pictureHeight, int previewHeight) {
  PictureTaps_ = {};
  PreviewTaps_ = {};
  if (Animation_ == nullptr) return false;
  PictureTaps_ = MakeBoxTaps(Animation_->Picture().Height(), pictureHeight);
  if (previewHeight > 0) PreviewTaps_ = MakeBoxTaps(Animation_->Preview().Height(), previewHeight);
  return PictureTaps_.TargetLength() == pictureHeight && PreviewTaps_.TargetLength() == previewHeight;
}

void ReflectionView::Clear() {
  Animation_ = nullptr;
  Width_ = 0;
  Across_.Clear();
  Background_.clear();
  PictureTaps_ = {};
  PreviewTaps_ = {};
}

const std::uint8_t* ReflectionView::MirrorRow(int m) const {
  return Across_.Empty() ? Animation_->MirrorBmp().Row(m) : Across_.Row(m);
}

template <typename RowOf>
void ReflectionView::BlendArea(const BoxTaps& taps, RowOf rowOf, int firstRow, int endRow, int firstColumn,
                               int endColumn, std::uint32_t* out, std::ptrdiff_t stride) const {
  for (int t = firstRow; t < endRow; ++t) {
    const int first = taps.First[static_cast<std::size_t>(t)];
    const int count = taps.First[static_cast<std::size_t>(t) + 1] - first;
    Rows_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) Rows_[static_cast<std::size_t>(i)] = rowOf(taps.Source[static_cast<std::size_t>(first + i)]);
    BlendRows(Rows_.data(), taps.Weight.data() + first, count, firstColumn, endColumn, out, Sums_);
    out += stride;
  }
}

void ReflectionView::PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                 std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  // Row y of the picture is row H - 1 - y of the mirror.
  const int last = Animation_->MirrorBmp().Height() - 1;
  BlendArea(PictureTaps_, [&](int y) { return MirrorRow(last - y); }, firstRow, endRow, firstColumn, endColumn, out,
            stride);
}

void ReflectionView::ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                    std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  const std::vector<int>& shown = Animation_->ShownRows();
  BlendArea(
      PreviewTaps_,
      [&](int y) {
        const int m = shown[static_cast<std::size_t>(y)];
        return m >= 0 ? MirrorRow(m) : Background_.data();
      },
      firstRow, endRow, firstColumn, endColumn, out, stride);
}

}  // namespace vantel
