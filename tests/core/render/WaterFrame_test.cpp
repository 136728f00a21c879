// SPDX-License-Identifier: GPL-3.0-or-later
// The frames that the water settings make, seen through the animation: which
// rows of the picture each frame row shows, the ripple's strength and period,
// the fade and the overlay.
#include "render/WaterFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/ReflectionAnimation.h"

namespace vantel {
namespace {

constexpr std::uint8_t kRowMark = 0x5A;
constexpr std::uint8_t kBackgroundMark = 0xEE;
constexpr int kBackground = -1;

// Row i of the picture is blue = i's low byte, green = its high byte, red =
// kRowMark, so a frame row tells which picture row it shows. The top-left
// pixel alone differs: it is the background colour, and rows are read at
// column 1, where a background row is the only one marked kBackgroundMark.
Bitmap NumberedRows(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(y & 0xFF);
      p[1] = static_cast<std::uint8_t>(y >> 8);
      p[2] = kRowMark;
    }
  }
  bitmap.Row(0)[2] = kBackgroundMark;
  return bitmap;
}

Bitmap Flat(int width, int height, std::uint8_t value) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) std::memset(bitmap.Row(y), value, bitmap.RowBytes());
  return bitmap;
}

std::vector<int> DecodedRows(const Bitmap& frame) {
  std::vector<int> rows;
  for (int y = 0; y < frame.Height(); ++y) {
    const std::uint8_t* p = frame.Row(y) + 3;
    rows.push_back(p[2] == kBackgroundMark ? kBackground : p[0] | (p[1] << 8));
  }
  return rows;
}

WaterSettings Water(WaterKind kind, int line, int strength = 100) {
  WaterSettings water;
  water.Kind = kind;
  water.Line = {WaterLineUnit::Rows, line};
  water.StrengthPercent = strength;
  return water;
}

struct Animated {
  ReflectionAnimation Animation;
  FrameRowScratch Scratch;

  Animated(Bitmap picture, int percent, const WaterSettings& water, RippleMode mode = RippleMode::Perspective) {
    EXPECT_TRUE(Animation.SetPicture(std::move(picture)));
    EXPECT_TRUE(Animation.SetWater(water));
    Animation.SetMode(mode);
    Animation.SizePreview(percent);
  }
  Bitmap Frame(int index) {
    Bitmap frame;
    Animation.ComposeFrame(index, frame, Scratch);
    return frame;
  }
};

// The picture row that water row r shows for shift d: the renderer's rule
// on the water's own rows, above the line the row itself, past its last row
// the background.
int ExpectedRow(WaterKind kind, int pictureHeight, int line, int r, int d) {
  const int sourceHeight = kind == WaterKind::Mirror ? line : pictureHeight - line;
  int s = r + d;
  if (s < 0) s = r;
  if (s >= sourceHeight) return kBackground;
  return kind == WaterKind::Mirror ? line - 1 - s : line + s;
}

struct GeometryCase {
  WaterKind Kind;
  int Height, Line, Percent, FrameHeight;
};

// Without a shift the water is a plain mirror of the rows above the line or
// the picture itself, and the dry rows are the picture's.
TEST(WaterFrame, StillWaterShowsTheMirrorOrThePictureItself) {
  const GeometryCase cases[] = {
      {WaterKind::Mirror, 40, 40, 100, 80},   {WaterKind::Mirror, 40, 40, 90, 76},
      {WaterKind::Mirror, 40, 24, 100, 48},   {WaterKind::Mirror, 40, 25, 30, 25 + 8},
      {WaterKind::Mirror, 40, 1, 100, 2},     {WaterKind::Existing, 40, 24, 90, 40},
      {WaterKind::Existing, 40, 1, 30, 40},   {WaterKind::Existing, 40, 40, 100, 40},
  };
  for (const GeometryCase& c : cases) {
    for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
      SCOPED_TRACE("line " + std::to_string(c.Line) + (c.Kind == WaterKind::Mirror ? " mirror " : " existing ") +
                   std::to_string(c.Percent) + "%" + (mode == RippleMode::Regular ? " regular" : ""));
      Animated water(NumberedRows(3, c.Height), c.Percent, Water(c.Kind, c.Line, 0), mode);
      ASSERT_EQ(water.Animation.FrameHeight(), c.FrameHeight);
      EXPECT_EQ(water.Animation.SizeText(), "3x" + std::to_string(c.FrameHeight));
      const std::vector<int> rows = DecodedRows(water.Frame(2));
      for (int y = 0; y < c.FrameHeight; ++y) {
        const int expected = y < c.Line ? y : ExpectedRow(c.Kind, c.Height, c.Line, y - c.Line, 0);
        ASSERT_EQ(rows[static_cast<std::size_t>(y)], expected) << "frame row " << y;
      }
    }
  }
}

// At any strength, water row r is shifted by the mode's d(r), with the
// water's rows as the source height of the formulas.
TEST(WaterFrame, WaterRowsShiftByTheRipplesDistanceFromTheLine) {
  const GeometryCase cases[] = {{WaterKind::Mirror, 120, 120, 90, 0},
                                {WaterKind::Mirror, 120, 70, 100, 0},
                                {WaterKind::Existing, 120, 50, 100, 0},
                                {WaterKind::Existing, 300, 41, 100, 0}};
  for (const GeometryCase& c : cases) {
    for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
      for (int strength : {100, 250}) {
        SCOPED_TRACE("line " + std::to_string(c.Line) + (c.Kind == WaterKind::Mirror ? " mirror" : " existing") +
                     (mode == RippleMode::Regular ? " regular " : " perspective ") + std::to_string(strength) + "%");
        Animated water(NumberedRows(3, c.Height), c.Percent, Water(c.Kind, c.Line, strength), mode);
        water.Animation.SetFrameCount(7);
        const int sourceHeight = c.Kind == WaterKind::Mirror ? c.Line : c.Height - c.Line;
        const double wl = RegularWaveConstant(kRippleLengthSetting.Default);
        for (int frame : {0, 3, 6}) {
          const std::vector<int> rows = DecodedRows(water.Frame(frame));
          const double phase = FramePhase(frame, 7);
          for (int r = 0; c.Line + r < static_cast<int>(rows.size()); ++r) {
            const int d = mode == RippleMode::Perspective ? PerspectiveShift(r, sourceHeight, phase, strength)
                                                          : RegularShift(r, wl, phase, strength);
            ASSERT_EQ(rows[static_cast<std::size_t>(c.Line + r)], ExpectedRow(c.Kind, c.Height, c.Line, r, d))
                << "frame " << frame << " water row " << r;
          }
        }
      }
    }
  }
}

// The regular mode's values on rows 30 to 40 of frame 1 of 5 at wave length
// 2, scaled: 14.266, 10.372, 3.327, -4.944, -11.890, -15.650, -15.217,
// -10.706, -3.327, 4.944, 11.890.
TEST(WaterFrame, StrengthScalesTheShiftBeforeItIsTruncated) {
  struct Case {
    int Strength;
    std::vector<int> Shifts;
  };
  const Case cases[] = {{0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                        {50, {7, 5, 1, -2, -5, -7, -7, -5, -1, 2, 5}},
                        {100, {14, 10, 3, -4, -11, -15, -15, -10, -3, 4, 11}},
                        {200, {28, 20, 6, -9, -23, -31, -30, -21, -6, 9, 23}}};
  const double wl = RegularWaveConstant(2);
  for (const Case& c : cases) {
    std::vector<int> shifts;
    for (int y = 30; y <= 40; ++y) shifts.push_back(RegularShift(y, wl, FramePhase(1, 5), c.Strength));
    EXPECT_EQ(shifts, c.Shifts) << c.Strength << "%";
  }
}

TEST(WaterFrame, TheDesignedPeriodsAreTheDesignedRipple) {
  for (int waveLength = 1; waveLength <= 3; ++waveLength) {
    EXPECT_EQ(RegularWaveConstantForPeriod(RipplePeriodRows(waveLength)), RegularWaveConstant(waveLength));
    for (int frame = 0; frame < 30; ++frame) {
      std::vector<int> designed, periodic;
      RegularRowSources(500, 450, frame, 30, waveLength, designed);
      RippleRowSources({RippleMode::Regular, 100, RipplePeriodRows(waveLength)}, 500, 450, frame, 30, periodic);
      ASSERT_EQ(periodic, designed) << "wave length " << waveLength << " frame " << frame;
    }
  }
}

// From row 32 on the amplitude is constant, so the shifts repeat with the
// period; a frame index of the frame count is frame 0 again.
TEST(WaterFrame, RegularShiftsRepeatEveryPeriodAndTheLoopCloses) {
  for (int period : {4, 9, 10, 25, 37, 100, 400}) {
    Animated water(NumberedRows(2, 1 + 32 + 4 * period + 80), 100, Water(WaterKind::Existing, 1, 100),
                   RippleMode::Regular);
    WaterSettings settings = water.Animation.Water();
    settings.WavelengthRows = period;
    ASSERT_TRUE(water.Animation.SetWater(settings));
    water.Animation.SetFrameCount(7);
    const std::vector<int> rows = DecodedRows(water.Frame(3));
    const auto shift = [&](int r) { return rows[static_cast<std::size_t>(1 + r)] - (1 + r); };
    for (int r = 32; r < 32 + 3 * period; ++r) ASSERT_EQ(shift(r + period), shift(r)) << period << " row " << r;

    std::vector<int> first, wrapped;
    const RippleShape shape{RippleMode::Regular, 250, period};
    RippleRowSources(shape, 300, 300, 0, 7, first);
    RippleRowSources(shape, 300, 300, 7, 7, wrapped);
    EXPECT_EQ(first, wrapped) << period;
  }
}

TEST(WaterFrame, FadeBlendsTowardTheTintWithDistanceFromTheLine) {
  const Color tint = MakeColor(0x10, 0x80, 0xF0);
  struct Case {
    WaterKind Kind;
    int Line, Fade;
  };
  for (const Case& c : {Case{WaterKind::Mirror, 30, 100}, Case{WaterKind::Existing, 10, 100},
                        Case{WaterKind::Mirror, 30, 60}, Case{WaterKind::Existing, 10, 0}}) {
    SCOPED_TRACE(std::to_string(c.Fade) + "% " + (c.Kind == WaterKind::Mirror ? "mirror" : "existing"));
    WaterSettings settings = Water(c.Kind, c.Line);
    settings.FadePercent = c.Fade;
    settings.Tint = tint;
    // 23 pixels: the row is mixed 48 bytes at a time and the rest one by one.
    Animated water(Flat(23, 30, 200), 100, settings);
    const Bitmap frame = water.Frame(1);
    const int waterRows = frame.Height() - c.Line;
    for (int r = 0; r < waterRows; ++r) {
      // A flat picture ripples into itself: only the fade changes it.
      const double share = c.Fade / 100.0 * (r + 1) / waterRows;
      const std::uint8_t channels[] = {ColorBlue(tint), ColorGreen(tint), ColorRed(tint)};
      for (int i = 0; i < 3 * frame.Width(); ++i) {
        const double expected = 200 + (channels[i % 3] - 200) * share;
        ASSERT_LE(std::abs(frame.Row(c.Line + r)[i] - expected), 1.0) << "water row " << r << " byte " << i;
      }
    }
    for (int y = 0; y < c.Line; ++y) EXPECT_EQ(frame.Row(y)[0], 200) << "dry row " << y;
  }
}

// An overlay of bands 7 pixels wide, opaque, transparent and half (so that
// a half band is mixed 16 bytes at a time and the rest one by one), taller
// and wider than the frame, so that it is cut to it.
TEST(WaterFrame, OverlayCoversTheFrameByItsAlpha) {
  auto overlay = std::make_shared<OverlayPicture>();
  ASSERT_TRUE(overlay->Allocate(35, 200));
  const std::uint8_t alphaOf[] = {255, 0, 128};
  for (int y = 0; y < overlay->Height(); ++y) {
    for (int x = 0; x < overlay->Width(); ++x) {
      std::uint8_t* o = overlay->Row(y) + 4 * x;
      o[0] = 0x20, o[1] = 0x40, o[2] = 0xF0, o[3] = alphaOf[x / 7 % 3];
    }
  }
  for (WaterKind kind : {WaterKind::Mirror, WaterKind::Existing}) {
    WaterSettings settings = Water(kind, 25);
    settings.FadePercent = 40;
    Animated bare(NumberedRows(30, 40), 100, settings);
    settings.Overlay = overlay;
    Animated covered(NumberedRows(30, 40), 100, settings);
    for (int index = 0; index < 5; ++index) {
      const Bitmap under = bare.Frame(index);
      const Bitmap over = covered.Frame(index);
      ASSERT_EQ(over.Height(), under.Height());
      for (int y = 0; y < over.Height(); ++y) {
        for (int x = 0; x < over.Width(); ++x) {
          const std::uint8_t* o = overlay->Row(y) + 4 * x;
          for (int c = 0; c < 3; ++c) {
            const double a = o[3] / 255.0;
            const double expected = under.Row(y)[3 * x + c] * (1 - a) + o[c] * a;
            ASSERT_LE(std::abs(over.Row(y)[3 * x + c] - expected), 1.0)
                << "frame " << index << " (" << x << ", " << y << ") alpha " << int{o[3]};
            if (o[3] == 0) {
              ASSERT_EQ(over.Row(y)[3 * x + c], under.Row(y)[3 * x + c]);
            }
          }
        }
      }
    }
  }
}

// The frames that the exports and the window read row by row, or as the
// preview, are the composed ones.
TEST(WaterFrame, RowsPreviewAndComposedFrameAgree) {
  auto overlay = std::make_shared<OverlayPicture>();
  ASSERT_TRUE(overlay->Allocate(5, 30));
  for (int y = 0; y < 30; ++y) overlay->Row(y)[4 * 2 + 3] = static_cast<std::uint8_t>(y * 8);
  WaterSettings settings = Water(WaterKind::Existing, 18, 300);
  settings.FadePercent = 70;
  settings.Overlay = overlay;
  for (WaterSettings water : {settings, Water(WaterKind::Mirror, 20, 180), WaterSettings{}}) {
    Animated composed(NumberedRows(6, 40), 80, water, RippleMode::Regular);
    Animated advanced(NumberedRows(6, 40), 80, water, RippleMode::Regular);
    const ReflectionAnimation& animation = composed.Animation;
    EXPECT_EQ(animation.PlainWater(), !water.Overlay && water.FadePercent == 0);
    for (int index = 0; index < 5; ++index) {
      const Bitmap frame = composed.Frame(index);
      FrameRowScratch scratch;
      animation.BeginFrameRows(index, scratch);
      for (int y = 0; y < frame.Height(); ++y) {
        ASSERT_EQ(std::memcmp(animation.FrameRow(y, scratch), frame.Row(y), frame.RowBytes()), 0) << y;
      }
      composed.Animation.NextFrame();
      advanced.Animation.AdvanceFrame();
      for (const ReflectionAnimation* shown : {&composed.Animation, &advanced.Animation}) {
        const Bitmap& preview = shown->Preview();
        ASSERT_EQ(preview.Height(), frame.Height() - animation.WaterLine());
        for (int y = 0; y < preview.Height(); ++y) {
          ASSERT_EQ(std::memcmp(preview.Row(y), frame.Row(animation.WaterLine() + y), frame.RowBytes()), 0) << y;
        }
      }
    }
  }
}

// The designed settings, given or left as they are, draw what the designed
// renderers draw from the whole mirror.
TEST(WaterFrame, DefaultsAreTheDesignedFrame) {
  WaterSettings spelledOut;
  spelledOut.Line = {WaterLineUnit::Rows, 64};
  for (const WaterSettings& water : {WaterSettings{}, spelledOut}) {
    for (int waveLength = 1; waveLength <= 3; ++waveLength) {
      for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
        Animated animated(NumberedRows(7, 64), 90, water, mode);
        animated.Animation.SetWaveLength(waveLength);
        EXPECT_EQ(animated.Animation.WaveLength(), waveLength);
        ASSERT_TRUE(animated.Animation.PlainWater());
        ASSERT_EQ(animated.Animation.WaterLine(), 64);
        for (int index = 0; index < 5; ++index) {
          const Bitmap frame = animated.Frame(index);
          Bitmap expected(7, PercentOfRows(64, 90), PixelFormat::Bits24);
          BackgroundRow row;
          if (mode == RippleMode::Perspective) {
            RenderPerspective(animated.Animation.MirrorBmp(), expected, index, 5, animated.Animation.BackgroundColor(),
                              row);
          } else {
            RenderRegular(animated.Animation.MirrorBmp(), expected, index, 5, waveLength,
                          animated.Animation.BackgroundColor(), row);
          }
          ASSERT_EQ(frame.Height(), 64 + expected.Height());
          for (int y = 0; y < frame.Height(); ++y) {
            const std::uint8_t* want = y < 64 ? animated.Animation.Picture().Row(y) : expected.Row(y - 64);
            ASSERT_EQ(std::memcmp(frame.Row(y), want, frame.RowBytes()), 0) << "frame " << index << " row " << y;
          }
        }
      }
    }
  }
}

TEST(WaterFrame, WaterLineInRowsOrPercentStaysInsideThePicture) {
  struct Case {
    WaterLine Line;
    int Height, Rows;
  };
  const Case cases[] = {{{WaterLineUnit::Percent, 100}, 37, 37}, {{WaterLineUnit::Percent, 50}, 5, 2},
                        {{WaterLineUnit::Percent, 60}, 1080, 648}, {{WaterLineUnit::Percent, 1}, 10, 1},
                        {{WaterLineUnit::Rows, 0}, 10, 1},        {{WaterLineUnit::Rows, 11}, 10, 10},
                        {{WaterLineUnit::Rows, 4}, 10, 4},        {{WaterLineUnit::Percent, 100}, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(WaterLineRows(c.Line, c.Height), c.Rows)
        << c.Line.Value << (c.Line.Unit == WaterLineUnit::Percent ? "%" : " rows") << " of " << c.Height;
  }
}

// A change of the frame's rows starts the animation over, unrippled; any
// other change shows in the frame that is up.
TEST(WaterFrame, SettingTheWaterRedrawsThePreview) {
  Animated water(Flat(4, 20, 100), 100, WaterSettings{});
  water.Animation.NextFrame();
  water.Animation.NextFrame();
  WaterSettings settings = water.Animation.Water();
  settings.FadePercent = 100;
  settings.Tint = MakeColor(0, 0, 0);
  ASSERT_TRUE(water.Animation.SetWater(settings));
  EXPECT_EQ(water.Animation.FrameIndex(), 1);
  const Bitmap& preview = water.Animation.Preview();
  EXPECT_EQ(preview.Row(preview.Height() - 1)[0], 0);

  settings.Line = {WaterLineUnit::Rows, 8};
  settings.Kind = WaterKind::Existing;
  ASSERT_TRUE(water.Animation.SetWater(settings));
  EXPECT_EQ(water.Animation.FrameIndex(), -1);
  EXPECT_EQ(water.Animation.Preview().Height(), 12);
  EXPECT_EQ(water.Animation.SizeText(), "4x20");
}

}  // namespace
}  // namespace vantel
