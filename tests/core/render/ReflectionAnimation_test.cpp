// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionAnimation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vantel {
namespace {

// Checks the reflection animation from the outside: a picture goes in, SizePreview sets the height
// of the reflection, and frames are then stepped, drawn aside or shown. The pictures are gradients
// whose blue is the row and whose green is the column, so a misplaced row shows up in a byte
// comparison. Setting the picture and sizing the preview come before any frame is drawn. Stepping
// moves the index on before drawing, which is why a test that wants frame n sets the index to n -
// 1.
Bitmap Gradient(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(y);
      p[1] = static_cast<std::uint8_t>(x);
      p[2] = static_cast<std::uint8_t>(x + y);
    }
  }
  return bitmap;
}

// Compares as many bytes as a row of the first bitmap has, so both must have the same width and
// format.
bool SameRows(const Bitmap& a, int rowA, const Bitmap& b, int rowB) {
  return std::memcmp(a.Row(rowA), b.Row(rowB), a.RowBytes()) == 0;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!SameRows(a, y, b, y)) return false;
  }
  return true;
}

TEST(ReflectionAnimation, MirrorIsThePictureUpsideDown) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Gradient(7, 5)));
  const Bitmap& mirror = animation.MirrorBmp();
  ASSERT_EQ(mirror.Height(), 5);
  for (int y = 0; y < 5; ++y) EXPECT_TRUE(SameRows(mirror, y, animation.Picture(), 4 - y)) << y;
}

TEST(ReflectionAnimation, RefusesPalettePictures) {
  ReflectionAnimation animation;
  EXPECT_FALSE(animation.SetPicture(Bitmap(4, 4, PixelFormat::Bits8)));
  EXPECT_FALSE(animation.HasPicture());
}

TEST(ReflectionAnimation, PreviewHeightRoundsHalfToEven) {
  struct Case {
    int Height, Percent, Rows;
  };
  // The ties decide the rule: 90% of 5 is 4.5 and gives 4, 90% of 15 is 13.5 and gives 14, and 50%
  // of 1 is 0.5 and gives 0.
  const Case cases[] = {{5, 90, 4}, {15, 90, 14}, {1, 30, 0}, {1, 50, 0}, {1, 100, 1}, {100, 90, 90}, {3, 50, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReflectionAnimation::PreviewHeightFor(c.Height, c.Percent), c.Rows) << c.Height << " at " << c.Percent;
  }
}

TEST(ReflectionAnimation, SizePreviewShowsTheUnrippledMirror) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Gradient(200, 100)));
  // Puts a rippled frame up first, so that SizePreview has something to reset.
  animation.NextFrame();
  animation.SizePreview(90);
  EXPECT_EQ(animation.Preview().Width(), 200);
  EXPECT_EQ(animation.Preview().Height(), 90);
  // The height counts the picture and its reflection: 100 + 90 rows.
  EXPECT_EQ(animation.SizeText(), "200x190");
  EXPECT_EQ(animation.FrameIndex(), -1);
  for (int y = 0; y < 90; ++y) EXPECT_TRUE(SameRows(animation.Preview(), y, animation.MirrorBmp(), y)) << y;
}

TEST(ReflectionAnimation, OneRowPictureAtThirtyPercentHasNoReflection) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Gradient(10, 1)));
  // 30% of one row is 0.3, which rounds to no rows at all.
  animation.SizePreview(30);
  EXPECT_EQ(animation.Preview().Height(), 0);
  animation.NextFrame();  // renders nothing, must not fail
  EXPECT_EQ(animation.SizeText(), "10x1");
}

TEST(ReflectionAnimation, FramesWrapAndChangingTheCountRestartsAtZero) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Gradient(8, 40)));
  animation.SizePreview(100);
  // Sizing leaves the index at -1, so the first step gives frame 0; the default count of 5 then
  // wraps after frame 4.
  for (int expected : {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}) {
    animation.NextFrame();
    EXPECT_EQ(animation.FrameIndex(), expected);
  }
  // The index is 4 here. Merely wrapping at the new count would give (4 + 1) % 3 = 2, so a 0 shows
  // that the count change restarts the loop.
  animation.SetFrameCount(3);
  animation.NextFrame();
  EXPECT_EQ(animation.FrameIndex(), 0);
}

TEST(ReflectionAnimation, SameFrameAndSettingsGiveTheSamePicture) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Gradient(16, 64)));
  animation.SizePreview(100);
  for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
    animation.SetMode(mode);
    animation.SetFrameIndex(1);
    animation.NextFrame();
    // A clone is needed because the next step redraws the preview.
    const Bitmap frame2 = animation.Preview().Clone();
    animation.NextFrame();
    // Neighbouring frames must differ, or the match below would prove nothing.
    EXPECT_FALSE(SamePixels(frame2, animation.Preview()));
    animation.SetFrameIndex(1);
    animation.NextFrame();
    EXPECT_TRUE(SamePixels(frame2, animation.Preview()));
  }
}

TEST(ReflectionAnimation, AnAdvancedFrameIsTheRenderedOneOnceItsPixelsAreRead) {
  ReflectionAnimation advanced, rendered;
  for (ReflectionAnimation* animation : {&advanced, &rendered}) {
    ASSERT_TRUE(animation->SetPicture(Gradient(16, 64)));
    animation->SizePreview(70);
  }
  for (int i = 0; i < static_cast<int>(advanced.ShownRows().size()); ++i) {
    ASSERT_EQ(advanced.ShownRows()[static_cast<std::size_t>(i)], i) << "unrippled";
  }
  for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
    advanced.SetMode(mode);
    rendered.SetMode(mode);
    // Seven steps go past the default five frames, so the wrap is covered too.
    for (int frame = 0; frame < 7; ++frame) {
      advanced.AdvanceFrame();
      rendered.NextFrame();
      // The index and the shown rows are compared before Preview() is called, so they have to be
      // right before the pixels are read.
      EXPECT_EQ(advanced.FrameIndex(), rendered.FrameIndex());
      EXPECT_EQ(advanced.ShownRows(), rendered.ShownRows());
      EXPECT_TRUE(SamePixels(advanced.Preview(), rendered.Preview())) << frame;
    }
    // A frame drawn aside and then shown (as parallel exports do) shows its
    // own rows in views too.
    Bitmap aside;
    BackgroundRow row;
    advanced.RenderFrame(2, aside, row);
    advanced.ShowFrame(2, aside);
    // Stepping from 1 brings the other animation to frame 2 as well, which also lets both enter
    // the next mode at the same index.
    rendered.SetFrameIndex(1);
    rendered.NextFrame();
    EXPECT_EQ(advanced.ShownRows(), rendered.ShownRows());
  }
}

// Frames drawn on the side match NextFrame's and leave the animation alone
// until one of them is shown.
TEST(ReflectionAnimation, RenderFrameDrawsAsideAndShowFrameMakesItCurrent) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Gradient(16, 64)));
  animation.SizePreview(90);
  animation.SetFrameCount(6);
  for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
    SCOPED_TRACE(mode == RippleMode::Perspective ? "perspective" : "regular");
    animation.SetMode(mode);
    // The step below moves from 3 to frame 4, the reference for the frame drawn aside.
    animation.SetFrameIndex(3);
    animation.NextFrame();
    const Bitmap frame4 = animation.Preview().Clone();

    Bitmap aside;  // sized by RenderFrame
    BackgroundRow row;
    animation.RenderFrame(4, aside, row);
    EXPECT_TRUE(SamePixels(aside, frame4));
    // Draws a different frame into the same bitmap; the animation must still be at frame 4 with
    // its pixels unchanged.
    animation.RenderFrame(1, aside, row);
    EXPECT_EQ(animation.FrameIndex(), 4);
    EXPECT_TRUE(SamePixels(animation.Preview(), frame4));

    // Taken before ShowFrame, so that a swapped buffer would show as a changed address.
    const std::uint8_t* previewPixels = animation.Preview().Row(0);
    animation.ShowFrame(1, aside);
    EXPECT_EQ(animation.FrameIndex(), 1);
    EXPECT_EQ(animation.Preview().Row(0), previewPixels);  // copied, not swapped
    // Stepping from 0 draws frame 1 the ordinary way, which must equal the copy that ShowFrame put
    // up.
    animation.SetFrameIndex(0);
    const Bitmap shown = animation.Preview().Clone();
    animation.NextFrame();
    EXPECT_TRUE(SamePixels(animation.Preview(), shown));
  }
}

TEST(ReflectionAnimation, BackgroundIsTheTopLeftPixelReadEachFrame) {
  Bitmap picture = Gradient(4, 4);
  // Pixels are stored blue, green, red, while MakeColor takes red, green, blue, hence the reversed
  // order in the expectation.
  picture.Row(0)[0] = 0x33;
  picture.Row(0)[1] = 0x22;
  picture.Row(0)[2] = 0x11;
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(std::move(picture)));
  EXPECT_EQ(animation.BackgroundColor(), MakeColor(0x11, 0x22, 0x33));
}

TEST(ReflectionAnimation, WideningThePictureKeepsRendering) {
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Gradient(20, 30)));
  animation.SizePreview(100);
  animation.NextFrame();
  // Goes from 20 to 6000 pixels across on the same object after a frame was drawn, so anything
  // still sized for the narrow rows would be too short.
  ASSERT_TRUE(animation.SetPicture(Gradient(6000, 30)));
  animation.SizePreview(100);
  animation.SetFrameIndex(0);
  animation.NextFrame();
  EXPECT_EQ(animation.Preview().Width(), 6000);
}

}  // namespace
}  // namespace vantel
