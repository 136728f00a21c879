// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/WaveRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantel {
namespace {

// Renders pictures whose rows carry their own number, then decodes each destination row to learn
// which source row the renderer copied there. The decoded rows are held against worked examples,
// against the shift functions and against the row lists that the two RowSources functions give.
// Perspective and regular mode share the same helpers, with -1 standing for a row of background. A
// BackgroundRow is handed to every render call and may be reused from one call to the next.
constexpr Color kBackground = MakeColor(0xEE, 0xDD, 0xCC);
// Source rows count from 0, so -1 can't be mistaken for one. The RowSources functions must use the
// same value, since their lists are compared directly with the decoded rows.
constexpr int kBackgroundRowMark = -1;

// A source whose row r is filled with pixels (blue = r low byte, green =
// r high byte, red = 0x11), so every destination row tells where it came from.
Bitmap NumberedRows(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(y & 0xFF);
      // The high byte is needed as soon as a source has more than 256 rows, as in the 400-row case
      // below: row 300 is stored as blue 44, green 1.
      row[3 * x + 1] = static_cast<std::uint8_t>(y >> 8);
      // Red differs from the background's 0xEE, so no numbered row can decode as background,
      // whatever its number.
      row[3 * x + 2] = 0x11;
    }
  }
  return bitmap;
}

// The source row each destination row holds, or kBackgroundRowMark.
std::vector<int> SourceRows(const Bitmap& destination) {
  std::vector<int> rows;
  for (int y = 0; y < destination.Height(); ++y) {
    const std::uint8_t* row = destination.Row(y);
    const int last = 3 * (destination.Width() - 1);
    // Comparing the red byte of the last pixel with that of the first catches a row that is
    // picture at one end and background at the other.
    EXPECT_EQ(row[last + 2], row[2]) << "row " << y << " is not one whole source row";
    if (row[0] == ColorBlue(kBackground) && row[1] == ColorGreen(kBackground) &&
        row[2] == ColorRed(kBackground)) {
      rows.push_back(kBackgroundRowMark);
    } else {
      // Reverses the split made in NumberedRows: blue 44 and green 1 give 44 + 256 = 300.
      rows.push_back(row[0] | (row[1] << 8));
    }
  }
  return rows;
}

// Both ends are included, hence the + 1: Slice(rows, 0, 11) returns twelve values. The caller must
// keep last below rows.size(), as nothing is checked here.
std::vector<int> Slice(const std::vector<int>& rows, int first, int last) {
  return {rows.begin() + first, rows.begin() + last + 1};
}

TEST(WaveRenderer, PerspectiveWorkedExample) {
  const Bitmap source = NumberedRows(4, 100);
  Bitmap destination(4, 100, PixelFormat::Bits24);
  BackgroundRow background;
  RenderPerspective(source, destination, 1, 5, kBackground, background);
  const std::vector<int> rows = SourceRows(destination);

  // The sources need not rise steadily: row 6 shows source row 7, while row 7 shows row 6.
  EXPECT_EQ(Slice(rows, 0, 11), (std::vector<int>{0, 2, 3, 3, 4, 5, 7, 6, 9, 10, 10, 12}));
  // Row 94 has shift 5 and shows row 99, the last of the source. Row 95 has shift 6 and would need
  // row 101, so background starts there.
  EXPECT_EQ(Slice(rows, 90, 99), (std::vector<int>{90, 93, 95, 97, 99, -1, -1, -1, -1, -1}));
  const double phase = FramePhase(1, 5);
  const int shifts[] = {0, 2, 3, 4, 5, 6, 7, 7, 7, 7};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PerspectiveShift(90 + i, 100, phase), shifts[i]) << 90 + i;
  // Row 0 would need source row -1, yet the render above shows row 0 there: a row whose shift
  // leads above the source shows itself.
  EXPECT_EQ(PerspectiveShift(0, 100, phase), -1);
}

TEST(WaveRenderer, RegularWorkedExample) {
  const double phase = FramePhase(1, 5);
  const double wl = RegularWaveConstant(2);
  const int firstRows[] = {0, 0, 0, 0, 1, 2, 2, 2, 0, -1, -3, -5};
  for (int y = 0; y < 12; ++y) EXPECT_EQ(RegularShift(y, wl, phase), firstRows[y]) << "row " << y;
  // These are the shifts of rows 30 to 40, hence the index y - 30. They show a swing from 14 down
  // to -15 and back up.
  const int laterRows[] = {14, 10, 3, -4, -11, -15, -15, -10, -3, 4, 11};
  for (int y = 30; y <= 40; ++y) EXPECT_EQ(RegularShift(y, wl, phase), laterRows[y - 30]) << "row " << y;

  const Bitmap source = NumberedRows(3, 100);
  // The destination is lower than the source, which the renderer must accept. The twelve rows
  // checked stay inside the source, for example row 11 with shift -5 shows row 6, so no background
  // marker enters the comparison.
  Bitmap destination(3, 90, PixelFormat::Bits24);
  BackgroundRow background;
  RenderRegular(source, destination, 1, 5, 2, kBackground, background);
  const std::vector<int> rows = SourceRows(destination);
  for (int y = 0; y < 12; ++y) EXPECT_EQ(rows[static_cast<std::size_t>(y)], y + firstRows[y]) << "row " << y;
}

// On these rows the sine is exactly +-1/2 and the product sits on an integer;
// only extended precision truncates them the way the reference does.
TEST(WaveRenderer, RegularRowsOnExactHalfSines) {
  const double phase = FramePhase(0, 5);
  const double wl = RegularWaveConstant(2);
  const int rows[] = {71, 73, 83, 85, 95, 97, 107, 109, 119, 121, 127, 131};
  const int shifts[] = {-8, 7, -8, 7, -8, 7, -8, 7, -8, 7, -7, -8};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(RegularShift(rows[i], wl, phase), shifts[i]) << "row " << rows[i];

  const Bitmap source = NumberedRows(2, 150);
  // 135 rows are enough to hold row 131, the highest one listed. With 150 source rows each shifted
  // row still exists, the furthest being 121 + 7 = 128.
  Bitmap destination(2, 135, PixelFormat::Bits24);
  BackgroundRow background;
  RenderRegular(source, destination, 0, 5, 2, kBackground, background);
  const std::vector<int> chosen = SourceRows(destination);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(chosen[static_cast<std::size_t>(rows[i])], rows[i] + shifts[i]) << "row " << rows[i];
  }
}

// Unlike perspective mode, which gives row 0 a shift of -1 in the worked example, regular mode
// must not reach above the source for any row, frame and wave length tried here.
TEST(WaveRenderer, RegularModeNeverShiftsRowZeroNorPointsAboveTheSource) {
  for (int waveLength = 1; waveLength <= 3; ++waveLength) {
    const double wl = RegularWaveConstant(waveLength);
    for (int frame = 0; frame < 30; ++frame) {
      const double phase = FramePhase(frame, 30);
      EXPECT_EQ(RegularShift(0, wl, phase), 0);
      for (int y = 1; y < 200; ++y) EXPECT_GE(y + RegularShift(y, wl, phase), 0);
    }
  }
}

TEST(WaveRenderer, FrameCountLoopsBackToFrameZero) {
  const Bitmap source = NumberedRows(2, 60);
  Bitmap first(2, 54, PixelFormat::Bits24);
  Bitmap wrapped(2, 54, PixelFormat::Bits24);
  BackgroundRow background;
  RenderPerspective(source, first, 0, 7, kBackground, background);
  RenderPerspective(source, wrapped, 7, 7, kBackground, background);
  EXPECT_EQ(SourceRows(first), SourceRows(wrapped));
  // Both bitmaps are rendered over again, so the second comparison sees only regular rows.
  RenderRegular(source, first, 0, 7, 3, kBackground, background);
  RenderRegular(source, wrapped, 7, 7, 3, kBackground, background);
  EXPECT_EQ(SourceRows(first), SourceRows(wrapped));
}

TEST(WaveRenderer, RowSourcesNameTheRowsTheRenderersCopy) {
  struct Case {
    bool perspective;
    // waveLength matters to the regular cases only; the perspective calls take no such argument.
    int sourceHeight, height, frame, frameCount, waveLength;
  };
  // Reflections as high as the picture and lower, rows that fall above the
  // source and below it (background), every wave length.
  const std::vector<Case> cases = {{true, 100, 90, 0, 5, 2},  {true, 100, 100, 3, 5, 2}, {true, 7, 3, 1, 2, 2},
                                   {true, 400, 120, 29, 30, 2}, {false, 100, 90, 0, 5, 1}, {false, 100, 100, 4, 5, 2},
                                   {false, 40, 40, 2, 7, 3},   {false, 1, 1, 0, 2, 2}};
  for (const Case& c : cases) {
    const Bitmap source = NumberedRows(3, c.sourceHeight);
    Bitmap rendered(3, c.height, PixelFormat::Bits24);
    BackgroundRow row;
    std::vector<int> sources;
    if (c.perspective) {
      RenderPerspective(source, rendered, c.frame, c.frameCount, kBackground, row);
      PerspectiveRowSources(c.sourceHeight, c.height, c.frame, c.frameCount, sources);
    } else {
      RenderRegular(source, rendered, c.frame, c.frameCount, c.waveLength, kBackground, row);
      RegularRowSources(c.sourceHeight, c.height, c.frame, c.frameCount, c.waveLength, sources);
    }
    // Comparing whole vectors also checks the length: the list must hold exactly one entry per
    // destination row, with -1 where the renderer paints background.
    EXPECT_EQ(sources, SourceRows(rendered)) << c.perspective << " " << c.sourceHeight << " " << c.frame;
  }
}

TEST(WaveRenderer, EmptyDestinationIsLeftAloneButTheRowIsFilled) {
  const Bitmap source = NumberedRows(5, 10);
  Bitmap destination(5, 0, PixelFormat::Bits24);
  BackgroundRow background;
  RenderPerspective(source, destination, 0, 5, kBackground, background);
  // Five pixels of three bytes make 15. This has to be an ASSERT, because the lines below index up
  // to byte 14, the red of the last pixel.
  ASSERT_GE(background.Bytes.size(), 15u);
  EXPECT_EQ(background.Bytes[12], ColorBlue(kBackground));
  EXPECT_EQ(background.Bytes[13], ColorGreen(kBackground));
  EXPECT_EQ(background.Bytes[14], ColorRed(kBackground));
}

// A picture wider than the design's 5,001-pixel row limit gets the rows of
// the worked example (frame 1 of 5, 100 %) and every other row as a narrow
// picture of the same height does, the background reaching its last pixel.
TEST(WaveRenderer, PicturesWiderThanOldRowLimitRender) {
  const Bitmap source = NumberedRows(6000, 100);
  Bitmap destination(6000, 100, PixelFormat::Bits24);
  BackgroundRow background;
  RenderPerspective(source, destination, 1, 5, kBackground, background);
  const std::vector<int> rows = SourceRows(destination);
  EXPECT_EQ(Slice(rows, 0, 11), (std::vector<int>{0, 2, 3, 3, 4, 5, 7, 6, 9, 10, 10, 12}));
  EXPECT_EQ(Slice(rows, 90, 99), (std::vector<int>{90, 93, 95, 97, 99, -1, -1, -1, -1, -1}));

  const Bitmap narrowSource = NumberedRows(4, 100);
  Bitmap narrow(4, 100, PixelFormat::Bits24);
  RenderPerspective(narrowSource, narrow, 1, 5, kBackground, background);
  // Source rows depend on the heights and the frame, not on the width, so all 100 rows must match.
  EXPECT_EQ(rows, SourceRows(narrow));

  // Row 99 is background, and 5999 is its last pixel. SourceRows compares only the red byte there,
  // so the full colour is checked here.
  const std::uint8_t* last = destination.Row(99) + 3 * 5999;
  EXPECT_EQ(last[0], ColorBlue(kBackground));
  EXPECT_EQ(last[1], ColorGreen(kBackground));
  EXPECT_EQ(last[2], ColorRed(kBackground));
}

}  // namespace
}  // namespace vantel
