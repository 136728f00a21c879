// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoWriter.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "FileSizeLimit.h"
#include "MediaTools.h"
#include "TestFiles.h"
#include "render/ReflectionAnimation.h"
#include "video/EvenFrame.h"

// The next allocation of exactly GuardedBytes bytes ends flush against a page
// that cannot be read, so that reading one byte past its end faults: how a
// test shows that a library reads nothing beyond a frame's pixels. A Bitmap
// takes its pixels with one operator new of that size. Every form of
// operator new that pairs with the plain delete is replaced, so that each
// block goes back the way it came (AddressSanitizer checks that).
namespace {
std::size_t GuardedBytes = 0;
void* GuardedBlock = nullptr;
void* GuardedMapping = nullptr;
std::size_t GuardedMappingBytes = 0;

void* Allocate(std::size_t size) noexcept {
  if (size == 0 || size != GuardedBytes || GuardedBlock != nullptr) return std::malloc(size == 0 ? 1 : size);
  GuardedBytes = 0;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t readable = (size + page - 1) / page * page;
  void* mapping = ::mmap(nullptr, readable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  if (::mprotect(static_cast<char*>(mapping) + readable, page, PROT_NONE) != 0) {
    ::munmap(mapping, readable + page);
    return nullptr;
  }
  GuardedMapping = mapping;
  GuardedMappingBytes = readable + page;
  GuardedBlock = static_cast<char*>(mapping) + readable - size;
  return GuardedBlock;
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* block) noexcept {
  if (block != nullptr && block == GuardedBlock) {
    ::munmap(GuardedMapping, GuardedMappingBytes);
    GuardedBlock = nullptr;
    return;
  }
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }

namespace vantel {
namespace {

using test::ReadText;
using test::TempFolder;

// A smooth picture, as photographs are: gradients and a soft disc.
Bitmap Picture(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = x - width / 2.0;
      const double dy = y - height / 3.0;
      const double disc = 90.0 / (1.0 + (dx * dx + dy * dy) / (width * 2.0));
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(60 + 120 * y / height);
      p[1] = static_cast<std::uint8_t>(40 + 100 * x / width + disc);
      p[2] = static_cast<std::uint8_t>(150 - 60 * y / height + disc);
    }
  }
  return bitmap;
}

// The reflections of an animation of that picture, frame 0 first.
std::vector<Bitmap> ReflectionFrames(int width, int height, int count) {
  ReflectionAnimation animation;
  EXPECT_TRUE(animation.SetPicture(Picture(width, height)));
  animation.SetFrameCount(count);
  animation.SizePreview(90);
  std::vector<Bitmap> frames;
  for (int i = 0; i < count; ++i) {
    animation.NextFrame();
    frames.push_back(animation.Preview().Clone());
  }
  return frames;
}

FileResult WriteAll(VideoWriter& writer, const std::vector<Bitmap>& frames) {
  for (const Bitmap& frame : frames) {
    if (FileResult added = writer.AddFrame(frame); !added) return added;
  }
  return writer.Close();
}

struct KindCase {
  VideoKind Kind;
  int Quality;
  const char* Codec;   // as ffprobe names it; empty for WebP
  const char* Pixels;  // ffprobe's pix_fmt
  // Below this PSNR in dB against our frames a decoded frame fails; 99 asks
  // for every pixel as written.
  double PsnrFloor;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << TraitsOf(c.Kind).Name << " quality " << c.Quality; }

class VideoKinds : public ::testing::TestWithParam<KindCase> {};

// Each kind read back with an independent reader: codec, size, frame count
// and rate from ffprobe (libwebp's decoder for WebP), and every decoded frame
// against the frame we gave.
TEST_P(VideoKinds, ReadBackMatchesTheFrames) {
  const KindCase& c = GetParam();
  TempFolder folder;
  const auto file = folder / (std::string("clip.") + TraitsOf(c.Kind).Extension);
  const std::vector<Bitmap> frames = ReflectionFrames(64, 40, 6);
  const int width = frames[0].Width();
  const int height = frames[0].Height();
  VideoSettings settings;
  settings.Kind = c.Kind;
  settings.Quality = c.Quality;
  settings.IntervalMs = 120;
  VideoWriter writer(file, settings);
  const FileResult written = WriteAll(writer, frames);
  ASSERT_TRUE(written) << written.Reason();
  EXPECT_EQ(writer.FramesWritten(), 6);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{file.filename().string()});

  std::vector<Bitmap> decoded;
  if (c.Kind == VideoKind::WebP) {
    test::DecodedWebP webp = test::DecodeWebPAnimation(file);
    ASSERT_TRUE(webp.Ok);
    EXPECT_EQ(webp.Width, width);
    EXPECT_EQ(webp.Height, height);
    decoded = std::move(webp.Frames);
  } else {
    auto stream = test::ProbeStream(file);
    EXPECT_EQ(stream["codec_name"], c.Codec);
    EXPECT_EQ(stream["pix_fmt"], c.Pixels);
    EXPECT_EQ(stream["width"], std::to_string(width));
    EXPECT_EQ(stream["height"], std::to_string(height));
    EXPECT_EQ(stream["nb_read_frames"], "6");
    if (c.Kind != VideoKind::Apng) {
      EXPECT_EQ(stream["r_frame_rate"], "8/1");
    }
    decoded = test::DecodeWithFFmpeg(file, width, height);
  }
  ASSERT_EQ(decoded.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const double psnr = test::Psnr(frames[i], decoded[i]);
    EXPECT_GE(psnr, c.PsnrFloor) << "frame " << i;
    // In its place: closer to its own frame than to the one after it.
    EXPECT_GT(psnr, test::Psnr(frames[(i + 1) % frames.size()], decoded[i])) << "frame " << i;
  }
}

// The floors sit 2 to 3 dB under what these settings reach on the fixture,
// whose blue gradient and disc lose most to the videos' 4:2:0 colour (at
// CRF 0 too): MP4 36-37 dB at CRF 23 and 37.5-40 at CRF 0, WebM 35-36 dB,
// lossy WebP 34.5-36.5 dB.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, VideoKinds,
    ::testing::Values(KindCase{VideoKind::Mp4, VideoSettings::kDefaultQuality, "h264", "yuv420p", 33},
                      KindCase{VideoKind::Mp4, 0, "h264", "yuv420p", 36},
                      KindCase{VideoKind::WebM, VideoSettings::kDefaultQuality, "vp9", "yuv420p", 33},
                      KindCase{VideoKind::WebP, VideoSettings::kDefaultQuality, "", "", 32},
                      KindCase{VideoKind::WebP, 100, "", "", 99},
                      KindCase{VideoKind::Apng, VideoSettings::kDefaultQuality, "apng", "rgb24", 99}));

// The frame durations and loop flags for each speed.
TEST(VideoTiming, FramesLastTheIntervalAndLoopAsTheKindDoes) {
  TempFolder folder;
  const std::vector<Bitmap> frames = ReflectionFrames(20, 10, 3);
  for (const int interval : {200, 120, 50}) {
    SCOPED_TRACE(interval);
    for (const VideoKind kind : {VideoKind::Mp4, VideoKind::WebM, VideoKind::WebP, VideoKind::Apng}) {
      SCOPED_TRACE(TraitsOf(kind).Name);
      const auto file = folder / (std::to_string(interval) + "." + TraitsOf(kind).Extension);
      VideoSettings settings;
      settings.Kind = kind;
      settings.IntervalMs = interval;
      VideoWriter writer(file, settings);
      const FileResult written = WriteAll(writer, frames);
      ASSERT_TRUE(written) << written.Reason();
      switch (kind) {
        case VideoKind::Mp4:
        case VideoKind::WebM:
          EXPECT_EQ(test::ProbeStream(file)["r_frame_rate"], std::to_string(1000 / interval) + "/1");
          break;
        case VideoKind::WebP: {
          const test::DecodedWebP webp = test::DecodeWebPAnimation(file);
          EXPECT_EQ(webp.LoopCount, 0);
          EXPECT_EQ(webp.TimestampsMs, (std::vector<int>{interval, 2 * interval, 3 * interval}));
          break;
        }
        case VideoKind::Apng: {
          EXPECT_EQ(test::ApngPlays(file), 0);
          const std::vector<double> durations = test::ProbeFrameDurations(file);
          ASSERT_EQ(durations.size(), 3u);
          for (const double duration : durations) EXPECT_NEAR(duration, interval / 1000.0, 1e-6);
          break;
        }
      }
    }
  }
}

TEST(VideoLayout, Mp4KeepsItsIndexBeforeTheFrames) {
  TempFolder folder;
  VideoWriter writer(folder / "a.mp4", VideoSettings{});
  const FileResult written = WriteAll(writer, ReflectionFrames(32, 20, 4));
  ASSERT_TRUE(written) << written.Reason();
  const std::vector<std::string> boxes = test::Mp4TopLevelBoxes(folder / "a.mp4");
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  ASSERT_NE(moov, boxes.end());
  ASSERT_NE(mdat, boxes.end());
  EXPECT_LT(moov, mdat);
}

TEST(EvenFrame, RepeatsTheLastColumnAndRow) {
  Bitmap frame(3, 1, PixelFormat::Bits24);
  const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::memcpy(frame.Row(0), pixels, sizeof pixels);
  Bitmap padded(4, 2, PixelFormat::Bits24);
  CopyPadded(frame, padded);
  const std::uint8_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9};
  for (int y = 0; y < 2; ++y) EXPECT_EQ(std::memcmp(padded.Row(y), expected, sizeof expected), 0) << "row " << y;
}

// The videos store odd sizes rounded up to even, the padding repeating the
// last column and row; WebP and APNG keep the size.
TEST(VideoPadding, OddSizesAreStoredEvenWithoutASeam) {
  TempFolder folder;
  const std::vector<Bitmap> frames = ReflectionFrames(33, 23, 2);  // 33 x 21
  for (const VideoKind kind : {VideoKind::Mp4, VideoKind::WebM, VideoKind::Apng}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    const auto file = folder / (std::string("odd.") + TraitsOf(kind).Extension);
    VideoSettings settings;
    settings.Kind = kind;
    VideoWriter writer(file, settings);
    const FileResult written = WriteAll(writer, frames);
    ASSERT_TRUE(written) << written.Reason();
    const int width = TraitsOf(kind).EvenSize ? 34 : 33;
    const int height = TraitsOf(kind).EvenSize ? 22 : 21;
    EXPECT_EQ(writer.EncodedWidth(), width);
    EXPECT_EQ(writer.EncodedHeight(), height);
    auto stream = test::ProbeStream(file);
    EXPECT_EQ(stream["width"], std::to_string(width));
    EXPECT_EQ(stream["height"], std::to_string(height));
    const std::vector<Bitmap> decoded = test::DecodeWithFFmpeg(file, width, height);
    ASSERT_EQ(decoded.size(), 2u);
    Bitmap expected(width, height, PixelFormat::Bits24);
    CopyPadded(frames[1], expected);
    // A black or stretched border would cost 10 dB and more.
    EXPECT_GE(test::Psnr(expected, decoded[1]), 30);
  }
}

// The encoders' colour conversion reads whole blocks of pixels at a time;
// it must stop at the frame's last byte, not read on into whatever memory
// follows (an even size, so that the frame itself reaches the encoder).
TEST(VideoPadding, NoEncoderReadsPastTheFrame) {
  TempFolder folder;
  const Bitmap picture = Picture(8, 4);
  for (const VideoKind kind : {VideoKind::Mp4, VideoKind::WebM, VideoKind::WebP, VideoKind::Apng}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    GuardedBytes = picture.Stride() * static_cast<std::size_t>(picture.Height());
    Bitmap frame = picture.Clone();
    ASSERT_EQ(GuardedBytes, 0u) << "the frame's pixels were not taken in one block";
    VideoSettings settings;
    settings.Kind = kind;
    VideoWriter writer(folder / (std::string("guarded.") + TraitsOf(kind).Extension), settings);
    FileResult written = writer.AddFrame(frame);
    if (written) written = writer.AddFrame(frame);
    if (written) written = writer.Close();
    EXPECT_TRUE(written) << written.Reason();
  }
}

}  // namespace
}  // namespace vantel

namespace vantel {
namespace {

// A frame that compresses badly, so that a file grows past a small limit.
Bitmap Noise(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  std::uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) {
      state = state * 1103515245u + 12345u;
      bitmap.Row(y)[i] = static_cast<std::uint8_t>(state >> 24);
    }
  }
  return bitmap;
}

struct FailureCase {
  const char* Name;
  VideoKind Kind;
  // Drives the writer to its failure; returns what AddFrame/Close answered
  // last.
  FileResult (*Run)(VideoWriter& writer);
  // The reason after "<file>: ".
  const char* Reason;
  VideoSettings Settings;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.Name; }

VideoSettings With(VideoKind kind, int quality = VideoSettings::kDefaultQuality, std::string encoder = {}) {
  VideoSettings settings;
  settings.Kind = kind;
  settings.Quality = quality;
  settings.Encoder = std::move(encoder);
  return settings;
}

FileResult OneFrame(VideoWriter& writer) {
  FileResult added = writer.AddFrame(Noise(16, 8));
  return added ? writer.Close() : added;
}
FileResult SizeChange(VideoWriter& writer) {
  FileResult first = writer.AddFrame(Noise(16, 8));
  return first ? writer.AddFrame(Noise(16, 10)) : first;
}
FileResult NoFrame(VideoWriter& writer) { return writer.Close(); }
FileResult PaletteFrame(VideoWriter& writer) { return writer.AddFrame(Bitmap(16, 8, PixelFormat::Bits8)); }

class VideoFailures : public ::testing::TestWithParam<FailureCase> {};

// A failure is reported with the file and the reason, leaves nothing new
// in the folder and keeps the file that was there; every later call fails.
TEST_P(VideoFailures, NameTheFileAndKeepTheOldOne) {
  const FailureCase& c = GetParam();
  TempFolder folder;
  const auto file = folder / (std::string("old.") + TraitsOf(c.Kind).Extension);
  test::WriteText(file, "older file");
  VideoWriter writer(file, c.Settings);
  const FileResult failed = c.Run(writer);
  EXPECT_EQ(failed.File(), file);
  EXPECT_EQ(failed.Cause(), c.Reason);
  EXPECT_EQ(writer.AddFrame(Noise(16, 8)).Reason(), failed.Reason());
  EXPECT_EQ(writer.Close().Reason(), failed.Reason());
  EXPECT_EQ(ReadText(file), "older file");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{file.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoFailures,
    ::testing::Values(
        FailureCase{"MissingEncoder", VideoKind::Mp4, OneFrame,
                    "the installed FFmpeg libraries have no no-such-encoder encoder",
                    With(VideoKind::Mp4, VideoSettings::kDefaultQuality, "no-such-encoder")},
        FailureCase{"EncoderOfAnotherKind", VideoKind::WebM, OneFrame, "the libx264 encoder does not write WebM files",
                    With(VideoKind::WebM, VideoSettings::kDefaultQuality, "libx264")},
        FailureCase{"QualityOutOfRange", VideoKind::Mp4, OneFrame, "the MP4 quality 52 is outside 0 to 51",
                    With(VideoKind::Mp4, 52)},
        FailureCase{"WebPQualityOutOfRange", VideoKind::WebP, OneFrame, "the WebP quality 101 is outside 0 to 100",
                    With(VideoKind::WebP, 101)},
        FailureCase{"SizeChange", VideoKind::WebM, SizeChange, "frame 2 is 16 x 10, not 16 x 8 as the first",
                    With(VideoKind::WebM)},
        FailureCase{"NoFrame", VideoKind::Apng, NoFrame, "no frame to write", With(VideoKind::Apng)},
        FailureCase{"PaletteFrame", VideoKind::WebP, PaletteFrame, "a frame is not a 24-bit picture",
                    With(VideoKind::WebP)}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.Name); });

// A full disk: the write error of the file itself, for every kind.
TEST(VideoWriteErrors, AFailedWriteNamesTheCauseAndLeavesNothing) {
  for (const VideoKind kind : {VideoKind::Mp4, VideoKind::WebM, VideoKind::WebP, VideoKind::Apng}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    TempFolder folder;
    const auto file = folder / (std::string("full.") + TraitsOf(kind).Extension);
    test::WriteText(file, "older file");
    FileResult written;
    {
      test::FileSizeLimit limit(4096);
      VideoWriter writer(file, With(kind));
      for (int i = 0; i < 4 && written; ++i) written = writer.AddFrame(Noise(96, 64));
      if (written) written = writer.Close();
    }
    EXPECT_EQ(written.Reason(), file.string() + ": write failed: File too large");
    EXPECT_EQ(ReadText(file), "older file");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{file.filename().string()});
  }
}

TEST(VideoWriteErrors, AMissingFolderIsNamed) {
  TempFolder folder;
  const auto file = folder / "missing" / "a.mp4";
  VideoWriter writer(file, VideoSettings{});
  EXPECT_EQ(writer.AddFrame(Noise(16, 8)).Reason(), file.string() + ": cannot create the file: No such file or directory");
}

// An export that stops drops the writer before Close: nothing is left.
TEST(VideoWriteErrors, AWriterDroppedBeforeCloseLeavesNothing) {
  for (const VideoKind kind : {VideoKind::Mp4, VideoKind::WebM, VideoKind::WebP, VideoKind::Apng}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    TempFolder folder;
    const auto file = folder / (std::string("stopped.") + TraitsOf(kind).Extension);
    test::WriteText(file, "older file");
    {
      VideoWriter writer(file, With(kind));
      for (int i = 0; i < 2; ++i) {
        const FileResult added = writer.AddFrame(Noise(16, 8));
        ASSERT_TRUE(added) << added.Reason();
      }
    }
    EXPECT_EQ(ReadText(file), "older file");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{file.filename().string()});
  }
}

}  // namespace
}  // namespace vantel
