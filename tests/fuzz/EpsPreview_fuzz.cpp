// SPDX-License-Identifier: GPL-3.0-or-later
// The EPS binary header and its TIFF preview, from memory.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInputs.h"
#include "imagefiles/EpsPreview.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // libFuzzer calls this once before the first input, so the limits are in place for every decode.
  vantel::fuzz::LimitImageLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  vantel::Bitmap picture;
  const vantel::FileResult decoded = vantel::DecodeEpsPreview(file, "fuzz.eps", picture);
  if (decoded) {
    // abort() turns a broken promise into a finding: success must give a non-empty 24-bit picture.
    if (picture.Format() != vantel::PixelFormat::Bits24 || picture.Empty()) std::abort();
  } else if (decoded.Cause().empty() || decoded.File() != "fuzz.eps" || !picture.Empty()) {
    // A refused input is normal, but it must give a cause, name fuzz.eps and leave the picture
    // empty.
    std::abort();
  }
  return 0;
}
