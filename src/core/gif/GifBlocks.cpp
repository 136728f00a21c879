// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifBlocks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "palette/GIFException.h"
#include "support/ByteOrder.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
// The graphic control block's packed byte (after the size byte) holds the
// transparency flag in bit 0 and the disposal in bits 2 to 4; the
// transparent index follows the two delay bytes.
constexpr std::size_t kControlPackedByte = 1;
constexpr std::size_t kControlTransparentByte = 4;
constexpr std::uint8_t kTransparentFlag = 0x01;
constexpr int kDisposalShift = 2;
constexpr std::uint8_t kDisposalBits = 0x1C;

// The file stores sizes and positions as 16-bit values; anything outside
// cannot be written without corrupting the picture.
void Put16(std::vector<std::uint8_t>& out, std::int64_t value) {
  if (value < 0 || value > 0xFFFF) throw GIFException(VANTEL_TRANSLATABLE("Failures", "GIF image encoding error"));
  AppendLe16(out, static_cast<std::uint16_t>(value));
}

// Each line is one sub-block; a longer line is cut.
void PutLines(std::vector<std::uint8_t>& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::size_t n = std::min(line.size(), kGifSubBlockBytes);
    if (n == 0) continue;
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(n));
  }
  out.push_back(0);
}

void PutColorTable(std::vector<std::uint8_t>& out, const GifColorTable& table) {
  for (const GifRgb& c : table) out.insert(out.end(), {c.Red, c.Green, c.Blue});
}

// The rows of a frame mapped on a thread of its own into a ring of rows,
// ahead of the packing, which asks for them in order: asking for row y
// frees the ring's place of row y - 1. However the packing ends, the
// mapping thread ends with it; an exception of the mapping reaches the
// packing at the row it failed on.
class RowsMappedBeside {
 public:
  RowsMappedBeside(int width, int height, std::function<const std::uint8_t*(int y)> mapRow)
      : Width_(static_cast<std::size_t>(width)),
        Height_(height),
        Ring_(Width_ * kRingRows),
        MapRow_(std::move(mapRow)) {
    Mapping_ = std::thread([this] { MapAll(); });
  }
  RowsMappedBeside(const RowsMappedBeside&) = delete;
  RowsMappedBeside& operator=(const RowsMappedBeside&) = delete;
  ~RowsMappedBeside() { Finish(); }

  const std::uint8_t* Row(int y) {
    std::unique_lock lock(Mutex_);
    Packed_ = y;
    RoomMade_.notify_one();
    if (Mapped_ <= y) {
      // The packing is the faster: it waits for a few rows at once rather
      // than being woken for each.
      Wanted_ = std::min(y + kRowsAwaited, Height_);
      RowMapped_.wait(lock, [&] { return Mapped_ >= Wanted_ || Error_; });
    }
    if (Mapped_ <= y) {
      lock.unlock();
      Finish();
      std::rethrow_exception(Error_);
    }
    return &Ring_[Place(y)];
  }

  void Finish() {
    if (!Mapping_.joinable()) return;
    {
      std::lock_guard lock(Mutex_);
      Ended_ = true;
    }
    RoomMade_.notify_one();
    Mapping_.join();
  }

 private:
  static constexpr int kRingRows = 32;
  static constexpr int kRowsAwaited = 8;

  void MapAll() {
    try {
      for (int y = 0; y < Height_; ++y) {
        {
          std::unique_lock lock(Mutex_);
          RoomMade_.wait(lock, [&] { return Ended_ || y - Packed_ < kRingRows; });
          if (Ended_) return;
        }
        // Row y's place is free (row y - kRingRows is packed) and no other
        // row is written there until the packing asks for a later one.
        std::copy_n(MapRow_(y), Width_, &Ring_[Place(y)]);
        std::lock_guard lock(Mutex_);
        Mapped_ = y + 1;
        if (Mapped_ == Wanted_) RowMapped_.notify_one();
      }
    } catch (...) {
      std::lock_guard lock(Mutex_);
      Error_ = std::current_exception();
      RowMapped_.notify_one();
    }
  }

  std::size_t Place(int y) const { return static_cast<std::size_t>(y % kRingRows) * Width_; }

  std::size_t Width_;
  int Height_;
  std::vector<std::uint8_t> Ring_;
  const std::function<const std::uint8_t*(int y)> MapRow_;
  std::mutex Mutex_;
  std::condition_variable RowMapped_;
  std::condition_variable RoomMade_;
  int Mapped_ = 0;
  int Packed_ = 0;
  int Wanted_ = 0;  // rows the packing waits for
  bool Ended_ = false;
  std::exception_ptr Error_;
  std::thread Mapping_;
};

}  // namespace

int GifTableBits(std::size_t count) {
  int bits = 1;
  while ((std::size_t{1} << bits) < count) ++bits;
  return bits;
}

void PutGifSignature(std::vector<std::uint8_t>& out, int formatVersion) {
  const std::string signature = formatVersion == 1 ? "GIF87a" : "GIF89a";
  out.insert(out.end(), signature.begin(), signature.end());
}

void PutGifScreen(std::vector<std::uint8_t>& out, std::int64_t width, std::int64_t height, const GifColorTable& global,
                  int globalBits, std::uint8_t background, std::uint8_t aspect) {
  Put16(out, width);
  Put16(out, height);
  std::uint8_t packed = 0;
  if (!global.empty()) {
    const std::size_t count = global.size();
    if (count < 2 || count > 256 || (count & (count - 1)) != 0) {
      throw GIFException(VANTEL_TRANSLATABLE("Failures", "Wrong number of colors; must be a power of 2"));
    }
    const int colourBits = GifTableBits(count);
    packed = static_cast<std::uint8_t>(0x80 + (colourBits - 1) * 16 + ((globalBits - 1) & 7));
  }
  out.insert(out.end(), {packed, background, aspect});
  PutColorTable(out, global);
}

void PutGifLoop(std::vector<std::uint8_t>& out, std::uint16_t loopCount) {
  const std::string application = "NETSCAPE2.0";
  out.insert(out.end(), {kExtensionIntroducer, 0xFF, 0x0B});
  out.insert(out.end(), application.begin(), application.end());
  out.insert(out.end(), {0x03, 0x01});
  AppendLe16(out, loopCount);
  out.push_back(0x00);
}

void PutGifExtension(std::vector<std::uint8_t>& out, const TExtension& extension) {
  out.push_back(kExtensionIntroducer);
  out.push_back(static_cast<std::uint8_t>(extension.Kind));
  out.insert(out.end(), extension.BlockBytes.begin(), extension.BlockBytes.end());
  if (extension.Kind != ExtensionKind::GraphicControl) PutLines(out, extension.Lines);
}

TExtension GifGraphicControl() {
  TExtension block{ExtensionKind::GraphicControl, std::vector<std::uint8_t>(kGifGraphicControlBytes, 0), {}};
  block.BlockBytes[0] = kGifGraphicControlSize;
  return block;
}

void SetGifDelay(std::vector<std::uint8_t>& blockBytes, std::uint16_t delayMs) {
  StoreLe16(blockBytes.data() + 2, static_cast<std::uint16_t>(delayMs / 10u));
}

void SetGifTransparent(std::vector<std::uint8_t>& blockBytes, int index) {
  std::uint8_t& packed = blockBytes[kControlPackedByte];
  if (index < 0) {
    packed = static_cast<std::uint8_t>(packed & ~kTransparentFlag);
    return;
  }
  blockBytes[kControlTransparentByte] = static_cast<std::uint8_t>(index);
  packed = static_cast<std::uint8_t>(packed | kTransparentFlag);
}

void SetGifDisposal(std::vector<std::uint8_t>& blockBytes, int disposal) {
  std::uint8_t& packed = blockBytes[kControlPackedByte];
  packed = static_cast<std::uint8_t>((packed & ~kDisposalBits) | ((disposal & 7) << kDisposalShift));
}

void PutGifImageHead(std::vector<std::uint8_t>& out, GifPoint origin, const TGIFItem& item, bool localTable) {
  out.push_back(kImageSeparator);
  Put16(out, origin.Left);
  Put16(out, origin.Top);
  Put16(out, item.Width);
  Put16(out, item.Height);
  if (!localTable) {
    out.push_back(0);
    return;
  }
  out.push_back(static_cast<std::uint8_t>(0x80 + (GifTableBits(item.ColorTable.size()) - 1)));
  PutColorTable(out, item.ColorTable);
}

void PutGifComment(std::vector<std::uint8_t>& out, const std::vector<std::string>& lines) {
  out.insert(out.end(), {kExtensionIntroducer, static_cast<std::uint8_t>(ExtensionKind::Comment)});
  PutLines(out, lines);
}

TGIFItem PackGifItem(const Bitmap& bitmap, const LzwProgress& progress) {
  if (bitmap.Empty()) throw GIFException(VANTEL_TRANSLATABLE("Failures", "No GIF Data to write"));
  if (bitmap.Format() == PixelFormat::Bits24)
    throw GIFException(VANTEL_TRANSLATABLE("Failures", "GIF image encoding error"));
  // The colour table holds as many entries as the pixels can index.
  TGIFItem item;
  item.TableBits = BitsPerPixel(bitmap.Format());
  item.ColorTable.assign(std::size_t{1} << item.TableBits, GifRgb{});
  const std::vector<PaletteEntry>& table = bitmap.ColorTable();
  // A shorter colour table than the bit count allows leaves black entries.
  for (std::size_t i = 0; i < item.ColorTable.size() && i < table.size(); ++i) {
    item.ColorTable[i] = {table[i].Red, table[i].Green, table[i].Blue};
  }
  LzwPack(bitmap, item.CodeStream, progress);
  item.Width = bitmap.Width();
  item.Height = bitmap.Height();
  return item;
}

TGIFItem PackGifRows(int width, int height, const std::function<const std::uint8_t*(int y)>& rowAt,
                     PaletteRowMapper& mapper, RowsMapped mapped) {
  if (width <= 0 || height <= 0 || mapper.Empty()) {
    throw GIFException(VANTEL_TRANSLATABLE("Failures", "No GIF Data to write"));
  }
  TGIFItem item;
  item.TableBits = mapper.Bits();
  for (const PaletteEntry& entry : mapper.ColorTable()) item.ColorTable.push_back({entry.Red, entry.Green, entry.Blue});
  const auto mapRow = [&](int y) { return mapper.MapRow(rowAt(y)); };
  if (mapped == RowsMapped::BesideThePacking && height > 1) {
    RowsMappedBeside rows(width, height, mapRow);
    LzwPackRows(
        width, height, mapper.Bits(), [&](int y) { return rows.Row(y); }, item.CodeStream);
    rows.Finish();
  } else {
    LzwPackRows(width, height, mapper.Bits(), mapRow, item.CodeStream);
  }
  item.Width = width;
  item.Height = height;
  return item;
}

}  // namespace vantel
