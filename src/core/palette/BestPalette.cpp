// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/BestPalette.h"

#include <dlfcn.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantel {

namespace {

// libimagequant's speed from 1 (slowest) to 10: 3 spends more of its
// refinement on the palette than the default 4, which pays for a GIF that
// shows it on every frame, and stays well under a second for a large
// picture.
constexpr int kSpeed = 3;
constexpr int kSpeedForSize = 10;
// Bits a channel of the cells the colours are counted in. A grainy photo
// has a different colour in nearly every pixel; 6 bits (262,144 cells of
// 4 x 4 x 4 colours, each at the mean of its colours) keep the histogram
// that libimagequant refines small, and are finer than any palette of 256
// colours can tell apart.
constexpr int kCellBits = 6;

// libimagequant refines the palette in many short OpenMP loops whose
// threads spin between them; beside the export's own threads that costs
// more than they gain, so its loops run on the thread that asks for the
// palette. OpenMP's setting is per thread, and it is looked up rather than
// linked, as the library brings OpenMP's runtime with it.
void RunLibraryOnThisThread() {
  using SetThreads = void (*)(int);
  static const auto setThreads = [] {
    SetThreads function = nullptr;
    if (void* symbol = dlsym(RTLD_DEFAULT, "omp_set_num_threads")) std::memcpy(&function, &symbol, sizeof function);
    return function;
  }();
  if (setThreads) setThreads(1);
}

void Check(liq_error error) {
  if (error == LIQ_OK) return;
  if (error == LIQ_OUT_OF_MEMORY) throw std::bad_alloc();
  throw std::runtime_error("libimagequant failed with code " + std::to_string(static_cast<int>(error)));
}

}  // namespace

struct BestPaletteHistogram::Library {
  liq_attr* Attributes = nullptr;
  // The colours gathered in cells of kCellBits a channel: their count and
  // the sums of their channels, so that a cell stands for the mean of its
  // colours.
  struct Cell {
    std::uint64_t Count = 0;
    std::uint64_t Red = 0;
    std::uint64_t Green = 0;
    std::uint64_t Blue = 0;
  };
  std::vector<Cell> Cells = std::vector<Cell>(std::size_t{1} << (3 * kCellBits));

  ~Library() {
    if (Attributes) liq_attr_destroy(Attributes);
  }
};

BestPaletteHistogram::BestPaletteHistogram(bool forSize) : Library_(std::make_unique<Library>()) {
  Library_->Attributes = liq_attr_create();
  if (!Library_->Attributes) throw std::bad_alloc();
  Check(liq_set_speed(Library_->Attributes, forSize ? kSpeedForSize : kSpeed));
}

BestPaletteHistogram::~BestPaletteHistogram() = default;

void BestPaletteHistogram::AddRow(const std::uint8_t* row, int width, std::uint32_t weight) {
  if (weight == 0 || width <= 0) return;
  constexpr int drop = 8 - kCellBits;
  for (int x = 0; x < width; ++x, row += 3) {
    const std::size_t cell = std::size_t{row[2]} >> drop << (2 * kCellBits) | std::size_t{row[1]} >> drop << kCellBits |
                             std::size_t{row[0]} >> drop;
    Library::Cell& c = Library_->Cells[cell];
    c.Count += weight;
    c.Red += std::uint64_t{row[2]} * weight;
    c.Green += std::uint64_t{row[1]} * weight;
    c.Blue += std::uint64_t{row[0]} * weight;
  }
  Counted_ = true;
}

Palette BestPaletteHistogram::MakePalette(int colorCount) {
  if (colorCount < 1 || colorCount > kMaxPaletteEntries) throw std::invalid_argument("colour count must be 1 to 256");
  if (!Counted_) return {};
  std::vector<liq_histogram_entry> entries;
  // libimagequant counts in 32 bits; the counts are scaled down together
  // when the largest would not fit.
  std::uint64_t largest = 0;
  for (const Library::Cell& c : Library_->Cells) largest = std::max(largest, c.Count);
  const std::uint64_t scale = largest / 0xFFFF'FFFFu + 1;
  for (const Library::Cell& c : Library_->Cells) {
    if (c.Count == 0) continue;
    const auto mean = [&](std::uint64_t sum) { return static_cast<unsigned char>((sum + c.Count / 2) / c.Count); };
    const auto count = static_cast<unsigned>(std::max<std::uint64_t>(c.Count / scale, 1));
    entries.push_back({{mean(c.Red), mean(c.Green), mean(c.Blue), 255}, count});
  }
  liq_histogram* histogram = liq_histogram_create(Library_->Attributes);
  if (!histogram) throw std::bad_alloc();
  liq_result* result = nullptr;
  try {
    // A gamma of 0 is libimagequant's default, that of sRGB pictures.
    Check(liq_histogram_add_colors(histogram, Library_->Attributes, entries.data(), static_cast<int>(entries.size()), 0));
    // libimagequant makes at least 2 colours; one is asked for as 2 and cut.
    Check(liq_set_max_colors(Library_->Attributes, std::max(colorCount, 2)));
    RunLibraryOnThisThread();
    Check(liq_histogram_quantize(histogram, Library_->Attributes, &result));
  } catch (...) {
    liq_histogram_destroy(histogram);
    throw;
  }
  liq_histogram_destroy(histogram);
  const liq_palette* colours = liq_get_palette(result);
  Palette palette;
  for (unsigned i = 0; i < colours->count && palette.size() < static_cast<std::size_t>(colorCount); ++i) {
    const liq_color& c = colours->entries[i];
    palette.push_back(PaletteEntry{c.b, c.g, c.r, 0});
  }
  liq_result_destroy(result);
  return palette;
}

}  // namespace vantel
