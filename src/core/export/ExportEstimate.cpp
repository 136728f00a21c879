// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportEstimate.h"

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <system_error>

#include "avi/UAvi.h"
#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/GifFrameReduction.h"
#include "export/OrderedFrames.h"
#include "gif/GifBlocks.h"
#include "gif/GifOptimize.h"
#include "gif/GifStreamWriter.h"
#include "imagefiles/BmpConvert.h"
#include "palette/GIFException.h"
#include "support/Translatable.h"
#include "video/VideoWriter.h"

namespace vantel {

namespace {

// Thrown to leave the work when the caller asked to stop.
struct EstimateStopped {};

class Steps {
 public:
  explicit Steps(const std::function<bool()>& stopRequested) : StopRequested_(stopRequested) {}
  void Check() const {
    if (StopRequested_ && StopRequested_()) throw EstimateStopped{};
  }

 private:
  const std::function<bool()>& StopRequested_;
};

// The frame that stands for every frame after the first: one from the
// middle of the animation, where the ripple is furthest from frame 0.
int LaterFrame(int frameCount) { return frameCount / 2; }

// Frame index of the animation, whole: picture (when asked for) and
// reflection.
void ComposeExportFrame(const ReflectionAnimation& animation, int index, ExportFrame& frame) {
  Bitmap reflection;
  BackgroundRow row;
  animation.RenderFrame(index, reflection, row);
  frame.DrawReflection(reflection);
}

// True for a drawing of flat colours, where at least half the pixels (of
// every fourth row) are the colour of the one to their left. A few columns
// or rows of a photo's grain are coded as the whole frame is; a drawing's
// bytes lie at the edges of its few shapes, which columns or rows may
// miss or cut: x264 on 5 columns of 128 told a flat drawing's 50 frames
// 16 % too large, on 5 of 192 63 %. Its frames are encoded whole, which is
// quick for flat colours.
bool MostlyFlat(const Bitmap& frame) {
  const int bytes = frame.Format() == PixelFormat::Bits24 ? 3 : 0;
  if (bytes == 0 || frame.Width() < 2) return false;
  std::int64_t same = 0;
  std::int64_t all = 0;
  for (int y = 0; y < frame.Height(); y += 4) {
    const std::uint8_t* row = frame.Row(y);
    for (int x = 1; x < frame.Width(); ++x) {
      same += std::equal(row + 3 * x, row + 3 * x + 3, row + 3 * (x - 1)) ? 1 : 0;
    }
    all += frame.Width() - 1;
  }
  return 2 * same >= all;
}

// Runs both on the request's threads, the second beside the first when
// there are two or more.
void RunBoth(int threads, const std::function<void()>& one, const std::function<void()>& two) {
  if (threads <= 1) {
    one();
    two();
    return;
  }
  tbb::task_arena arena(threads);
  arena.execute([&] {
    tbb::task_group group;
    group.run(two);
    // The second is waited for whatever the first throws; what it throws
    // comes first.
    std::exception_ptr failure;
    try {
      one();
    } catch (...) {
      failure = std::current_exception();
    }
    group.wait();
    if (failure) std::rethrow_exception(failure);
  });
}

// The least rows a band of a frame reduced on a thread of its own holds.
constexpr int kBandRows = 64;

// Bands of a frame's rows reduced side by side on the threads and joined:
// band b is rows starts[b] to starts[b + 1] - 1 of the result, rows
// frameRow(starts[b]) on of the frame, its diffusion starting afresh, with
// the dither pattern where the band lies in the frame.
Bitmap ReduceBands(const GifFrameReduction& reduction, int width, const std::vector<int>& starts,
                   const std::function<int(int)>& frameRow, const GifFrameReduction::RowAt& rowAt, int patternTop) {
  std::vector<Bitmap> parts(starts.size() - 1);
  tbb::parallel_for(0, static_cast<int>(parts.size()), [&](int band) {
    const int first = starts[static_cast<std::size_t>(band)];
    const int top = frameRow(first);
    parts[static_cast<std::size_t>(band)] = reduction.Reduce(
        width, starts[static_cast<std::size_t>(band) + 1] - first, [&](int y) { return rowAt(top + y); },
        patternTop + top);
  });
  if (parts.front().Empty()) return Bitmap();
  Bitmap whole(width, starts.back(), parts.front().Format());
  whole.SetColorTable(parts.front().ColorTable());
  for (std::size_t band = 0; band < parts.size(); ++band) {
    const Bitmap& part = parts[band];
    for (int y = 0; y < part.Height(); ++y) std::copy_n(part.Row(y), part.RowBytes(), whole.Row(starts[band] + y));
  }
  return whole;
}

// A frame of width x height given by its rows reduced as the export
// reduces it; all at once as designed, otherwise in bands of rows side by
// side on the threads, each band's diffusion starting afresh, which the
// size does not notice.
Bitmap ReduceForSize(const GifFrameReduction& reduction, int width, int height,
                     const GifFrameReduction::RowAt& rowAt, int patternTop, int threads) {
  const int bands = std::clamp(height / kBandRows, 1, std::max(threads, 1));
  if (reduction.Designed() || bands == 1) return reduction.Reduce(width, height, rowAt, patternTop);
  std::vector<int> starts;
  for (int band = 0; band <= bands; ++band) {
    starts.push_back(static_cast<int>(static_cast<std::int64_t>(height) * band / bands));
  }
  return ReduceBands(reduction, width, starts, [](int y) { return y; }, rowAt, patternTop);
}

// The rows of a frame whose reduction the estimate of a palette other than
// the designed one looks at: every other band of kSampleRows. Mapping onto
// such a palette searches each new colour's nearest entry, which is most of
// the estimate's time for a grainy photo; the coded size of half the rows
// (bands from the picture and from the water alike) is half the frame's
// within 2 % (bench/estimate-grid).
constexpr int kSampleRows = 64;

struct SampledRows {
  // Rows of the frame, in order, that the sample holds.
  std::vector<int> Rows;
  // The frame's rows for each of the sample's.
  double Scale = 1.0;
};

SampledRows SampleRows(int height, bool sample) {
  SampledRows sampled;
  for (int y = 0; y < height; ++y) {
    if (!sample || height < 4 * kSampleRows || (y / kSampleRows) % 2 == 0) sampled.Rows.push_back(y);
  }
  sampled.Scale = sampled.Rows.empty() ? 1.0 : static_cast<double>(height) / static_cast<double>(sampled.Rows.size());
  return sampled;
}

// As ReduceForSize, of the sample's rows alone: each band of them reduced
// on its own, with the dither pattern where the band lies in the frame.
Bitmap ReduceSample(const GifFrameReduction& reduction, int width, const SampledRows& sampled,
                    const GifFrameReduction::RowAt& rowAt, int patternTop, int threads) {
  const int height = static_cast<int>(sampled.Rows.size());
  if (height == 0) return Bitmap();
  if (sampled.Scale == 1.0) return ReduceForSize(reduction, width, height, rowAt, patternTop, threads);
  // Bands: runs of consecutive rows of the frame.
  std::vector<int> starts;
  for (int i = 0; i < height; ++i) {
    if (i == 0 || sampled.Rows[static_cast<std::size_t>(i)] != sampled.Rows[static_cast<std::size_t>(i - 1)] + 1) {
      starts.push_back(i);
    }
  }
  starts.push_back(height);
  return ReduceBands(
      reduction, width, starts, [&](int i) { return sampled.Rows[static_cast<std::size_t>(i)]; }, rowAt, patternTop);
}

}  // namespace

// The GIF reductions of the last requests, each for the palette, colour
// count and frames it was made for.
struct ExportEstimator::Palettes {
  struct Kept {
    GifPaletteKind Palette;
    int ColorCount;
    bool WithPicture;
    AnimationSettings Animation;
    GifFrameReduction Reduction;

    // Every setting of the animation but its speed changes the frames.
    bool Serves(const ExportRequest& request) const {
      AnimationSettings frames = request.Animation;
      frames.IntervalMs = Animation.IntervalMs;
      return Palette == request.Options.Gif.Palette && ColorCount == request.Options.ColorCount &&
             WithPicture == request.Options.WithPicture && frames == Animation;
    }
  };
  // Few: each may hold the 32 MiB of a nearest-colour search.
  static constexpr std::size_t kKept = 2;
  std::vector<Kept> List;

  GifFrameReduction For(const ReflectionAnimation& animation, Bitmap& firstFrame, const ExportRequest& request) {
    const ExportOptions& options = request.Options;
    for (auto kept = List.begin(); kept != List.end(); ++kept) {
      if (!kept->Serves(request)) continue;
      GifFrameReduction reduction = kept->Reduction.WithDither(options.Gif.Dither);
      // The newest first; the nearest-colour search, once made, stays.
      Kept again{kept->Palette, kept->ColorCount, kept->WithPicture, kept->Animation, reduction};
      List.erase(kept);
      List.insert(List.begin(), std::move(again));
      return reduction;
    }
    const GifFrameReduction reduction(animation, firstFrame, options.WithPicture, options.ColorCount, options.Gif, true);
    List.insert(List.begin(),
                Kept{options.Gif.Palette, options.ColorCount, options.WithPicture, request.Animation, reduction});
    if (List.size() > kKept) List.pop_back();
    return reduction;
  }
};

namespace {

std::uint64_t GifBytes(ReflectionAnimation& animation, const ExportRequest& request, const Steps& steps,
                       ExportEstimator::Palettes& palettes) {
  const ExportOptions& options = request.Options;
  const GifChoices& choices = options.Gif;
  const int frameCount = animation.FrameCount();
  const auto delayMs = static_cast<std::uint16_t>(request.Animation.IntervalMs & 0xFFFF);
  ExportFrame first(animation, options.WithPicture);
  ComposeExportFrame(animation, 0, first);
  steps.Check();
  const bool flat = MostlyFlat(first.Frame());
  const GifFrameReduction reduction = palettes.For(animation, first.Frame(), request);
  steps.Check();
  const GifPoint reflectionAt{0, first.ReflectionTop()};
  const int width = animation.Preview().Width();
  const int height = animation.Preview().Height();
  const int threads = ExportThreads(options.Jobs);
  const int later = LaterFrame(frameCount);
  // A palette other than the designed one is mapped on half the rows of a
  // photo (a drawing's few colours are quickly found); the first frame's
  // rows that an optimised second frame is cut against are all needed.
  const bool sample = !reduction.Designed() && !flat && !(choices.Optimize && frameCount >= 2 && later - 1 == 0);
  const SampledRows firstRows = SampleRows(first.Frame().Height(), sample);
  const SampledRows laterRows = SampleRows(height, sample);
  // The codes of the sample's pixels scaled to the frame's, beside the
  // headers and palette of the frame (those of a frame of one pixel).
  const auto scaled = [&](std::uint64_t bytes, const SampledRows& rows, const Bitmap& like, GifPoint origin,
                          const GifFrameLayer& transparency, bool firstFrame) {
    if (rows.Scale == 1.0) return bytes;
    Bitmap dot(1, 1, like.Format());
    dot.SetColorTable(like.ColorTable());
    const std::uint64_t fixed =
        std::min(bytes, GifStreamWriter::FrameBytes(PackGifItem(dot), origin, delayMs, transparency, firstFrame,
                                                    frameCount, true));
    return fixed + static_cast<std::uint64_t>(std::llround(static_cast<double>(bytes - fixed) * rows.Scale));
  };
  // The reflection is rendered whole: its bands are reduced on several
  // threads at once, and a faded or overlaid row is composed into scratch
  // of one reader.
  const auto reduceLater = [&](int index) {
    Bitmap reflection;
    BackgroundRow background;
    animation.RenderFrame(index, reflection, background);
    Bitmap reduced = ReduceSample(
        reduction, width, laterRows, [&](int y) { return reflection.Row(y); }, reflectionAt.Top, threads);
    if (reduced.Empty()) throw GIFException(VANTEL_TRANSLATABLE("Failures", "No GIF Data to write"));
    return reduced;
  };

  std::uint64_t firstBytes = 0;
  std::uint64_t laterBytes = 0;
  RunBoth(
      threads,
      [&] {
        if (reduction.Designed()) {
          reduction.ReduceFirst(first.Frame());
        } else {
          Bitmap& frame = first.Frame();
          frame = ReduceSample(reduction, frame.Width(), firstRows, [&](int y) { return frame.Row(y); }, 0, threads);
        }
        const TGIFItem item = PackGifItem(first.Frame());
        firstBytes = scaled(GifStreamWriter::FrameBytes(item, {}, delayMs, {}, true, frameCount, true), firstRows,
                            first.Frame(), {}, {}, true);
      },
      [&] {
        if (frameCount < 2) return;
        const Bitmap reduced = reduceLater(later);
        if (!choices.Optimize) {
          const TGIFItem item = PackGifItem(reduced);
          laterBytes = scaled(GifStreamWriter::FrameBytes(item, reflectionAt, delayMs, {}, false, frameCount, true),
                              laterRows, reduced, reflectionAt, {}, false);
          return;
        }
        // Cut down against the frame before, as the export does; the first
        // frame's rows come from its own reduction, which is done first.
        if (later - 1 == 0) return;
        const OptimizedGifFrame cut = OptimizeGifFrame(reduceLater(later - 1), reduced, reflectionAt);
        const GifFrameLayer transparency{cut.Transparent, 1, false};
        laterBytes = scaled(
            GifStreamWriter::FrameBytes(cut.Item, cut.Origin, delayMs, transparency, false, frameCount, true),
            laterRows, reduced, cut.Origin, transparency, false);
      });
  if (frameCount >= 2 && choices.Optimize && later - 1 == 0) {
    const OptimizedGifFrame cut =
        OptimizeGifFrame(RowsFrom(first.Frame(), reflectionAt.Top), reduceLater(later), reflectionAt);
    laterBytes = GifStreamWriter::FrameBytes(cut.Item, cut.Origin, delayMs, {cut.Transparent, 1, false}, false,
                                             frameCount, true);
  }
  return firstBytes + static_cast<std::uint64_t>(frameCount - 1) * laterBytes + 1;
}

std::uint64_t JpegBytes(const ReflectionAnimation& animation, const ExportRequest& request, const Steps& steps) {
  const int frameCount = animation.FrameCount();
  const auto encoded = [&](int index) {
    ExportFrame frame(animation, request.Options.WithPicture);
    ComposeExportFrame(animation, index, frame);
    const Bitmap& bitmap = frame.Frame();
    std::uint64_t bytes = 0;
    std::string reason;
    if (!JpegFileBytes({bitmap.Width(), bitmap.Height(), [&](int y) { return bitmap.Row(y); }}, bytes, reason)) {
      throw std::runtime_error(reason);
    }
    return bytes;
  };
  std::uint64_t first = 0;
  std::uint64_t later = 0;
  RunBoth(
      ExportThreads(request.Options.Jobs), [&] { first = encoded(0); },
      [&] { later = frameCount > 1 ? encoded(LaterFrame(frameCount)) : 0; });
  steps.Check();
  return first + static_cast<std::uint64_t>(frameCount - 1) * later;
}

// The two clips from the start that a kind's estimate encodes for a file of
// total frames. WebP and APNG code each frame against the one before alone:
// one frame and two frames tell the first's and a later one's bytes. x264
// and VP9 spend their bytes over groups of frames (B-frames, hidden
// reference frames), which only clips of several frames show: measured
// against whole files of photos and flat drawings, 5 and 10 frames come
// within 10 % where 3 and 6 are off by 20 % and more. x264 gives the
// frames after its first ten fewer bytes as its look-ahead fills (a flat
// drawing's 5 frames repeated: 9.9 kB for frames 5 to 9, 7.5 kB for 15 to
// 19, 7.1 kB for each five up to 50), which made 5 and 10 frames tell a
// file of 50 frames and more up to 23 % too large; 10 and 20 frames come
// within 7 %.
struct VideoClips {
  int Short;
  int Long;
};

VideoClips ClipsFor(VideoKind kind, std::int64_t total) {
  switch (kind) {
    case VideoKind::Mp4: return total > 40 ? VideoClips{10, 20} : VideoClips{5, 10};
    case VideoKind::WebM: return {5, 10};
    case VideoKind::WebP:
    case VideoKind::Apng: return {1, 2};
  }
  return {1, 2};
}

// The part of each frame a kind's clips are encoded from: Count pieces of
// Size columns (or rows) spread evenly over the frame, each encoded as a
// clip of its own on a thread of its own, their bytes scaled to the whole
// frame. A piece keeps the frame's whole height (or width), so the ripple
// moves through it as through the frame. Measured against whole clips of a
// plasma, a landscape photo and flat shapes of 1280 x 1368
// (bench/estimate-grid): x264 and VP9 come closest with columns (rows cut
// a flat drawing's shapes: +18 %), libwebp and PNG's deflate, which finds
// its matches along whole rows, with rows; x264 on columns of 64 made a
// flat drawing's 50 frames twice as large.
//
// VP9 spends about a microsecond of a core on each pixel of a grainy photo,
// so that even the five columns took 0.4 to 0.7 s for a file of 5 frames of
// 1280 x 1368. A file that one clip tells (at most 10 frames) is told by
// tiles instead: each column cut to 128 rows, the tiles' rows spread over
// the frame's height, a tenth of the columns' pixels (the export dialog's
// 5 frames of a grainy photo in 0.1 s; +4 to +6 % against +2 % for the
// columns, 2 to 10 frames, bench/estimate-grid; +2 to +9 % for photos 704
// to 1920 pixels wide, against -0.2 to +2 %). Tiles do not do for the
// two clips of a longer file: what they tell of its later frames, whose
// ripple crosses the tiles' top and bottom, came 15 to 25 % too large for
// the repeated files of the grid, where the columns are within 13 %.
struct ClipSample {
  bool Rows;
  int Count;
  int Size;
  // Each column cut to this many rows; 0 for whole columns.
  int TileRows = 0;
};

ClipSample SampleFor(VideoKind kind, bool oneClip) {
  switch (kind) {
    case VideoKind::Mp4: return {false, 5, 128};
    case VideoKind::WebM: return oneClip ? ClipSample{false, 5, 128, 128} : ClipSample{false, 5, 128};
    case VideoKind::WebP:
    case VideoKind::Apng: return {true, 10, 64};
  }
  return {false, 1, 0};
}

// The frames of the export's first clips, as pieces cut from them.
class ClipPieces {
 public:
  // The pieces of the first count frames (at most the animation's frames),
  // for oneClip as SampleFor.
  ClipPieces(const ReflectionAnimation& animation, const ExportRequest& request, int count, bool oneClip,
             const Steps& steps) {
    ExportFrame first(animation, request.Options.WithPicture);
    ComposeExportFrame(animation, 0, first);
    const int width = first.Frame().Width();
    const int height = first.Frame().Height();
    const ClipSample sample = SampleFor(*TraitsOf(request.Kind).Video, oneClip);
    Rows_ = sample.Rows;
    const int extent = Rows_ ? height : width;
    const bool flat = MostlyFlat(first.Frame());
    const bool columns = sample.Count * sample.Size < extent && !flat;
    // Tiles are cut from the columns, of frames at least twice their height:
    // a frame too narrow for the columns is encoded whole (tiles of a
    // landscape photo of 640 x 912 came 19 % too large).
    TileRows_ = columns && !Rows_ && sample.TileRows > 0 && 2 * sample.TileRows <= height ? sample.TileRows : 0;
    const int pieces = columns ? sample.Count : 1;
    const int size = pieces > 1 ? sample.Size : extent;
    Scale_ = static_cast<double>(extent) / (static_cast<double>(pieces) * size) *
             (TileRows_ > 0 ? static_cast<double>(height) / TileRows_ : 1.0);
    // Tile k lies in band 2k mod count (an odd count) of the frame's rows,
    // one tile in each band, the left ones not all at the top.
    for (int piece = 0; piece < pieces && TileRows_ > 0; ++piece) {
      const int band = 2 * piece % pieces;
      Tops_.push_back(
          static_cast<int>((static_cast<std::int64_t>(height - TileRows_) * (2 * band + 1)) / (2 * pieces)) & ~1);
    }
    // Even starts: the chroma of 4:2:0 falls on the pieces as on the frame.
    for (int piece = 0; piece < pieces; ++piece) {
      Starts_.push_back(pieces > 1 ? static_cast<int>((static_cast<std::int64_t>(extent - size) * (2 * piece + 1)) /
                                                      (2 * pieces)) & ~1
                                   : 0);
    }
    Size_ = size;
    Frames_.resize(static_cast<std::size_t>(pieces));
    for (std::vector<Bitmap>& frames : Frames_) frames.resize(static_cast<std::size_t>(count));
    tbb::parallel_for(0, count, [&](int index) {
      steps.Check();
      ExportFrame frame(animation, request.Options.WithPicture);
      ComposeExportFrame(animation, index, frame);
      for (int piece = 0; piece < pieces; ++piece) {
        Frames_[static_cast<std::size_t>(piece)][static_cast<std::size_t>(index)] = Cut(frame.Frame(), piece);
      }
    });
  }

  int Count() const { return static_cast<int>(Frames_.size()); }
  // Frame number of the export, of the piece.
  const Bitmap& Frame(int piece, int number) const {
    const std::vector<Bitmap>& frames = Frames_[static_cast<std::size_t>(piece)];
    return frames[static_cast<std::size_t>(number) % frames.size()];
  }
  // The whole frame's bytes for those of the pieces; overhead is what a
  // clip of as many frames holds whatever its pictures (headers, each
  // frame's own bytes): each piece's file has it once, the whole file once.
  double Scaled(double piecesBytes, double overhead) const {
    return overhead + (piecesBytes - Count() * overhead) * Scale_;
  }

 private:
  Bitmap Cut(const Bitmap& frame, int piece) const {
    const int start = Starts_[static_cast<std::size_t>(piece)];
    if (Count() == 1) return frame.Clone();
    const int width = Rows_ ? frame.Width() : Size_;
    const int height = Rows_ ? Size_ : TileRows_ > 0 ? TileRows_ : frame.Height();
    const int top = TileRows_ > 0 ? Tops_[static_cast<std::size_t>(piece)] : 0;
    Bitmap cut(width, height, PixelFormat::Bits24);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = frame.Row(Rows_ ? start + y : top + y) + (Rows_ ? 0 : 3 * start);
      std::copy_n(row, 3 * width, cut.Row(y));
    }
    return cut;
  }

  bool Rows_ = false;
  int Size_ = 0;
  int TileRows_ = 0;
  // The tiles' first rows.
  std::vector<int> Tops_;
  double Scale_ = 1.0;
  std::vector<int> Starts_;
  std::vector<std::vector<Bitmap>> Frames_;
};

// A folder of this process's own in the temporary folder, removed with
// everything in it when it goes: the clip writers' unnamed files need a
// folder, and a fixed name there would be anybody's to take (a folder, a
// FIFO or a link put there by another user).
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::string name = (std::filesystem::temp_directory_path(error) / "vantel-estimate-XXXXXX").string();
    if (error || ::mkdtemp(name.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder of its own in the temporary folder " +
                               std::filesystem::path(name).parent_path().string() + ": " + std::strerror(errno));
    }
    Path_ = name;
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(Path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return Path_; }

 private:
  std::filesystem::path Path_;
};

// The bytes of a file of the request's kind holding count frames given by
// frameAt, encoded and dropped.
std::uint64_t ClipBytes(const ExportRequest& request, int count, int threads,
                        const std::function<const Bitmap&(int)>& frameAt, const Steps& steps) {
  VideoSettings settings = VideoSettingsOf(request);
  settings.Threads = threads;
  const ScratchFolder folder;
  VideoWriter writer(folder.Path() / (std::string("clip.") + TraitsOf(request.Kind).Extension), settings);
  for (int number = 0; number < count; ++number) {
    if (FileResult added = writer.AddFrame(frameAt(number)); !added) throw std::runtime_error(added.Cause());
    steps.Check();
  }
  std::uint64_t bytes = 0;
  if (FileResult measured = writer.Measure(bytes); !measured) throw std::runtime_error(measured.Cause());
  return bytes;
}

// The bytes of files of the request's kind holding the first counts[i]
// frames of the export, each worked out from the pieces' clips, all
// encoded side by side.
std::vector<double> VideoClipBytes(const ReflectionAnimation& animation, const ExportRequest& request,
                                   const std::vector<int>& counts, const Steps& steps) {
  const int longest = *std::max_element(counts.begin(), counts.end());
  const int threads = ExportThreads(request.Options.Jobs);
  std::vector<double> bytes(counts.size());
  tbb::task_arena arena(threads);
  arena.execute([&] {
    const ClipPieces pieces(animation, request, std::min(longest, animation.FrameCount()), counts.size() == 1, steps);
    const bool sampled = pieces.Count() > 1;
    const int perClip = pieces.Count() + (sampled ? 1 : 0);
    // A clip of small flat grey frames: what a file holds beside its
    // pictures.
    Bitmap grey(16, 16, PixelFormat::Bits24);
    for (int y = 0; y < grey.Height(); ++y) std::fill_n(grey.Row(y), 3 * grey.Width(), std::uint8_t{128});
    std::vector<double> encoded(counts.size() * static_cast<std::size_t>(perClip));
    tbb::parallel_for(0, static_cast<int>(encoded.size()), [&](int job) {
      const int count = counts[static_cast<std::size_t>(job / perClip)];
      const int piece = job % perClip;
      const auto frameAt = [&](int number) -> const Bitmap& {
        return piece < pieces.Count() ? pieces.Frame(piece, number) : grey;
      };
      encoded[static_cast<std::size_t>(job)] =
          static_cast<double>(ClipBytes(request, count, sampled ? 1 : 0, frameAt, steps));
    });
    for (std::size_t clip = 0; clip < counts.size(); ++clip) {
      const auto first = encoded.begin() + static_cast<std::ptrdiff_t>(clip) * perClip;
      const double piecesBytes = std::accumulate(first, first + pieces.Count(), 0.0);
      bytes[clip] = sampled ? pieces.Scaled(piecesBytes, first[pieces.Count()]) : piecesBytes;
    }
  });
  return bytes;
}

std::uint64_t VideoBytes(const ReflectionAnimation& animation, const ExportRequest& request, const Steps& steps) {
  const std::int64_t total = ExportFrameTotal(request);
  const VideoKind kind = *TraitsOf(request.Kind).Video;
  const VideoClips clips = ClipsFor(kind, total);
  if (total <= clips.Long) {
    return static_cast<std::uint64_t>(VideoClipBytes(animation, request, {static_cast<int>(total)}, steps).front());
  }
  const std::vector<double> bytes = VideoClipBytes(animation, request, {clips.Short, clips.Long}, steps);
  const double shortBytes = bytes[0];
  const double longBytes = bytes[1];
  // The frames after the first cost about the same each; the first, a key
  // frame, what the short clip holds beyond them. Later key frames cost as
  // much as the first.
  const double later = std::max(0.0, longBytes - shortBytes) / (clips.Long - clips.Short);
  const double key = std::max(0.0, shortBytes - later * (clips.Short - 1));
  const int interval = TraitsOf(kind).KeyFrameInterval;
  const std::int64_t keys = interval > 0 ? (total + interval - 1) / interval : 1;
  return static_cast<std::uint64_t>(std::max(
      0.0, longBytes + later * static_cast<double>(total - clips.Long) + std::max(0.0, key - later) * static_cast<double>(keys - 1)));
}

}  // namespace

SizeEstimate EstimateExportSize(ReflectionAnimation& animation, const ExportRequest& request,
                                const std::function<bool()>& stopRequested) {
  return ExportEstimator().Estimate(animation, request, stopRequested);
}

ExportEstimator::ExportEstimator() : Palettes_(std::make_unique<Palettes>()) {}

ExportEstimator::~ExportEstimator() = default;

SizeEstimate ExportEstimator::Estimate(ReflectionAnimation& animation, const ExportRequest& request,
                                       const std::function<bool()>& stopRequested) {
  SizeEstimate estimate;
  const Steps steps(stopRequested);
  try {
    // As the export, which fails as well without the water's fade or
    // overlay, or with a frame larger than the kind holds.
    if (const FileResult applied = ApplyRequestAnimation(animation, request); !applied) {
      throw std::runtime_error(applied.Cause());
    }
    const int frameCount = animation.FrameCount();
    const ExportKindTraits& kind = TraitsOf(request.Kind);
    const int pictureRows = request.Options.WithPicture ? animation.WaterLine() : 0;
    const int frameHeight = pictureRows + animation.Preview().Height();
    const int width = animation.Picture().Width();
    if (const std::string tooLarge = FrameTooLargeText(kind, width, pictureRows, animation.Preview().Height());
        !tooLarge.empty()) {
      throw std::runtime_error(tooLarge);
    }
    // The GIF fails as its export does, with the designed message.
    if (frameHeight == 0 && kind.Writer != ExportWriter::Gif) {
      throw std::runtime_error(VANTEL_TRANSLATABLE("Failures", "the frames are empty"));
    }
    switch (kind.Writer) {
      case ExportWriter::Sequence:
        if (request.Kind == ExportKind::Bmp) {
          estimate.Exact = true;
          estimate.Bytes = static_cast<std::uint64_t>(frameCount) * Bmp24FileBytes(width, frameHeight);
        } else {
          estimate.Bytes = JpegBytes(animation, request, steps);
        }
        break;
      case ExportWriter::Gif: estimate.Bytes = GifBytes(animation, request, steps, *Palettes_); break;
      case ExportWriter::Avi:
        estimate.Exact = true;
        estimate.Bytes = TCreateAvi::FileBytesFor(width, frameHeight, ExportFrameTotal(request));
        break;
      case ExportWriter::Video: estimate.Bytes = VideoBytes(animation, request, steps); break;
    }
  } catch (const EstimateStopped&) {
    estimate = {};
    estimate.Stopped = true;
  } catch (const std::bad_alloc&) {
    estimate = {};
    estimate.Failure =
        FileResult::Failed(request.Target, VANTEL_TRANSLATABLE("Failures", "not enough memory for the frames"));
  } catch (const std::exception& error) {
    estimate = {};
    estimate.Failure = FileResult::Failed(request.Target, error.what());
  }
  return estimate;
}

std::string ShortSizeText(std::uint64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " B";
  static constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1000.0;
  std::size_t unit = 0;
  // 999.96 kB would show as "1000.0 kB": it is 1.0 MB.
  while (value >= 999.95 && unit + 1 < std::size(kUnits)) {
    value /= 1000.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

}  // namespace vantel
