// SPDX-License-Identifier: GPL-3.0-or-later
// Loads each picture named on the command line as the program and the tool
// do (LoadGraphic) and prints its size or the reason it failed, with the
// wall time of the load and the process's peak memory so far:
//   build/bench/load_picture FILE...
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "imagefiles/BmpConvert.h"

int main(int argc, char** argv) {
  vantel::RegisterImageFormats();
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    vantel::Bitmap picture;
    const auto start = std::chrono::steady_clock::now();
    const vantel::FileResult loaded = vantel::LoadGraphic(argv[i], picture);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (loaded) {
      std::printf("%s: %d x %d in %.2f s, peak %.0f MiB\n", argv[i], picture.Width(), picture.Height(), seconds,
                  peakMiB);
    } else {
      std::printf("%s: %s (%.2f s, peak %.0f MiB)\n", argv[i], loaded.Cause().c_str(), seconds, peakMiB);
      failed = 1;
    }
  }
  return failed;
}
