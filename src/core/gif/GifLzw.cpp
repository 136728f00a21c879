// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifLzw.h"

#include <array>
#include <memory>

#include "gif/GifBlocks.h"
#include "palette/GIFException.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// GIF codes have at most 12 bits. The dictionary is emptied once code 4094
// has been handed out, so the code size never has to grow past 12.
constexpr unsigned kLastCodeBeforeClear = 4094;
constexpr std::size_t kMaxCodes = 4096;

// Packs codes least significant bit first into data sub-blocks.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<std::uint8_t>& out) : Out_(out) {}

  void Emit(unsigned code, int size) {
    Bits_ |= static_cast<std::uint64_t>(code) << BitCount_;
    BitCount_ += size;
    while (BitCount_ >= 8) {
      Block_[BlockLength_++] = static_cast<std::uint8_t>(Bits_);
      Bits_ >>= 8;
      BitCount_ -= 8;
      if (BlockLength_ == kGifSubBlockBytes) WriteBlock();
    }
  }

  // Writes the last, partly filled byte and block, then the terminator.
  void Flush() {
    if (BitCount_ > 0) {
      Block_[BlockLength_++] = static_cast<std::uint8_t>(Bits_);
      Bits_ = 0;
      BitCount_ = 0;
    }
    if (BlockLength_ > 0) WriteBlock();
    Out_.push_back(0);
  }

 private:
  void WriteBlock() {
    Out_.push_back(static_cast<std::uint8_t>(BlockLength_));
    Out_.insert(Out_.end(), Block_.begin(), Block_.begin() + static_cast<std::ptrdiff_t>(BlockLength_));
    BlockLength_ = 0;
  }

  std::vector<std::uint8_t>& Out_;
  std::uint64_t Bits_ = 0;
  int BitCount_ = 0;
  std::array<std::uint8_t, kGifSubBlockBytes> Block_{};
  std::size_t BlockLength_ = 0;
};

// The strings seen so far, each a known prefix code plus one pixel, in an
// open-addressed table of fixed size, so adding one allocates nothing. A
// slot holds prefix, pixel and code packed into 32 bits; 0 marks an empty
// slot, as codes handed out start at Clear + 2. Twice as many slots as
// codes keep the probe sequences short, and the key is mixed by a
// multiplicative hash: long runs of one colour make keys that differ only
// in the prefix, which a plain modulo would crowd into a few slots.
class Dictionary {
 public:
  Dictionary() { Clear(); }

  void Clear() {
    Slots_.fill(0);
    Recent_.fill(0);
  }

  // Returns the code of (prefix, pixel), or 0 when it is not there; slot is
  // then the empty slot where it belongs.
  unsigned Find(unsigned prefix, unsigned pixel, std::uint32_t& slot) const {
    const std::uint32_t recent = Recent_[prefix];
    if (recent >> kCodeBits == pixel && recent != 0) return recent & (kMaxCodes - 1);
    const std::uint32_t key = prefix << 8 | pixel;
    for (slot = (key * 0x9E37'79B1u) >> (32 - kSlotBits);; slot = (slot + 1) & (kSlots - 1)) {
      const std::uint32_t entry = Slots_[slot];
      if (entry == 0) return 0;
      if (entry >> kCodeBits == key) return entry & (kMaxCodes - 1);
    }
  }

  void Add(std::uint32_t slot, unsigned prefix, unsigned pixel, unsigned code) {
    Slots_[slot] = (prefix << 8 | pixel) << kCodeBits | code;
    Recent_[prefix] = pixel << kCodeBits | code;
  }

 private:
  static constexpr int kCodeBits = 12;
  static constexpr int kSlotBits = 13;
  static constexpr std::uint32_t kSlots = 1u << kSlotBits;
  std::array<std::uint32_t, kSlots> Slots_;
  // Per prefix code, its child added last (pixel and code packed as in a
  // slot). Inside one colour that is the string looked for next, and the
  // table above is not consulted.
  std::array<std::uint32_t, kMaxCodes> Recent_;
};

void UnpackRow(const std::uint8_t* row, int width, int bits, std::vector<std::uint8_t>& pixels) {
  const unsigned mask = (1u << bits) - 1u;
  const int perByte = 8 / bits;
  for (int x = 0; x < width; ++x) {
    const int shift = 8 - bits * (x % perByte + 1);
    pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((row[x / perByte] >> shift) & mask);
  }
}

// The LZW compression of width x height pixels: pixelsOf(y) gives row y's
// indices, one byte each, and with Free, freeOf(y) tells which of them may
// be written as `transparent` instead (a viewer shows both the same). Such
// a pixel takes whichever of the two continues the string at hand,
// preferring the transparent index, which is what long runs are made of.
template <bool Free, class PixelsOf, class FreeOf>
void Compress(int width, int height, int bits, const PixelsOf& pixelsOf, const FreeOf& freeOf, unsigned transparent,
              std::vector<std::uint8_t>& codeStream, std::size_t expectedBytes, const LzwProgress& progress) {
  // GIF allows no minimum code size below 2, so 1-bit pictures start with
  // 3-bit codes.
  const int startSize = bits == 1 ? 3 : bits + 1;
  const unsigned clearCode = 1u << (startSize - 1);
  const unsigned endCode = clearCode + 1;

  codeStream.clear();
  codeStream.reserve(expectedBytes);
  codeStream.push_back(static_cast<std::uint8_t>(startSize - 1));
  CodeWriter writer(codeStream);
  auto dictionary = std::make_unique<Dictionary>();

  unsigned last = clearCode + 1;
  int size = startSize;
  unsigned limit = 1u << startSize;
  unsigned prefix = 0;
  bool pending = false;  // prefix holds a string not written yet
  writer.Emit(clearCode, size);

  if (progress) progress(ProgressStage::Start, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixelsOf(y);
    [[maybe_unused]] const std::uint8_t* freeRow = freeOf(y);
    for (int x = 0; x < width; ++x) {
      unsigned pixel = row[x];
      [[maybe_unused]] const bool free = Free && freeRow[x] != 0;
      if constexpr (Free) {
        if (free) pixel = transparent;
      }
      if (!pending) {
        prefix = pixel;
        pending = true;
        continue;
      }
      std::uint32_t slot = 0;
      unsigned code = dictionary->Find(prefix, pixel, slot);
      if constexpr (Free) {
        if (free && row[x] != transparent) {
          std::uint32_t ownSlot = 0;
          if (code == 0) code = dictionary->Find(prefix, row[x], ownSlot);
        }
      }
      if (code != 0) {
        prefix = code;
        continue;
      }
      writer.Emit(prefix, size);
      ++last;
      dictionary->Add(slot, prefix, pixel, last);
      prefix = pixel;
      if (last >= limit) {
        limit *= 2;
        ++size;
      } else if (last >= kLastCodeBeforeClear) {
        writer.Emit(prefix, size);
        writer.Emit(clearCode, size);
        pending = false;
        last = clearCode + 1;
        size = startSize;
        limit = 1u << startSize;
        dictionary->Clear();
      }
    }
    if (progress) progress(ProgressStage::Running, static_cast<int>((static_cast<std::int64_t>(y) + 1) * 100 / height));
  }
  // After a reset on the very last pixel that pixel is already out, and
  // nothing is pending.
  if (pending) writer.Emit(prefix, size);
  writer.Emit(endCode, size);
  writer.Flush();
  if (progress) progress(ProgressStage::End, 100);
}

}  // namespace

void LzwPack(const Bitmap& frame, std::vector<std::uint8_t>& codeStream, const LzwProgress& progress) {
  const PixelFormat format = frame.Format();
  if (format != PixelFormat::Bits1 && format != PixelFormat::Bits4 && format != PixelFormat::Bits8) {
    throw GIFException(VANTEL_TRANSLATABLE("Failures", "GIF image encoding error"));
  }
  const int bits = BitsPerPixel(format);
  std::vector<std::uint8_t> unpacked(bits == 8 ? 0 : static_cast<std::size_t>(frame.Width()));
  const auto pixelsOf = [&](int y) {
    if (bits == 8) return frame.Row(y);
    UnpackRow(frame.Row(y), frame.Width(), bits, unpacked);
    return static_cast<const std::uint8_t*>(unpacked.data());
  };
  const auto noneFree = [](int) { return static_cast<const std::uint8_t*>(nullptr); };
  Compress<false>(frame.Width(), frame.Height(), bits, pixelsOf, noneFree, 0, codeStream,
                  frame.Stride() * static_cast<std::size_t>(frame.Height()) / 2 + 16, progress);
}

void LzwPackRows(int width, int height, int bits, const std::function<const std::uint8_t*(int y)>& rowAt,
                 std::vector<std::uint8_t>& codeStream) {
  if (bits != 1 && bits != 4 && bits != 8) throw GIFException(VANTEL_TRANSLATABLE("Failures", "GIF image encoding error"));
  const auto noneFree = [](int) { return static_cast<const std::uint8_t*>(nullptr); };
  // Noisy frames pack to about half their pixels' bytes.
  Compress<false>(width, height, bits, rowAt, noneFree, 0, codeStream,
                  static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2 + 16, {});
}

void LzwPackFree(const std::uint8_t* pixels, const std::uint8_t* free, int width, int height, int bits,
                 unsigned transparent, std::vector<std::uint8_t>& codeStream) {
  if (bits != 1 && bits != 4 && bits != 8) throw GIFException(VANTEL_TRANSLATABLE("Failures", "GIF image encoding error"));
  const auto w = static_cast<std::size_t>(width);
  Compress<true>(
      width, height, bits, [&](int y) { return pixels + static_cast<std::size_t>(y) * w; },
      [&](int y) { return free + static_cast<std::size_t>(y) * w; }, transparent, codeStream,
      w * static_cast<std::size_t>(height) / 2 + 16, {});
}

}  // namespace vantel
