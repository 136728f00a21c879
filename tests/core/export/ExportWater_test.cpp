// SPDX-License-Identifier: GPL-3.0-or-later
// The exports with the water settings: every kind writes the frames that the
// animation composes, the dry rows with the overlay over them and the water
// under the line, and the BMP frames show the picture rows the line asks for.
#include "export/ExportPipelines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "core/avi/RiffReader.h"
#include "core/gif/GifTestSupport.h"
#include "core/render/WaterRows.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {
namespace {

using test::TempFolder;

constexpr int kWidth = 12;
constexpr int kHeight = 40;
constexpr int kFrames = 4;

// Columns 0-3 opaque, 4-7 half transparent (or transparent too), then
// transparent, over the rows [top, top + rows).
std::shared_ptr<const OverlayPicture> Bands(int top, int rows, bool halfBand = true) {
  auto overlay = std::make_shared<OverlayPicture>();
  EXPECT_TRUE(overlay->Allocate(kWidth + 5, top + rows));
  const std::uint8_t alphaOf[] = {255, static_cast<std::uint8_t>(halfBand ? 128 : 0), 0};
  for (int y = top; y < top + rows; ++y) {
    for (int x = 0; x < overlay->Width(); ++x) {
      std::uint8_t* o = overlay->Row(y) + 4 * x;
      o[0] = 0xFF, o[1] = 0xFF, o[2] = 0x00, o[3] = alphaOf[std::min(x / 4, 2)];
    }
  }
  return overlay;
}

// The eight corners of the colour cube in diagonal stripes.
Bitmap Corners() {
  Bitmap picture(kWidth, kHeight, PixelFormat::Bits24);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int corner = (x + 3 * y) % 8;
      for (int c = 0; c < 3; ++c) picture.Row(y)[3 * x + c] = (corner >> c & 1) ? 255 : 0;
    }
  }
  return picture;
}

struct WaterCase {
  const char* Name;
  WaterSettings Water;
  RippleMode Mode;
  int HeightPercent;
};

std::vector<WaterCase> Cases() {
  WaterCase mirror{"mirror at row 24, 150 %", {}, RippleMode::Perspective, 70};
  mirror.Water.Line = {WaterLineUnit::Rows, 24};
  mirror.Water.StrengthPercent = 150;
  WaterCase existing{"existing at 40 %, faded, overlaid, period 9", {}, RippleMode::Regular, 90};
  existing.Water.Line = {WaterLineUnit::Percent, 40};
  existing.Water.Kind = WaterKind::Existing;
  existing.Water.WavelengthRows = 9;
  existing.Water.FadePercent = 60;
  existing.Water.Tint = MakeColor(0x10, 0x20, 0xE0);
  existing.Water.Overlay = Bands(8, 20);
  // The overlay covers dry rows only, so the water stays plain.
  WaterCase dryOverlay{"mirror at row 30, overlay above the line", {}, RippleMode::Regular, 100};
  dryOverlay.Water.Line = {WaterLineUnit::Rows, 30};
  dryOverlay.Water.Overlay = Bands(2, 10);
  return {mirror, existing, dryOverlay};
}

ExportRequest RequestFor(const WaterCase& c, ExportKind kind, bool withPicture, const std::filesystem::path& target) {
  ExportRequest request;
  request.Kind = kind;
  request.Target = target;
  request.Picture = "/photos/shore.png";
  request.Animation.FrameCount = kFrames;
  request.Animation.HeightPercent = c.HeightPercent;
  request.Animation.Mode = c.Mode;
  request.Animation.Water = c.Water;
  request.Options.WithPicture = withPicture;
  return request;
}

// The frames the animation composes for the request, cut to what the export
// holds.
std::vector<Bitmap> ComposedFrames(const ExportRequest& request, Bitmap picture = test::NumberedRows(kWidth, kHeight)) {
  ReflectionAnimation animation;
  EXPECT_TRUE(animation.SetPicture(std::move(picture)));
  EXPECT_TRUE(ApplyAnimationSettings(animation, request.Animation));
  const int first = request.Options.WithPicture ? 0 : animation.WaterLine();
  std::vector<Bitmap> frames;
  FrameRowScratch scratch;
  for (int index = 0; index < kFrames; ++index) {
    Bitmap whole;
    animation.ComposeFrame(index, whole, scratch);
    Bitmap cut(kWidth, whole.Height() - first, PixelFormat::Bits24);
    for (int y = 0; y < cut.Height(); ++y) std::memcpy(cut.Row(y), whole.Row(first + y), cut.RowBytes());
    frames.push_back(std::move(cut));
  }
  return frames;
}

// The AVI's frames: 24-bit rows, bottom-up, each padded to 4 bytes.
std::vector<Bitmap> AviFrames(const std::filesystem::path& file, int height) {
  const test::RiffFile riff = test::ReadRiff(file);
  EXPECT_TRUE(riff.Error.empty()) << riff.Error;
  std::vector<Bitmap> frames;
  const std::size_t stride = (3 * kWidth + 3) / 4 * 4;
  for (const test::RiffChunk* chunk : riff.Pieces.at(0).Find("movi")->All("00db")) {
    EXPECT_EQ(chunk->Size, stride * static_cast<std::size_t>(height));
    Bitmap frame(kWidth, height, PixelFormat::Bits24);
    for (int y = 0; y < height; ++y) {
      const std::size_t at = chunk->DataOffset() + stride * static_cast<std::size_t>(height - 1 - y);
      std::memcpy(frame.Row(y), riff.Bytes.data() + at, frame.RowBytes());
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

void ExpectSameFrame(const Bitmap& written, const Bitmap& composed, int index) {
  ASSERT_EQ(written.Height(), composed.Height()) << "frame " << index;
  ASSERT_EQ(written.Width(), composed.Width());
  for (int y = 0; y < composed.Height(); ++y) {
    ASSERT_EQ(std::memcmp(written.Row(y), composed.Row(y), composed.RowBytes()), 0)
        << "frame " << index << " row " << y;
  }
}

// The sequence (read by rows, or rendered into frame bitmaps while each
// frame is shown) and the AVI, with the picture and without.
TEST(ExportWater, EveryKindWritesTheComposedFrames) {
  RegisterImageFormats();
  for (const WaterCase& c : Cases()) {
    for (const ExportKind kind : {ExportKind::Bmp, ExportKind::Avi}) {
      for (const bool withPicture : {true, false}) {
        for (const bool shown : {false, true}) {
          SCOPED_TRACE(std::string(c.Name) + ", " + TraitsOf(kind).Word + (withPicture ? "" : ", reflection only") +
                       (shown ? ", frames shown" : ""));
          TempFolder folder;
          const bool sequence = TraitsOf(kind).IsSequence();
          const ExportRequest request = RequestFor(c, kind, withPicture, sequence ? folder.Path() : folder / "w.avi");
          ReflectionAnimation animation;
          ASSERT_TRUE(animation.SetPicture(test::NumberedRows(kWidth, kHeight)));
          ExportCallbacks callbacks;
          if (shown) callbacks.FrameRendered = [](int, const Bitmap&) {};
          const ExportResult result = RunExportRequest(animation, request, callbacks);
          ASSERT_TRUE(result.Completed) << result.Failure.Reason();

          const std::vector<Bitmap> composed = ComposedFrames(request);
          EXPECT_EQ(result.Height, composed[0].Height());
          std::vector<Bitmap> written;
          if (sequence) {
            for (int index = 0; index < kFrames; ++index) {
              Bitmap frame;
              ASSERT_TRUE(LoadGraphic(folder / SequenceFileName("shore", index, "bmp"), frame));
              written.push_back(std::move(frame));
            }
          } else {
            written = AviFrames(folder / "w.avi", composed[0].Height());
          }
          ASSERT_EQ(written.size(), composed.size());
          for (int index = 0; index < kFrames; ++index) {
            ExpectSameFrame(written[static_cast<std::size_t>(index)], composed[static_cast<std::size_t>(index)],
                            index);
          }
        }
      }
    }
  }
}

// A picture of fewer colours than the palette, whose mirrored water and
// opaque overlay (no half transparent one, which would mix colours anew)
// bring none of their own, comes out of the GIF exact: the first frame
// whole, every later one from the water line down.
TEST(ExportWater, TheGifsLaterFramesStartAtTheWaterLine) {
  WaterCase c = Cases()[0];
  c.Water.Overlay = Bands(20, 10, false);
  for (const bool withPicture : {true, false}) {
    SCOPED_TRACE(withPicture ? "with the picture" : "reflection only");
    TempFolder folder;
    const ExportRequest request = RequestFor(c, ExportKind::Gif, withPicture, folder / "w.gif");
    ReflectionAnimation animation;
    ASSERT_TRUE(animation.SetPicture(Corners()));
    ASSERT_TRUE(RunExportRequest(animation, request).Completed);
    const test::DecodedGif gif = test::DecodeWithGiflib(test::ReadBytes(folder / "w.gif"));
    const std::vector<Bitmap> composed = ComposedFrames(request, Corners());
    ASSERT_EQ(gif.Frames.size(), composed.size());
    const int line = withPicture ? 24 : 0;
    for (std::size_t k = 0; k < gif.Frames.size(); ++k) {
      const test::DecodedFrame& frame = gif.Frames[k];
      const int top = k == 0 ? 0 : line;
      EXPECT_EQ(frame.Top, top) << "frame " << k;
      ASSERT_EQ(frame.Height, composed[k].Height() - top) << "frame " << k;
      const GifColorTable& table = k == 0 ? gif.GlobalColors : frame.LocalColors;
      for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const GifRgb& got = table.at(frame.Pixels.at(static_cast<std::size_t>(y * frame.Width + x)));
          ASSERT_EQ(MakeColor(got.Red, got.Green, got.Blue), PixelColor(composed[k], x, top + y))
              << "frame " << k << " at " << x << ", " << top + y;
        }
      }
    }
  }
}

// Still water shows the rows above the line as they are, mirrored under it
// (L - 1, L - 2, ...), or the picture itself; rippled water row r shows the
// row its shift d(r) takes it to, the line being where r counts from.
TEST(ExportWater, BmpFramesShowThePictureRowsTheWaterLineAsks) {
  RegisterImageFormats();
  constexpr int kLine = 26;
  for (const WaterKind kind : {WaterKind::Mirror, WaterKind::Existing}) {
    for (const RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
      for (const int strength : {0, 100}) {
        SCOPED_TRACE(std::string(kind == WaterKind::Mirror ? "mirror " : "existing ") +
                     (mode == RippleMode::Regular ? "regular " : "perspective ") + std::to_string(strength) + " %");
        WaterCase c{"", {}, mode, 100};
        c.Water.Kind = kind;
        c.Water.Line = {WaterLineUnit::Rows, kLine};
        c.Water.StrengthPercent = strength;
        TempFolder folder;
        const ExportRequest request = RequestFor(c, ExportKind::Bmp, true, folder.Path());
        ReflectionAnimation animation;
        ASSERT_TRUE(animation.SetPicture(test::NumberedRows(kWidth, kHeight)));
        ASSERT_TRUE(RunExportRequest(animation, request).Completed);
        const int sourceHeight = kind == WaterKind::Mirror ? kLine : kHeight - kLine;
        const RippleShape shape{mode, strength, kWavelengthSetting.Default};
        for (int index = 0; index < kFrames; ++index) {
          Bitmap frame;
          ASSERT_TRUE(LoadGraphic(folder / SequenceFileName("shore", index, "bmp"), frame));
          ASSERT_EQ(frame.Height(), kLine + (kind == WaterKind::Mirror ? kLine : kHeight - kLine));
          const std::vector<int> rows = test::DecodedRows(frame);
          const RippleFrame ripple(shape, sourceHeight, index, kFrames);
          for (int y = 0; y < frame.Height(); ++y) {
            const int r = y - kLine;
            const int expected =
                r < 0 ? y : test::ExpectedRow(kind, kHeight, kLine, r, strength == 0 ? 0 : ripple.Shift(r));
            ASSERT_EQ(rows[static_cast<std::size_t>(y)], expected) << "frame " << index << " row " << y;
            if (strength == 0 && r >= 0) {
              ASSERT_EQ(expected, kind == WaterKind::Mirror ? kLine - 1 - r : y);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantel
