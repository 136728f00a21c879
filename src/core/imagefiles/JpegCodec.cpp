// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/JpegCodec.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <functional>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "imagefiles/BitmapRows.h"
#include "imagefiles/BmpConvert.h"
#include "imagefiles/DecodeLimits.h"
#include "support/AtomicFile.h"
#include "support/FileBytes.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

constexpr int kJpegQuality = 90;

static_assert(kJpegMaxSide == JPEG_MAX_DIMENSION, "the JPEG side limit is libjpeg's");

// libjpeg reports a fatal error by calling error_exit, which must not
// return. It jumps back to the setjmp of the function that runs the codec.
// Those functions keep only trivially destructible locals between their
// setjmp and the codec calls, so the jump skips no destructor; anything
// larger lives in the caller's frame.
struct JpegErrors {
  jpeg_error_mgr Manager;  // first, so that libjpeg's pointer to it is one to the whole
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// libjpeg calls the progress monitor between the passes over a
// multi-scan file and between scan lines; a stop asked for there leaves
// the decode through the error jump.
struct JpegProgress {
  jpeg_progress_mgr Manager;  // first, as above
  const std::function<bool()>* StopRequested;
  JpegErrors* Errors;
};

void OnJpegProgress(j_common_ptr info) {
  auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
  if (!(*progress->StopRequested)()) return;
  std::snprintf(progress->Errors->Message, sizeof progress->Errors->Message,
                VANTEL_TRANSLATABLE("Failures", "stopped"));
  std::longjmp(progress->Errors->Jump, 1);
}

// Every 8 x 8 block of a JPEG spends at least one bit of Huffman code on
// its DC difference (the AC coefficients of many blocks may share one code
// in a progressive file), so a file codes at most 8 blocks of 64 pixels a
// byte.
constexpr std::uint64_t kMostPixelsAByte = 8 * 64;
// What the decode keeps of each pixel: the picture, and for a progressive
// file libjpeg's coefficients, two bytes for each of up to four components.
constexpr std::uint64_t kPictureBytesAPixel = 3;
constexpr std::uint64_t kCoefficientBytesAPixel = 2 * 4;

[[noreturn]] void FailJpeg(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

// Warnings and trace messages would go to stderr; they are dropped, except
// the two that mean picture data is missing: on those libjpeg would go on
// and fill the rest of the picture with grey.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) FailJpeg(info);
}

void InstallErrors(JpegErrors& errors, jpeg_error_mgr*& slot) {
  slot = jpeg_std_error(&errors.Manager);
  errors.Manager.error_exit = FailJpeg;
  errors.Manager.emit_message = OnJpegMessage;
  errors.Message[0] = '\0';
}

// Adobe's encoders store CMYK inverted (255 is no ink); others store ink.
void CmykToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

bool DecodeJpeg(const std::vector<std::uint8_t>& data, Bitmap& picture, std::string& reason,
                const std::function<bool()>& stopRequested) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  InstallErrors(errors, info.err);
  JpegProgress progress{{}, &stopRequested, &errors};
  progress.Manager.progress_monitor = OnJpegProgress;
  if (setjmp(errors.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    reason = errors.Message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  const std::uint64_t pixelBytes =
      kPictureBytesAPixel + (jpeg_has_multiple_scans(&info) ? kCoefficientBytesAPixel : 0);
  if (!PictureSizeAllowed(info.image_width, info.image_height, reason) ||
      !CanvasHeldOrSmall(info.image_width, info.image_height, pixelBytes, data.size(), data.size() * kMostPixelsAByte,
                         reason)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (stopRequested) info.progress = &progress.Manager;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  if (!picture.Allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                        PixelFormat::Bits24)) {
    jpeg_destroy_decompress(&info);
    reason = VANTEL_TRANSLATABLE("Failures", "not enough memory for the picture");
    return false;
  }
  // Pool memory of libjpeg: freed by jpeg_destroy_decompress, also after a jump.
  JSAMPARRAY cmykRow =
      cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 4, 1)
           : nullptr;
  while (info.output_scanline < info.output_height) {
    std::uint8_t* row = picture.Row(static_cast<int>(info.output_scanline));
    if (cmyk) {
      jpeg_read_scanlines(&info, cmykRow, 1);
      CmykToBgr(cmykRow[0], row, info.output_width, info.saw_Adobe_marker != 0);
    } else {
      jpeg_read_scanlines(&info, &row, 1);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// libjpeg's memory destination allocates with malloc; the buffer is handed
// over through these two fields of the caller's frame.
struct EncodedBuffer {
  unsigned char* Data = nullptr;
  unsigned long Size = 0;
  ~EncodedBuffer() { std::free(Data); }
};

// Encodes width x height pixels whose rows rowAt gives, top row first, as
// blue, green and red.
bool RunEncoder(int width, int height, const std::function<const std::uint8_t*(int y)>& rowAt, EncodedBuffer& buffer,
                std::string& reason) {
  jpeg_compress_struct info{};
  JpegErrors errors{};
  InstallErrors(errors, info.err);
  if (setjmp(errors.Jump) != 0) {
    jpeg_destroy_compress(&info);
    reason = errors.Message;
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer.Data, &buffer.Size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg only reads the rows it is given; its interface is not const.
    JSAMPROW row = const_cast<JSAMPROW>(rowAt(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// The bitmap's rows as blue, green and red: its own for a 24-bit bitmap,
// others converted one row at a time into converted.
bool RunEncoder(const Bitmap& bitmap, EncodedBuffer& buffer, std::string& reason) {
  if (bitmap.Format() == PixelFormat::Bits24) {
    return RunEncoder(bitmap.Width(), bitmap.Height(), [&](int y) { return bitmap.Row(y); }, buffer, reason);
  }
  std::vector<std::uint8_t> converted(3 * static_cast<std::size_t>(bitmap.Width()));
  return RunEncoder(
      bitmap.Width(), bitmap.Height(),
      [&](int y) {
        CopyRowAsBgr(bitmap, y, converted.data());
        return converted.data();
      },
      buffer, reason);
}

}  // namespace

FileResult ReadJpegFile(const std::filesystem::path& fileName, Bitmap& destination,
                        const std::function<bool()>& stopRequested) {
  std::vector<std::uint8_t> data;
  if (FileResult read = ReadFileBytes(fileName, data); !read) return read;
  if (data.empty()) return FileResult::Failed(fileName, VANTEL_TRANSLATABLE("Failures", "the file is empty"));
  Bitmap picture;
  if (std::string cause; !DecodeJpeg(data, picture, cause, stopRequested)) return FileResult::Failed(fileName, cause);
  destination = std::move(picture);
  return {};
}

FileResult WriteAsJpeg(AtomicFile& file, const Bitmap& bitmap) {
  if (bitmap.Empty()) return FileResult::Failed(file.Target(), VANTEL_TRANSLATABLE("Failures", "the picture is empty"));
  // The encoded file goes out from the encoder's own buffer in one write.
  EncodedBuffer buffer;
  std::string error;
  if (!RunEncoder(bitmap, buffer, error)) return FileResult::Failed(file.Target(), error);
  return file.Open() && file.Write(buffer.Data, buffer.Size) ? FileResult() : file.Failure();
}

FileResult WriteRowsAsJpeg(AtomicFile& file, const PictureRows& rows) {
  if (rows.Width <= 0 || rows.Height <= 0) {
    return FileResult::Failed(file.Target(), VANTEL_TRANSLATABLE("Failures", "the picture is empty"));
  }
  EncodedBuffer buffer;
  std::string error;
  if (!RunEncoder(rows.Width, rows.Height, rows.Row, buffer, error)) return FileResult::Failed(file.Target(), error);
  return file.Open() && file.Write(buffer.Data, buffer.Size) ? FileResult() : file.Failure();
}

FileResult SaveAsJpeg(const std::filesystem::path& fileName, const Bitmap& bitmap) {
  AtomicFile file(fileName);
  if (FileResult written = WriteAsJpeg(file, bitmap); !written) return written;
  return file.Commit() ? FileResult() : file.Failure();
}

bool JpegFileBytes(const PictureRows& rows, std::uint64_t& bytes, std::string& reason) {
  if (rows.Width <= 0 || rows.Height <= 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "the picture is empty");
    return false;
  }
  EncodedBuffer buffer;
  if (!RunEncoder(rows.Width, rows.Height, rows.Row, buffer, reason)) return false;
  bytes = buffer.Size;
  return true;
}

}  // namespace vantel
