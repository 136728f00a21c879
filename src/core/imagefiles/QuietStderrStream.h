// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantel {

// While it lives, what is printed through the C stream stderr goes nowhere.
// The descriptor 2 itself stays as it is, so a sanitizer report, an abort
// message or anything else written straight to it is still seen. For
// libraries that print their errors with fprintf(stderr, ...) and offer no
// way to turn that off (libwmf, under ImageMagick's metafile coder). Scopes
// may nest and may live on several threads at once.
class QuietStderrStream {
 public:
  QuietStderrStream();
  ~QuietStderrStream();
  QuietStderrStream(const QuietStderrStream&) = delete;
  QuietStderrStream& operator=(const QuietStderrStream&) = delete;
};

}  // namespace vantel
