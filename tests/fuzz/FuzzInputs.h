// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layouts of the fuzz targets' inputs, shared by the targets and the
// program that makes their seed corpus.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantel::fuzz {

// LoadGraphic's input: one byte that picks the family (modulo the count),
// then the file's bytes. One extension per family of the registry; the order
// is part of the corpus and must not change.
inline constexpr std::array<const char*, 15> kFamilyExtensions = {
    "bmp", "ico", "wmf", "jpg", "tga", "tif", "eps", "pcx", "sgi", "psd", "ppm", "pcd", "cut", "png", "gif"};

// The export pipeline's input: these settings bytes, then the picture's
// pixels (blue, green, red, row by row; missing bytes are 0).
struct ExportSettings {
  int Width = 1;          // 1 to 16
  int Height = 1;         // 1 to 16
  int Frames = 2;         // 2 to 30
  int HeightPercent = 30; // 30 to 100
  bool Regular = false;   // the regular ripple mode, else perspective
  int WaveLength = 1;     // 1 to 3
  bool WithPicture = false;
  int Colors = 16;       // 16, 32, 64 or 256
  int Kind = 0;           // 0 GIF, 1 AVI, 2 BMP files, 3 JPEG files
  // When set, Kind picks a compressed animation instead: 0 MP4, 1 WebM,
  // 2 WebP, 3 APNG. Set in one input in sixteen, since these cost the most.
  bool Video = false;
  int Repeat = 1;         // 1 to 3
  int IntervalMs = 200;   // 200, 120 or 50
  int Jobs = 1;           // threads, 1 or 2
  // Bit 6 of the height byte: the water settings bytes follow.
  bool Water = false;
  // The GIF's palette (0 design, 1 best), dither (0 fs, 1 none, 2
  // ordered) and optimisation.
  int GifPalette = 0;
  int GifDither = 0;
  bool GifOptimize = false;
};

inline constexpr std::size_t kExportSettingsBytes = 6;

// The water's bytes, after the settings when ExportSettings::Water is set:
// the line, the kind and strength, the wavelength, the fade, the overlay.
struct WaterBytes {
  bool LineInPercent = false;  // else in rows
  int Line = 1;                // 1 to 256 rows, or 1 to 100 %
  bool Existing = false;
  int StrengthPercent = 100;   // 0 to 400
  int WavelengthRows = 12;     // 4 to 400
  int FadePercent = 0;         // 0 to 100
  // An overlay of OverlayWidth x OverlayHeight (1 to 32 each) pixels when
  // set, its blue, green, red and alpha bytes taken from the picture's.
  bool Overlay = false;
  int OverlayWidth = 1;
  int OverlayHeight = 1;
};

inline constexpr std::size_t kWaterBytes = 5;

inline WaterBytes ReadWaterBytes(const std::uint8_t* data) {
  WaterBytes w;
  w.LineInPercent = (data[1] & 1) != 0;
  w.Line = w.LineInPercent ? 1 + data[0] % 100 : 1 + data[0];
  w.Existing = (data[1] & 2) != 0;
  w.StrengthPercent = (data[1] >> 2) * 400 / 63;
  w.WavelengthRows = 4 + data[2] * 396 / 255;
  w.FadePercent = data[3] % 101;
  w.Overlay = (data[4] & 1) != 0;
  w.OverlayWidth = 1 + (data[4] >> 1 & 15) * 2;
  w.OverlayHeight = 1 + (data[4] >> 5) * 4;
  return w;
}

inline ExportSettings ReadExportSettings(const std::uint8_t* data) {
  static constexpr int kColors[] = {16, 32, 64, 256};
  static constexpr int kIntervals[] = {200, 120, 50, 120};
  ExportSettings s;
  s.Width = 1 + data[0] % 16;
  s.Height = 1 + data[1] % 16;
  s.Frames = 2 + data[2] % 29;
  s.HeightPercent = 30 + data[3] % 71;
  s.Regular = (data[4] & 1) != 0;
  s.WaveLength = 1 + (data[4] >> 1 & 3) % 3;
  s.WithPicture = (data[4] & 8) != 0;
  s.Colors = kColors[data[4] >> 4 & 3];
  s.Kind = data[4] >> 6 & 3;
  s.Repeat = 1 + data[5] % 3;
  s.IntervalMs = kIntervals[data[5] >> 2 & 3];
  // Width and height take the low four bits of their bytes; the high ones
  // choose the threads and, rarely, a compressed animation.
  s.Jobs = 1 + (data[1] >> 4 & 1);
  s.Water = (data[1] & 0x40) != 0;
  s.Video = (data[0] >> 4) == 0xF;
  // The high half of the last byte also chooses the GIF's palette, dither
  // and optimisation.
  s.GifPalette = data[5] >> 4 & 1;
  s.GifDither = (data[5] >> 5 & 3) % 3;
  s.GifOptimize = (data[5] & 0x80) != 0;
  return s;
}

// A folder of the process's own for the files a target writes: in memory
// (/dev/shm) where there is one, so that writing and syncing cost little.
// Removed when the process exits normally.
std::filesystem::path ScratchFolder();

// Tighter limits than a user's, so that a fuzzed header cannot make one run
// take seconds or gigabytes: 4096 pixels a side, 4 million in all, one thread.
void LimitImageLibrary();

}  // namespace vantel::fuzz
