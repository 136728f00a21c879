// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "render/WaveRenderer.h"
#include "support/Bitmap.h"
#include "support/Settings.h"

namespace vantel {

// The picture state behind the main window, the exporters and the batch
// tool: the opened picture, its mirror, the reflection preview and the frame
// counter. NextFrame renders into the preview bitmap, which stays allocated
// from frame to frame.
class ReflectionAnimation {
 public:
  // Takes the opened picture, which must be 24-bit, and makes the mirror:
  // row y of the mirror is row H - 1 - y of the picture. The preview is
  // emptied; call SizePreview next. Returns false and changes nothing when
  // the picture is not 24-bit or the mirror cannot be allocated.
  bool SetPicture(Bitmap picture);
  bool HasPicture() const { return !Picture_.Empty(); }

  // Sizes the preview to the picture's width and percent of its height
  // (rounded half to even), draws the unrippled mirror into it and sets
  // FrameIndex to -1. Does nothing without a picture.
  void SizePreview(int percent);

  // Advances FrameIndex, wrapping to 0 at FrameCount, and renders that frame
  // into the preview with the current mode, wave length and background.
  void NextFrame();
  // Advances FrameIndex as NextFrame does but only works out which mirror
  // row each preview row shows (ShownRows); the preview's pixels are written
  // when Preview() is next asked for. For views that draw the frame straight
  // from the mirror, so that an animation shown scaled down or in part costs
  // only what is shown.
  void AdvanceFrame();

  // Renders frame frameIndex (0 to FrameCount - 1) with the current mode,
  // wave length and background into destination, which becomes a 24-bit
  // bitmap of the preview's size. Changes nothing in the animation, so several threads may render at
  // once, each into its own destination and row. Throws std::bad_alloc when
  // the destination cannot be sized.
  void RenderFrame(int frameIndex, Bitmap& destination, BackgroundRow& row) const;
  // What RenderFrame draws without drawing it: for each row of frame
  // frameIndex, the mirror row it shows, or -1 for the background colour.
  // Changes nothing in the animation.
  void FrameRows(int frameIndex, std::vector<int>& rows) const;
  // Makes a frame that RenderFrame drew the current one, as if NextFrame
  // had rendered it: FrameIndex becomes frameIndex and the rendered pixels
  // are copied into the preview. The preview keeps its bitmap and size, so
  // threads rendering other frames meanwhile read nothing that changes.
  void ShowFrame(int frameIndex, const Bitmap& rendered);

  // Also sets FrameIndex to -1, so that the next frame rendered is frame 0.
  // Counts below 1 are taken as 1.
  void SetFrameCount(int frameCount);
  void SetMode(RippleMode mode) { Mode_ = mode; }
  // 1 short, 2 medium, 3 long; only the regular mode uses it.
  void SetWaveLength(int waveLength) { WaveLength_ = waveLength; }
  // -1 means that the next advance renders frame 0.
  void SetFrameIndex(int frameIndex) { FrameIndex_ = frameIndex; }

  const Bitmap& Picture() const { return Picture_; }
  const Bitmap& MirrorBmp() const { return MirrorBmp_; }
  // The reflection as last rendered, advanced or sized.
  const Bitmap& Preview() const;
  // For each row of the preview, the row of the mirror that it shows, or -1
  // for the background colour.
  const std::vector<int>& ShownRows() const { return ShownRows_; }
  int FrameCount() const { return FrameCount_; }
  int FrameIndex() const { return FrameIndex_; }
  int WaveLength() const { return WaveLength_; }
  RippleMode Mode() const { return Mode_; }
  // The colour of the picture's top-left pixel (black without a picture).
  Color BackgroundColor() const;
  // "%dx%d": the picture's width by the height of picture and reflection.
  std::string SizeText() const;

  // The reflection's height for a picture height and percentage.
  static int PreviewHeightFor(int pictureHeight, int percent);

 private:
  void Advance();
  void FindShownRows();

  Bitmap Picture_;
  Bitmap MirrorBmp_;
  // Mutable: a frame that AdvanceFrame made is written on the first read.
  mutable Bitmap Preview_;
  mutable bool PreviewPending_ = false;
  std::vector<int> ShownRows_;
  mutable BackgroundRow Background_;
  int FrameCount_ = kFrameCountSetting.Default;
  int FrameIndex_ = 0;
  int WaveLength_ = kRippleLengthSetting.Default;
  RippleMode Mode_ = RippleMode::Perspective;
};

}  // namespace vantel
