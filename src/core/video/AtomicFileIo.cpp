// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/AtomicFileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace vantel {

namespace {

// Lets libavformat read or write an AtomicFile through callbacks. Each context carries a
// heap-allocated Position, which the callbacks receive as their opaque pointer and move along.
// Contexts on the same file therefore keep separate offsets but share its contents and size.
// Closing releases the Position together with the context, while the AtomicFile stays the caller's
// and must outlive both.
constexpr int kBufferSize = 1 << 16;

// Offset may lie past the file's end after a seek; the next write fills the gap.
struct Position {
  AtomicFile* File;
  std::uint64_t Offset = 0;
};

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
  auto* position = static_cast<Position*>(opaque);
  const std::int64_t read = position->File->ReadAt(position->Offset, buffer, static_cast<std::size_t>(size));
  if (read < 0) return AVERROR(EIO);
  // FFmpeg expects an explicit end-of-file code here, not a count of 0.
  if (read == 0) return AVERROR_EOF;
  position->Offset += static_cast<std::uint64_t>(read);
  return static_cast<int>(read);
}

int WritePacket(void* opaque, std::uint8_t* buffer, int size) {
  auto* position = static_cast<Position*>(opaque);
  AtomicFile& file = *position->File;
  // MP4's +faststart seeks past the end to make room for the index it moves
  // forward; the gap is filled with zeros until it gets there.
  static const std::uint8_t kZeros[4096] = {};
  while (position->Offset > file.Size()) {
    const std::size_t gap = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof kZeros, position->Offset - file.Size()));
    if (!file.Write(kZeros, gap)) return AVERROR(EIO);
  }
  const auto bytes = static_cast<std::size_t>(size);
  // The loop above leaves Offset at or below the size, so this subtraction cannot wrap. With 100
  // bytes in the file and Offset 90, a 30-byte write overwrites 10 and appends 20.
  const std::size_t inPlace = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, file.Size() - position->Offset));
  if (inPlace > 0 && !file.WriteAt(position->Offset, buffer, inPlace)) return AVERROR(EIO);
  if (inPlace < bytes && !file.Write(buffer + inPlace, bytes - inPlace)) return AVERROR(EIO);
  position->Offset += bytes;
  return size;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  auto* position = static_cast<Position*>(opaque);
  const auto size = static_cast<std::int64_t>(position->File->Size());
  std::int64_t target = 0;
  // AVSEEK_FORCE is only a flag added to whence, so it is masked off before the comparison.
  switch (whence & ~AVSEEK_FORCE) {
    // A size query must leave the position alone.
    case AVSEEK_SIZE: return size;
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = static_cast<std::int64_t>(position->Offset) + offset; break;
    case SEEK_END: target = size + offset; break;
    default: return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  position->Offset = static_cast<std::uint64_t>(target);
  return target;
}

}  // namespace

AVIOContext* OpenAtomicFileIo(AtomicFile& file, bool forWriting) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (buffer == nullptr) return nullptr;
  auto* position = new (std::nothrow) Position{&file};
  AVIOContext* context = position == nullptr ? nullptr
                                             : avio_alloc_context(buffer, kBufferSize, forWriting ? 1 : 0, position,
                                                                  forWriting ? nullptr : ReadPacket,
                                                                  forWriting ? WritePacket : nullptr, Seek);
  // Without a context nothing else owns the buffer and the position, so both are freed here.
  if (context == nullptr) {
    delete position;
    av_free(buffer);
  }
  return context;
}

void CloseAtomicFileIo(AVIOContext* context) {
  if (context == nullptr) return;
  // Flushing calls WritePacket, which needs the Position, so it comes before the delete.
  if (context->write_flag) avio_flush(context);
  delete static_cast<Position*>(context->opaque);
  // Freed through the context, since libavformat may have replaced the buffer allocated at
  // opening.
  av_freep(&context->buffer);
  avio_context_free(&context);
}

}  // namespace vantel
