#include "gif/GifLzw.h"

#include <array>
#include <memory>

#include "palette/GIFException.h"

namespace vantel {

namespace {

// GIF codes have at most 12 bits. The dictionary is emptied once code 4094
// has been handed out, so the code size never has to grow past 12.
constexpr unsigned kLastCodeBeforeClear = 4094;
constexpr std::size_t kMaxCodes = 4096;
// Open addressing with linear probing; a prime a little over four times the
// number of codes keeps the probe sequences short.
constexpr std::uint32_t kHashSlots = 17'777;
// GIF data sub-blocks hold at most 255 bytes after their length byte.
constexpr std::size_t kSubBlockBytes = 255;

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
      if (BlockLength_ == kSubBlockBytes) WriteBlock();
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
  std::array<std::uint8_t, kSubBlockBytes> Block_{};
  std::size_t BlockLength_ = 0;
};

struct DictionaryEntry {
  std::uint16_t Prefix;
  std::uint16_t Code;
  std::uint8_t Last;
};

// The strings seen so far, each a known prefix code plus one pixel. The
// entries live in one fixed block indexed by code, so adding one allocates
// nothing.
class Dictionary {
 public:
  Dictionary() { Clear(); }

  void Clear() { Slots_.fill(kEmptySlot); }

  // The start slot of a string is computed from its pixels as it grows.
  static std::uint32_t FirstHash(unsigned pixel) { return (pixel + 3) * 301; }
  static std::uint32_t NextHash(std::uint32_t hash, unsigned pixel, unsigned position) {
    return ((pixel + position + 4) * hash) % kHashSlots;
  }

  // Returns the code of (prefix, pixel), or 0 when it is not there; slot is
  // then the empty slot where it belongs.
  unsigned Find(std::uint32_t hash, unsigned prefix, unsigned pixel, std::uint32_t& slot) const {
    for (slot = hash;; slot = slot + 1 == kHashSlots ? 0 : slot + 1) {
      const std::uint16_t index = Slots_[slot];
      if (index == kEmptySlot) return 0;
      const DictionaryEntry& entry = Entries_[index];
      if (entry.Prefix == prefix && entry.Last == pixel) return entry.Code;
    }
  }

  void Add(std::uint32_t slot, unsigned prefix, unsigned pixel, unsigned code) {
    Entries_[code] = {static_cast<std::uint16_t>(prefix), static_cast<std::uint16_t>(code),
                      static_cast<std::uint8_t>(pixel)};
    Slots_[slot] = static_cast<std::uint16_t>(code);
  }

 private:
  // Codes handed out start at Clear + 2, so 0 never names an entry.
  static constexpr std::uint16_t kEmptySlot = 0;
  std::array<std::uint16_t, kHashSlots> Slots_;
  std::array<DictionaryEntry, kMaxCodes> Entries_{};
};

void UnpackRow(const std::uint8_t* row, int width, int bits, std::vector<std::uint8_t>& pixels) {
  const unsigned mask = (1u << bits) - 1u;
  const int perByte = 8 / bits;
  for (int x = 0; x < width; ++x) {
    const int shift = 8 - bits * (x % perByte + 1);
    pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((row[x / perByte] >> shift) & mask);
  }
}

}  // namespace

void LzwPack(const Bitmap& frame, std::vector<std::uint8_t>& codeStream, const LzwProgress& progress) {
  const PixelFormat format = frame.Format();
  if (format != PixelFormat::Bits1 && format != PixelFormat::Bits4 && format != PixelFormat::Bits8) {
    throw GIFException("GIF image encoding error");
  }
  const int bits = BitsPerPixel(format);
  // GIF allows no minimum code size below 2, so 1-bit pictures start with
  // 3-bit codes.
  const int startSize = bits == 1 ? 3 : bits + 1;
  const unsigned clearCode = 1u << (startSize - 1);
  const unsigned endCode = clearCode + 1;

  codeStream.clear();
  codeStream.reserve(frame.Stride() * static_cast<std::size_t>(frame.Height()) / 2 + 16);
  codeStream.push_back(static_cast<std::uint8_t>(startSize - 1));
  CodeWriter writer(codeStream);
  auto dictionary = std::make_unique<Dictionary>();

  unsigned last = clearCode + 1;
  int size = startSize;
  unsigned limit = 1u << startSize;
  unsigned prefix = 0;
  unsigned length = 0;  // pixels of the pending string
  std::uint32_t hash = 0;
  writer.Emit(clearCode, size);

  if (progress) progress(ProgressStage::Start, 0);
  std::vector<std::uint8_t> unpacked(bits == 8 ? 0 : static_cast<std::size_t>(frame.Width()));
  const int width = frame.Width();
  const int height = frame.Height();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = frame.Row(y);
    if (bits != 8) {
      UnpackRow(row, width, bits, unpacked);
      row = unpacked.data();
    }
    for (int x = 0; x < width; ++x) {
      const unsigned pixel = row[x];
      ++length;
      if (length == 1) {
        prefix = pixel;
        hash = Dictionary::FirstHash(pixel);
        continue;
      }
      hash = Dictionary::NextHash(hash, pixel, length);
      std::uint32_t slot = 0;
      const unsigned code = dictionary->Find(hash, prefix, pixel, slot);
      if (code != 0) {
        prefix = code;
        continue;
      }
      writer.Emit(prefix, size);
      ++last;
      dictionary->Add(slot, prefix, pixel, last);
      prefix = pixel;
      length = 1;
      hash = Dictionary::FirstHash(pixel);
      if (last >= limit) {
        limit *= 2;
        ++size;
      } else if (last >= kLastCodeBeforeClear) {
        writer.Emit(prefix, size);
        writer.Emit(clearCode, size);
        length = 0;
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
  if (length > 0) writer.Emit(prefix, size);
  writer.Emit(endCode, size);
  writer.Flush();
  if (progress) progress(ProgressStage::End, 100);
}

}  // namespace vantel
