// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/WaterFrame.h"
#include "render/WaveRenderer.h"
#include "support/Bitmap.h"
#include "support/Settings.h"

namespace vantel {

// What a thread needs to read the rows of frames on its own (FrameRow).
struct FrameRowScratch {
  std::vector<int> Rows;
  BackgroundRow Background;
  std::vector<std::uint8_t> Row;
};

// The picture state behind the main window, the exporters and the batch
// tool: the opened picture, its mirror, the water settings, the reflection
// preview and the frame counter. NextFrame renders into the preview bitmap,
// which stays allocated from frame to frame.
//
// A frame is WaterLine() rows of the picture, the dry rows (DryRow), then
// the preview's rows, the water: with the designed water the picture and its
// whole reflection. Each water row shows a whole row of WaterSource() or the
// background row, and, unless PlainWater(), is then blended toward the tint
// and under the overlay.
class ReflectionAnimation {
 public:
  // Takes the opened picture, which must be 24-bit, and makes the mirror:
  // row y of the mirror is row H - 1 - y of the picture. The preview is
  // emptied; call SizePreview next. Returns false and changes nothing when
  // the picture is not 24-bit or the mirror cannot be allocated.
  bool SetPicture(Bitmap picture);
  bool HasPicture() const { return !Picture_.Empty(); }

  // Sizes the preview to the picture's width and the water's rows (for
  // mirrored water, percent of the rows above the water line, rounded half
  // to even), draws the unrippled water into it and sets FrameIndex to -1.
  // Does nothing without a picture. When the memory for the fade or the
  // overlay cannot be had, they are dropped from Water().
  void SizePreview(int percent);

  // The water line, the water's kind, the ripple's strength and period, the
  // fade, the tint and the overlay. With a picture, a change of the frame's
  // rows sizes the preview as SizePreview does; any other change keeps
  // FrameIndex and redraws the preview's frame. Returns false, and changes
  // nothing, when the memory for the fade or the overlay cannot be had. Not
  // while frames are rendered on other threads.
  bool SetWater(const WaterSettings& water);
  const WaterSettings& Water() const { return Water_; }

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
  // The whole frame frameIndex, dry rows and water, into destination, which
  // becomes a 24-bit bitmap of the picture's width by FrameHeight(). As
  // RenderFrame, changes nothing in the animation and throws std::bad_alloc
  // when the destination cannot be sized.
  void ComposeFrame(int frameIndex, Bitmap& destination, FrameRowScratch& scratch) const;
  // What RenderFrame draws without drawing it: for each row of frame
  // frameIndex, the row of WaterSource() it shows, or -1 for the background
  // colour. Changes nothing in the animation.
  void FrameRows(int frameIndex, std::vector<int>& rows) const;
  // The rows of frame frameIndex one by one, without a frame bitmap:
  // BeginFrameRows readies the scratch, then FrameRow gives row y (0 to
  // FrameHeight() - 1) of the frame, straight from the picture, its mirror
  // or the background row where it is one of them as it is, composed into
  // the scratch otherwise. The row lasts until the next call with the same
  // scratch. Threads may read frames at once, each with its own scratch.
  void BeginFrameRows(int frameIndex, FrameRowScratch& scratch) const;
  const std::uint8_t* FrameRow(int y, FrameRowScratch& scratch) const;
  // Makes a frame that RenderFrame drew the current one, as if NextFrame
  // had rendered it: FrameIndex becomes frameIndex and the rendered pixels
  // are copied into the preview. The preview keeps its bitmap and size, so
  // threads rendering other frames meanwhile read nothing that changes.
  void ShowFrame(int frameIndex, const Bitmap& rendered);

  // Also sets FrameIndex to -1, so that the next frame rendered is frame 0.
  // Counts below 1 are taken as 1.
  void SetFrameCount(int frameCount);
  void SetMode(RippleMode mode) { Mode_ = mode; }
  // 1 short, 2 medium, 3 long: the water's wavelength of 6, 12 or 18 rows.
  // Only the regular mode uses it.
  void SetWaveLength(int waveLength) { Water_.WavelengthRows = RipplePeriodRows(waveLength); }
  // -1 means that the next advance renders frame 0.
  void SetFrameIndex(int frameIndex) { FrameIndex_ = frameIndex; }

  const Bitmap& Picture() const { return Picture_; }
  const Bitmap& MirrorBmp() const { return MirrorBmp_; }
  // The reflection as last rendered, advanced or sized: the frame's water.
  const Bitmap& Preview() const;
  // For each row of the preview, the row of WaterSource() that it shows, or
  // -1 for the background colour.
  const std::vector<int>& ShownRows() const { return ShownRows_; }
  // The rows that the water shows: the mirror for mirrored water, the
  // picture for existing water.
  const Bitmap& WaterSource() const { return Layout_.Kind() == WaterKind::Existing ? Picture_ : MirrorBmp_; }
  // The rows of the picture above the water, and of the whole frame (as
  // sized by SizePreview).
  int WaterLine() const { return Layout_.WaterLine(); }
  int FrameHeight() const { return Layout_.FrameHeight(); }
  // Row y (0 to WaterLine() - 1) of every frame: the picture's row, with the
  // overlay over it.
  const std::uint8_t* DryRow(int y) const { return Layout_.DryRow(Picture_, y); }
  // True when each water row is the row of WaterSource() or the background
  // that ShownRows or FrameRows name, as it is: no fade, no overlay on it.
  bool PlainWater() const { return Layout_.PlainWater(); }
  int FrameCount() const { return FrameCount_; }
  int FrameIndex() const { return FrameIndex_; }
  // The reflection's height in % as SizePreview last took it.
  int HeightPercent() const { return HeightPercent_; }
  // The ripple length whose period is the wavelength, or 0 for none.
  int WaveLength() const;
  RippleMode Mode() const { return Mode_; }
  RippleShape Shape() const { return {Mode_, Water_.StrengthPercent, Water_.WavelengthRows}; }
  // The colour of the picture's top-left pixel (black without a picture).
  Color BackgroundColor() const;
  // "%dx%d": the picture's width by the frame's height.
  std::string SizeText() const;

  // The reflection's height for a picture height and percentage.
  static int PreviewHeightFor(int pictureHeight, int percent) { return PercentOfRows(pictureHeight, percent); }

 private:
  void Advance();
  void FindShownRows();
  void ShowStill();
  void WritePreview() const;
  const std::uint8_t* ShownRow(int shown, const BackgroundRow& background) const;
  void RenderWater(int frameIndex, Bitmap& destination, int top, BackgroundRow& row) const;

  Bitmap Picture_;
  Bitmap MirrorBmp_;
  // Mutable: a frame that AdvanceFrame made is written on the first read.
  mutable Bitmap Preview_;
  mutable bool PreviewPending_ = false;
  std::vector<int> ShownRows_;
  mutable BackgroundRow Background_;
  int FrameCount_ = kFrameCountSetting.Default;
  int FrameIndex_ = 0;
  RippleMode Mode_ = RippleMode::Perspective;
  WaterSettings Water_;
  int HeightPercent_ = kHeightPercentSetting.Default;
  WaterFrame Layout_;
};

}  // namespace vantel
