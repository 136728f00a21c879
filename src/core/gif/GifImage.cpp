#include "gif/GifImage.h"


#include <algorithm>
#include <stdexcept>
#include <string>

#include "palette/GIFException.h"
#include "support/AtomicFile.h"
#include "support/ByteOrder.h"

namespace vantel {

namespace {

constexpr std::uint16_t kMaxLoopCount = 30'000;
// GIF data sub-blocks hold at most 255 bytes; a longer text line is cut.
constexpr std::size_t kSubBlockBytes = 255;
constexpr std::size_t kGraphicControlBytes = 6;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;

// The file stores sizes and positions as 16-bit values; anything outside
// cannot be written without corrupting the picture.
void Put16(std::vector<std::uint8_t>& out, std::int64_t value) {
  if (value < 0 || value > 0xFFFF) throw GIFException("GIF image encoding error");
  AppendLe16(out, static_cast<std::uint16_t>(value));
}

void PutLines(std::vector<std::uint8_t>& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::size_t n = std::min(line.size(), kSubBlockBytes);
    if (n == 0) continue;
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(n));
  }
  out.push_back(0);
}

void PutColourTable(std::vector<std::uint8_t>& out, const GifColourTable& table) {
  for (const GifRgb& c : table) {
    out.push_back(c.Red);
    out.push_back(c.Green);
    out.push_back(c.Blue);
  }
}

bool SameRgb(const GifRgb& entry, Colour colour) {
  return entry.Red == ColourRed(colour) && entry.Green == ColourGreen(colour) && entry.Blue == ColourBlue(colour);
}

// The smallest bits from 1 up whose power of two holds count colours.
int BitsFor(std::size_t count) {
  int bits = 1;
  while ((std::size_t{1} << bits) < count) ++bits;
  return bits;
}

}  // namespace

void TGIFFrame::SetOrigin(GifPoint origin) {
  if (origin == Origin_) return;
  Origin_ = origin;
  Owner_.RaiseCanvas(*this);
}

void TGIFFrame::SetDelayMs(std::uint16_t delayMs) {
  if (delayMs == DelayMs_) return;
  DelayMs_ = delayMs;
  if (delayMs != 0) Owner_.FormatVersion_ = 2;
}

int TGIFImage::AppendFrame(const Bitmap& graphic) {
  auto frame = std::make_unique<TGIFFrame>(*this);
  if (!graphic.Empty()) frame->FrameBitmap_ = graphic.Clone();
  FrameList_.push_back(std::move(frame));
  ActiveFrame_ = FrameCount() - 1;
  if (FormatVersion_ == 0) FormatVersion_ = 1;
  if (FrameCount() > 1) FormatVersion_ = 2;
  RecomputeCanvas();
  return ActiveFrame_;
}

TGIFFrame& TGIFImage::FrameAt(int index) {
  if (index < 0 || index >= FrameCount()) throw std::out_of_range("no GIF frame " + std::to_string(index));
  return *FrameList_[static_cast<std::size_t>(index)];
}

void TGIFImage::SetActiveFrame(int index) { ActiveFrame_ = std::clamp(index, -1, FrameCount() - 1); }

int TGIFImage::Width() const {
  return ActiveFrame_ < 0 ? 0 : FrameList_[static_cast<std::size_t>(ActiveFrame_)]->FrameBitmap_.Width();
}

int TGIFImage::Height() const {
  return ActiveFrame_ < 0 ? 0 : FrameList_[static_cast<std::size_t>(ActiveFrame_)]->FrameBitmap_.Height();
}

void TGIFImage::SetWidth(int) { throw GIFException("Cannot change the Size of a GIF image"); }

void TGIFImage::SetHeight(int) { throw GIFException("Cannot change the Size of a GIF image"); }

void TGIFImage::SetLoopCount(std::uint16_t count) { LoopCount_ = std::min(count, kMaxLoopCount); }

void TGIFImage::RecomputeCanvas() {
  CanvasWidth_ = 0;
  CanvasHeight_ = 0;
  for (const auto& frame : FrameList_) {
    CanvasWidth_ = std::max(CanvasWidth_, frame->FrameBitmap_.Width() + frame->Origin_.Left);
    CanvasHeight_ = std::max(CanvasHeight_, frame->FrameBitmap_.Height() + frame->Origin_.Top);
  }
}

void TGIFImage::RaiseCanvas(const TGIFFrame& frame) {
  CanvasWidth_ = std::max(CanvasWidth_, frame.Encoded_.Width + frame.Origin_.Left);
  CanvasHeight_ = std::max(CanvasHeight_, frame.Encoded_.Height + frame.Origin_.Top);
}

void TGIFImage::PackFrame(TGIFFrame& frame) {
  const Bitmap& bitmap = frame.FrameBitmap_;
  if (bitmap.Empty()) throw GIFException("No GIF Data to write");
  std::size_t count = 0;
  switch (bitmap.Format()) {
    case PixelFormat::Bits1: count = 2; break;
    case PixelFormat::Bits4: count = 16; break;
    case PixelFormat::Bits8: count = 256; break;
    case PixelFormat::Bits24: throw GIFException("GIF image encoding error");
  }

  TGIFItem& item = frame.Encoded_;
  item.ColorTable.assign(count, GifRgb{});
  const std::vector<PaletteEntry>& table = bitmap.ColourTable();
  // A shorter colour table than the bit count allows leaves black entries.
  for (std::size_t i = 0; i < count && i < table.size(); ++i) {
    item.ColorTable[i] = {table[i].Red, table[i].Green, table[i].Blue};
  }
  try {
    LzwPack(bitmap, item.CodeStream, OnProgress_);
  } catch (...) {
    item = TGIFItem();
    throw;
  }
  item.TableBits = BitsFor(count);
  if (Globals_.GlobalColors.empty()) {
    Globals_.GlobalColors = item.ColorTable;
    Globals_.GlobalBits = item.TableBits;
    frame.OwnColors_ = false;
  } else {
    frame.OwnColors_ = true;
  }
  item.Width = bitmap.Width();
  item.Height = bitmap.Height();
  RaiseCanvas(frame);
}

void TGIFImage::UpdateControlBlock(TGIFFrame& frame) {
  auto& extensions = frame.Extensions_;
  auto control = std::find_if(extensions.rbegin(), extensions.rend(),
                              [](const TExtension& e) { return e.Kind == ExtensionKind::GraphicControl; });
  TExtension* block = control == extensions.rend() ? nullptr : &*control;
  if (block == nullptr && (frame.DelayMs_ != 0 || frame.ClearColor_ || frame.Disposal_ != 0)) {
    extensions.push_back({ExtensionKind::GraphicControl, {4, 0, 0, 0, 0, 0}, {}});
    block = &extensions.back();
  }
  if (block != nullptr) {
    std::vector<std::uint8_t>& bytes = block->BlockBytes;
    if (bytes.size() < kGraphicControlBytes) {
      bytes.resize(kGraphicControlBytes, 0);
      bytes[0] = 4;
    }
    const unsigned hundredths = frame.DelayMs_ / 10u;
    StoreLe16(bytes.data() + 2, static_cast<std::uint16_t>(hundredths));
    const GifColourTable& colours = frame.Encoded_.ColorTable;
    const auto clear = frame.ClearColor_
                           ? std::find_if(colours.begin(), colours.end(),
                                          [&](const GifRgb& c) { return SameRgb(c, *frame.ClearColor_); })
                           : colours.end();
    if (clear != colours.end()) {
      bytes[4] = static_cast<std::uint8_t>(clear - colours.begin());
      bytes[1] = static_cast<std::uint8_t>(bytes[1] | 0x01);
    } else {
      bytes[1] = static_cast<std::uint8_t>(bytes[1] & 0xFE);
    }
    bytes[1] = static_cast<std::uint8_t>((bytes[1] & 0xE3) | (frame.Disposal_ << 2));
  }
  std::erase_if(extensions, [](const TExtension& e) { return e.Kind == ExtensionKind::Comment && e.Lines.empty(); });
  if (!extensions.empty()) FormatVersion_ = 2;
}

void TGIFImage::SaveToStream(std::vector<std::uint8_t>& stream) {
  if (FrameList_.empty()) throw GIFException("No GIF Data to write");
  for (const auto& frame : FrameList_) {
    if (frame->Encoded_.CodeStream.empty()) PackFrame(*frame);
  }
  for (const auto& frame : FrameList_) UpdateControlBlock(*frame);
  if (!Globals_.CommentLines.empty()) FormatVersion_ = 2;

  std::vector<std::uint8_t> file;
  const std::string signature = FormatVersion_ == 1 ? "GIF87a" : "GIF89a";
  file.insert(file.end(), signature.begin(), signature.end());

  RecomputeCanvas();
  Put16(file, CanvasWidth_);
  Put16(file, CanvasHeight_);
  const GifColourTable& global = Globals_.GlobalColors;
  std::uint8_t packed = 0;
  std::uint8_t background = 0;
  if (!global.empty()) {
    const std::size_t count = global.size();
    if (count < 2 || count > 256 || (count & (count - 1)) != 0) {
      throw GIFException("Wrong number of colors; must be a power of 2");
    }
    const int colourBits = BitsFor(count);
    packed = static_cast<std::uint8_t>(0x80 + (colourBits - 1) * 16 + ((Globals_.GlobalBits - 1) & 7));
    if (BackColor_) {
      const auto match =
          std::find_if(global.begin(), global.end(), [&](const GifRgb& c) { return SameRgb(c, *BackColor_); });
      if (match != global.end()) background = static_cast<std::uint8_t>(match - global.begin());
    }
  }
  file.push_back(packed);
  file.push_back(background);
  file.push_back(Globals_.AspectByte);
  PutColourTable(file, global);

  if (LoopAnimation_ && FrameCount() > 1) {
    const std::string application = "NETSCAPE2.0";
    file.insert(file.end(), {kExtensionIntroducer, 0xFF, 0x0B});
    file.insert(file.end(), application.begin(), application.end());
    file.insert(file.end(), {0x03, 0x01});
    AppendLe16(file, static_cast<std::uint16_t>(LoopCount_));
    file.push_back(0x00);
  }

  for (const auto& frame : FrameList_) {
    for (const TExtension& extension : frame->Extensions_) {
      file.push_back(kExtensionIntroducer);
      file.push_back(static_cast<std::uint8_t>(extension.Kind));
      file.insert(file.end(), extension.BlockBytes.begin(), extension.BlockBytes.end());
      if (extension.Kind != ExtensionKind::GraphicControl) PutLines(file, extension.Lines);
    }
    const TGIFItem& item = frame->Encoded_;
    file.push_back(kImageSeparator);
    Put16(file, frame->Origin_.Left);
    Put16(file, frame->Origin_.Top);
    Put16(file, item.Width);
    Put16(file, item.Height);
    std::uint8_t descriptor = 0;
    if (frame->OwnColors_) {
      frame->Encoded_.TableBits = BitsFor(item.ColorTable.size());
      descriptor = static_cast<std::uint8_t>(0x80 + (item.TableBits - 1));
    }
    file.push_back(descriptor);
    if (frame->OwnColors_) PutColourTable(file, item.ColorTable);
    file.insert(file.end(), item.CodeStream.begin(), item.CodeStream.end());
  }

  if (!Globals_.CommentLines.empty()) {
    file.insert(file.end(), {kExtensionIntroducer, static_cast<std::uint8_t>(ExtensionKind::Comment)});
    PutLines(file, Globals_.CommentLines);
  }
  file.push_back(kTrailer);
  stream.insert(stream.end(), file.begin(), file.end());
}

void TGIFImage::SaveToFile(const std::filesystem::path& fileName) {
  std::vector<std::uint8_t> bytes;
  SaveToStream(bytes);
  std::string error;
  if (!WriteFileAtomically(fileName, bytes.data(), bytes.size(), error)) throw std::runtime_error(error);
}

}  // namespace vantel
