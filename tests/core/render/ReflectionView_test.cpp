// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/WaveRenderer.h"

namespace vantel {
namespace {

// A picture with detail in every row and column, so that a wrong row or a
// wrong share shows: a hash-like pattern over a gradient.
Bitmap Busy(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
      p[1] = static_cast<std::uint8_t>((x * x + 3 * y) % 256);
      p[2] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
    }
  }
  return bitmap;
}

// Area averaging done the plain way, in floating point, as a reference:
// target pixel (tx, ty) is the mean of the source over its span.
double Averaged(const Bitmap& source, int width, int height, int tx, int ty, int channel) {
  const double sx = static_cast<double>(source.Width()) / width;
  const double sy = static_cast<double>(source.Height()) / height;
  double sum = 0;
  for (int y = static_cast<int>(ty * sy); y < source.Height() && y < (ty + 1) * sy; ++y) {
    const double coverY = std::min<double>(y + 1, (ty + 1) * sy) - std::max<double>(y, ty * sy);
    for (int x = static_cast<int>(tx * sx); x < source.Width() && x < (tx + 1) * sx; ++x) {
      const double coverX = std::min<double>(x + 1, (tx + 1) * sx) - std::max<double>(x, tx * sx);
      sum += coverX * coverY * source.Row(y)[3 * x + channel];
    }
  }
  return sum / (sx * sy);
}

// Compares a shown area, given as 32-bit screen pixels, with what
// expected(tx, ty, channel) says each channel should be, to within 1;
// returns the first mismatch or "".
template <typename Expected>
std::string CompareArea(const std::vector<std::uint32_t>& shown, int stride, int firstRow, int endRow,
                        int firstColumn, int endColumn, const Expected& expected) {
  for (int ty = firstRow; ty < endRow; ++ty) {
    for (int tx = firstColumn; tx < endColumn; ++tx) {
      const std::uint32_t pixel = shown[static_cast<std::size_t>((ty - firstRow) * stride + (tx - firstColumn))];
      for (int c = 0; c < 3; ++c) {
        const double value = expected(tx, ty, c);
        const int got = static_cast<int>((pixel >> (8 * c)) & 0xFF);
        if (std::abs(got - value) > 1.0) {
          return "pixel (" + std::to_string(tx) + ", " + std::to_string(ty) + ") channel " + std::to_string(c) +
                 ": " + std::to_string(got) + " for " + std::to_string(value);
        }
      }
      if ((pixel >> 24) != 0xFF) return "pixel not opaque";
    }
  }
  return "";
}

// The same against the reference scaling of the whole bitmap.
std::string CompareShown(const std::vector<std::uint32_t>& shown, int stride, const Bitmap& full, int width,
                         int height, int firstRow, int endRow, int firstColumn, int endColumn) {
  return CompareArea(shown, stride, firstRow, endRow, firstColumn, endColumn,
                     [&](int tx, int ty, int c) { return Averaged(full, width, height, tx, ty, c); });
}

class ReflectionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Animation.SetPicture(Busy(61, 37)));
    Animation.SizePreview(90);  // 33 rows
    ASSERT_EQ(Animation.Preview().Height(), 33);
  }

  // The area [firstRow, endRow) x [firstColumn, endColumn) of the reflection
  // as the view shows it.
  std::vector<std::uint32_t> Reflection(int firstRow, int endRow, int firstColumn, int endColumn) {
    const int stride = endColumn - firstColumn + 3;  // a stride wider than the area
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride * (endRow - firstRow)));
    View.ReflectionRows(firstRow, endRow, firstColumn, endColumn, pixels.data(), stride);
    return pixels;
  }

  ReflectionAnimation Animation;
  ReflectionView View;
};

// What a scaled-down reflection shows, worked out from the picture: row ty
// is the picture scaled by area averaging at the row that holds the mirror
// row the frame shows in the middle of ty's span, or the background.
std::string CompareRippled(const std::vector<std::uint32_t>& shown, int stride, const ReflectionAnimation& animation,
                           int width, int pictureHeight, int previewHeight, int firstRow, int endRow,
                           int firstColumn, int endColumn) {
  const std::vector<int>& rows = animation.ShownRows();
  const int height = animation.Picture().Height();
  const Color background = animation.BackgroundColor();
  const int backgrounds[3] = {ColorBlue(background), ColorGreen(background), ColorRed(background)};
  return CompareArea(shown, stride, firstRow, endRow, firstColumn, endColumn, [&](int tx, int ty, int c) {
    const double middle = (ty + 0.5) * static_cast<double>(rows.size()) / previewHeight;
    const int mirrorRow = rows[static_cast<std::size_t>(middle)];
    if (mirrorRow < 0) return static_cast<double>(backgrounds[c]);
    const int scaledRow = static_cast<int>((height - 1 - mirrorRow + 0.5) * pictureHeight / height);
    return Averaged(animation.Picture(), width, pictureHeight, tx, scaledRow, c);
  });
}

TEST_F(ReflectionViewTest, ScaledDownShowsThePictureByAreaAveragingAndRipplesThatCopy) {
  struct Case {
    int width, pictureHeight, previewHeight;
  };
  // A half, a quarter, sizes that share pixels unevenly, and the full width
  // with fewer rows.
  const std::vector<Case> cases = {{31, 19, 17}, {15, 9, 8}, {40, 23, 20}, {7, 5, 4}, {1, 1, 1}, {61, 30, 27}};
  for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
    Animation.SetMode(mode);
    Animation.SetFrameIndex(-1);
    for (int frame = 0; frame < 3; ++frame) {
      Animation.AdvanceFrame();
      for (const Case& c : cases) {
        ASSERT_TRUE(View.SetPicture(Animation, c.width));
        ASSERT_TRUE(View.SetHeights(c.pictureHeight, c.previewHeight));
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.previewHeight) + " frame " +
                                  std::to_string(frame) + (mode == RippleMode::Regular ? " regular" : "");
        const std::vector<std::uint32_t> whole = Reflection(0, c.previewHeight, 0, c.width);
        EXPECT_EQ(CompareRippled(whole, c.width + 3, Animation, c.width, c.pictureHeight, c.previewHeight, 0,
                                 c.previewHeight, 0, c.width),
                  "")
            << where;
        // A part alone, as when only some rows are in view, is the same part.
        const int top = c.previewHeight / 3, bottom = c.previewHeight, left = c.width / 2;
        const std::vector<std::uint32_t> part = Reflection(top, bottom, left, c.width);
        EXPECT_EQ(CompareRippled(part, c.width - left + 3, Animation, c.width, c.pictureHeight, c.previewHeight, top,
                                 bottom, left, c.width),
                  "")
            << where << " part";

        std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.width * c.pictureHeight));
        View.PictureRows(0, c.pictureHeight, 0, c.width, picture.data(), c.width);
        EXPECT_EQ(CompareShown(picture, c.width, Animation.Picture(), c.width, c.pictureHeight, 0, c.pictureHeight,
                               0, c.width),
                  "")
            << where << " picture";
      }
    }
  }
}

// When the sizes divide evenly, the still reflection scaled down is the area
// average of the mirror itself, also after its height changes.
TEST(ReflectionView, AStillReflectionScaledEvenlyIsTheAveragedMirror) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Busy(60, 40)));
  ReflectionView view;
  for (const int divisor : {2, 4}) {
    ASSERT_TRUE(view.SetPicture(animation, 60 / divisor));
    for (const int percent : {90, 50}) {
      animation.SizePreview(percent);  // 36 and 20 rows, not rippled
      const int width = 60 / divisor, rows = animation.Preview().Height() / divisor;
      ASSERT_TRUE(view.SetHeights(40 / divisor, rows));
      std::vector<std::uint32_t> shown(static_cast<std::size_t>(width * rows));
      view.ReflectionRows(0, rows, 0, width, shown.data(), width);
      EXPECT_EQ(CompareShown(shown, width, animation.Preview(), width, rows, 0, rows, 0, width), "")
          << percent << " % at 1/" << divisor;
    }
  }
}

TEST_F(ReflectionViewTest, AtItsOwnSizeShowsTheFrameExactly) {
  Animation.AdvanceFrame();
  Animation.AdvanceFrame();
  ASSERT_TRUE(View.SetPicture(Animation, 61));
  ASSERT_TRUE(View.SetHeights(37, 33));
  const std::vector<std::uint32_t> shown = Reflection(0, 33, 0, 61);
  const Bitmap& frame = Animation.Preview();
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 61; ++x) {
      const std::uint8_t* p = frame.Row(y) + 3 * x;
      const std::uint32_t expected = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
      ASSERT_EQ(shown[static_cast<std::size_t>(y * 64 + x)], expected) << x << ", " << y;
    }
  }
}

// Rows [first, first + count) of rows given one by one, as a bitmap.
template <typename RowAt>
Bitmap RowsOf(int width, int first, int count, const RowAt& rowAt) {
  Bitmap rows(width, count, PixelFormat::Bits24);
  for (int y = 0; y < count; ++y) std::memcpy(rows.Row(y), rowAt(first + y), rows.RowBytes());
  return rows;
}

// With a water line, existing water, a fade or an overlay the view shows
// the frame's dry rows, overlay included, and its water: one to one as
// the animation composes them; scaled down, the dry rows by area averaging,
// plain water rippling the scaled rows it shows (the picture above the line,
// or under it) and composed water row by row, each scaled across.
TEST(ReflectionView, TheWaterShowsAsTheFrameHasIt) {
  auto overlay = std::make_shared<OverlayPicture>();
  ASSERT_TRUE(overlay->Allocate(70, 30));
  for (int y = 4; y < 30; ++y) {
    for (int x = 10; x < 40; ++x) {
      std::uint8_t* o = overlay->Row(y) + 4 * x;
      o[0] = 0x10, o[1] = 0xE0, o[2] = 0x70, o[3] = static_cast<std::uint8_t>(x < 25 ? 255 : 100);
    }
  }
  struct Case {
    const char* Name;
    WaterKind Kind;
    int Line, Fade;
    bool Overlaid;
    int Strength;
  };
  const Case cases[] = {{"mirror at 30, overlay above the line", WaterKind::Mirror, 30, 0, true, 200},
                        {"existing at 15", WaterKind::Existing, 15, 0, false, 100},
                        {"existing at 12, faded and overlaid", WaterKind::Existing, 12, 50, true, 150},
                        {"mirror at 25, faded", WaterKind::Mirror, 25, 80, false, 100}};
  for (const Case& c : cases) {
    ReflectionAnimation animation;
    ASSERT_TRUE(animation.SetPicture(Busy(61, 37)));
    WaterSettings water;
    water.Line = {WaterLineUnit::Rows, c.Line};
    water.Kind = c.Kind;
    water.FadePercent = c.Fade;
    water.StrengthPercent = c.Strength;
    if (c.Overlaid) water.Overlay = overlay;
    ASSERT_TRUE(animation.SetWater(water));
    animation.SizePreview(90);
    animation.AdvanceFrame();
    animation.AdvanceFrame();
    const int waterRows = static_cast<int>(animation.ShownRows().size());
    const Bitmap dry = RowsOf(61, 0, c.Line, [&](int y) { return animation.DryRow(y); });
    const bool mirror = c.Kind == WaterKind::Mirror;
    const Bitmap sourceRows = RowsOf(61, mirror ? 0 : c.Line, mirror ? c.Line : 37 - c.Line,
                                     [&](int y) { return animation.Picture().Row(y); });
    Bitmap frame;
    FrameRowScratch scratch;
    animation.ComposeFrame(1, frame, scratch);
    const Color background = animation.BackgroundColor();
    const int backgrounds[3] = {ColorBlue(background), ColorGreen(background), ColorRed(background)};

    struct Size {
      int Width, DryHeight, WaterHeight;
    };
    for (const Size size : {Size{61, c.Line, waterRows}, Size{30, c.Line / 2, waterRows / 2}, Size{13, 5, 4}}) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(size.Width));
      ReflectionView view;
      ASSERT_TRUE(view.SetPicture(animation, size.Width));
      ASSERT_TRUE(view.SetHeights(size.DryHeight, size.WaterHeight));
      std::vector<std::uint32_t> shown(static_cast<std::size_t>(size.Width * size.DryHeight));
      view.PictureRows(0, size.DryHeight, 0, size.Width, shown.data(), size.Width);
      EXPECT_EQ(CompareShown(shown, size.Width, dry, size.Width, size.DryHeight, 0, size.DryHeight, 0, size.Width),
                "");

      shown.assign(static_cast<std::size_t>(size.Width * size.WaterHeight), 0);
      view.ReflectionRows(0, size.WaterHeight, 0, size.Width, shown.data(), size.Width);
      const std::vector<int>& rows = animation.ShownRows();
      EXPECT_EQ(CompareArea(shown, size.Width, 0, size.WaterHeight, 0, size.Width,
                            [&](int tx, int ty, int channel) {
                              const int middle = (2 * ty + 1) * waterRows / (2 * size.WaterHeight);
                              if (!animation.PlainWater()) {
                                const Bitmap row = RowsOf(61, c.Line + middle, 1, [&](int y) { return frame.Row(y); });
                                return Averaged(row, size.Width, 1, tx, 0, channel);
                              }
                              const int sourceRow = rows[static_cast<std::size_t>(middle)];
                              if (sourceRow < 0) return static_cast<double>(backgrounds[channel]);
                              const int index = mirror ? 36 - sourceRow : sourceRow - c.Line;
                              const int scaledHeight = mirror ? size.DryHeight : size.WaterHeight;
                              const int scaledRow = (2 * index + 1) * scaledHeight / (2 * sourceRows.Height());
                              return Averaged(sourceRows, size.Width, scaledHeight, tx, scaledRow, channel);
                            }),
                "");
    }
  }
}

TEST_F(ReflectionViewTest, RefusesSizesLargerThanThePicture) {
  EXPECT_FALSE(View.SetPicture(Animation, 62));
  EXPECT_FALSE(View.SetPicture(Animation, 0));
  ASSERT_TRUE(View.SetPicture(Animation, 30));
  EXPECT_FALSE(View.SetHeights(38, 10));
  EXPECT_FALSE(View.SetHeights(10, 34));
  ReflectionAnimation empty;
  EXPECT_FALSE(View.SetPicture(empty, 1));
}

}  // namespace
}  // namespace vantel
