// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ImageEffects.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vantel {

namespace {

using Table = std::array<std::uint8_t, 256>;

// One table per channel, in pixel order: entry i is i moved percent of the
// way toward the channel's target, truncated toward zero, clamped to a byte.
std::array<Table, 3> TintTables(Color colour, int percent) {
  const std::array<std::uint8_t, 3> target = SplitColor(colour);
  std::array<Table, 3> tables{};
  for (std::size_t channel = 0; channel < 3; ++channel) {
    for (int i = 0; i < 256; ++i) {
      // The division drops the fraction: i = 100 toward 255 by 50 gives 100 + 7750 / 100 = 177. A
      // negative percent can leave the byte range: i = 200 away from 0 by 50 gives 300, hence the
      // clamp to 255.
      const int value = i + ((target[channel] - i) * percent) / 100;
      tables[channel][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    }
  }
  return tables;
}

// An empty bitmap is refused too, so the effects that pass this test have pixels to point at.
bool Is24Bit(const Bitmap& bitmap) { return bitmap.Format() == PixelFormat::Bits24 && !bitmap.Empty(); }

bool IsEmpty(const Rect& rect) { return rect.Left >= rect.Right || rect.Top >= rect.Bottom; }

// Right and Bottom are exclusive, so rectangles that only share an edge do not meet. The result is
// then Rect{}, not one with crossed sides.
Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
  return IsEmpty(r) ? Rect{} : r;
}

// The coordinates must already be clipped: a negative x would turn into a huge offset in the cast.
std::uint8_t* Pixel(Bitmap& bitmap, int x, int y) { return bitmap.Row(y) + 3 * static_cast<std::size_t>(x); }
const std::uint8_t* Pixel(const Bitmap& bitmap, int x, int y) {
  return bitmap.Row(y) + 3 * static_cast<std::size_t>(x);
}

// Pixels hold blue first while MakeColor takes red first, hence the reversed indexes.
Color ColorAt(const std::uint8_t* pixel) { return MakeColor(pixel[2], pixel[1], pixel[0]); }

}  // namespace

std::array<std::uint8_t, 3> SplitColor(Color colour) {
  return {ColorBlue(colour), ColorGreen(colour), ColorRed(colour)};
}

bool ColorsClose(Color c1, Color c2, int tolerance) {
  // The channels are promoted to int before the subtraction, so 3 - 250 is -247 and not a wrapped
  // byte. The bound is inclusive: with tolerance 7, a key channel of 206 accepts 199 to 213.
  return std::abs(ColorRed(c1) - ColorRed(c2)) <= tolerance &&
         std::abs(ColorGreen(c1) - ColorGreen(c2)) <= tolerance &&
         std::abs(ColorBlue(c1) - ColorBlue(c2)) <= tolerance;
}

Rect ClipRectToBitmap(Rect rect, const Bitmap& bitmap) {
  // Ordering the corners comes first, since Intersect would take a rectangle with swapped corners
  // for an empty one. What is left starts at 0 or above, so callers can use it directly as row and
  // column indexes.
  NormalizeRect(rect);
  return Intersect(rect, Rect{0, 0, bitmap.Width(), bitmap.Height()});
}

void TintBitmap(Bitmap& bitmap, Color colour, int percent, Rect rect) {
  if (percent == 0 || percent < -100 || percent > 100 || !Is24Bit(bitmap)) return;
  const Rect r = ClipRectToBitmap(rect, bitmap);
  if (IsEmpty(r)) return;
  // The 768 possible results are worked out once, and each pixel then costs three lookups.
  const std::array<Table, 3> tables = TintTables(colour, percent);
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::uint8_t* pixel = Pixel(bitmap, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, pixel += 3) {
      for (std::size_t channel = 0; channel < 3; ++channel) pixel[channel] = tables[channel][pixel[channel]];
    }
  }
}

void GrayTintBitmap(Bitmap& bitmap, Color key, Color colour, int percent) {
  if (percent <= 0 || !Is24Bit(bitmap)) return;
  percent = std::min(percent, 100);
  const std::array<Table, 3> tables = TintTables(colour, percent);
  const std::array<std::uint8_t, 3> own = SplitColor(colour);
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* pixel = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, pixel += 3) {
      // The key test looks at the pixel's own colour, so it has to come before the pixel is turned
      // grey. A match gets the full colour whatever the percent.
      if (ColorsClose(ColorAt(pixel), key, kKeyTolerance)) {
        std::copy(own.begin(), own.end(), pixel);
        continue;
      }
      // Plain mean of the three channels, rounded down: 10, 20 and 33 give 21. It is at most 765 /
      // 3 = 255, so it always fits the table.
      const std::size_t grey = (std::size_t{pixel[0]} + pixel[1] + pixel[2]) / 3;
      for (std::size_t channel = 0; channel < 3; ++channel) pixel[channel] = tables[channel][grey];
    }
  }
}

void MaskByColor(const Bitmap& source, Bitmap& destination, Color key, int tolerance, bool setWhite, Rect rect) {
  if (tolerance < 0 || !Is24Bit(source)) return;
  const Rect r = ClipRectToBitmap(rect, source);
  if (IsEmpty(r)) return;
  // A destination that already has the right size and format is not allocated again, so the pixels
  // this function leaves alone keep their earlier content. When both are the same bitmap,
  // allocating is skipped altogether.
  if (&source != &destination &&
      (destination.Width() != source.Width() || destination.Height() != source.Height() ||
       destination.Format() != PixelFormat::Bits24) &&
      !destination.Allocate(source.Width(), source.Height(), PixelFormat::Bits24)) {
    return;
  }
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* in = Pixel(source, r.Left, y);
    std::uint8_t* out = Pixel(destination, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, in += 3, out += 3) {
      // Each pixel is tested before it is written and no neighbour is read, which is what lets
      // source and destination be the same bitmap.
      if (!ColorsClose(ColorAt(in), key, tolerance)) {
        std::fill_n(out, 3, std::uint8_t{0});
      } else if (setWhite) {
        std::fill_n(out, 3, std::uint8_t{255});
      }
    }
  }
}

void BlurBitmap(Bitmap& bitmap, Rect rect) {
  if (!Is24Bit(bitmap)) return;
  const Rect r = ClipRectToBitmap(rect, bitmap);
  if (IsEmpty(r)) return;
  // Rows are blurred from the top down in place, so the row above is kept
  // as it was before its own blur; the row below is still untouched.
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(r.Right - r.Left);
  std::vector<std::uint8_t> previous(rowBytes);
  // Starts as the top row, so that the first swap makes that row its own upper neighbour.
  std::vector<std::uint8_t> current(Pixel(bitmap, r.Left, r.Top), Pixel(bitmap, r.Left, r.Top) + rowBytes);
  for (int y = r.Top; y < r.Bottom; ++y) {
    // The unblurred copy of the row just done becomes the row above; the other buffer is then
    // refilled with row y before its blur is written over it.
    previous.swap(current);
    std::copy_n(Pixel(bitmap, r.Left, y), rowBytes, current.begin());
    const std::uint8_t* next = y + 1 < r.Bottom ? Pixel(bitmap, r.Left, y + 1) : current.data();
    std::uint8_t* out = Pixel(bitmap, r.Left, y);
    const std::array<const std::uint8_t*, 3> rows = {previous.data(), current.data(), next};
    const int width = r.Right - r.Left;
    for (int x = 0; x < width; ++x) {
      // At the left and right edges the pixel itself stands in for the missing neighbour, so every
      // sum has nine terms and the divisor stays 9. In a rect one pixel wide all three offsets are
      // equal.
      const std::size_t left = 3 * static_cast<std::size_t>(x > 0 ? x - 1 : x);
      const std::size_t centre = 3 * static_cast<std::size_t>(x);
      const std::size_t right = 3 * static_cast<std::size_t>(x + 1 < width ? x + 1 : x);
      for (std::size_t channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (const std::uint8_t* row : rows) sum += row[left + channel] + row[centre + channel] + row[right + channel];
        out[centre + channel] = static_cast<std::uint8_t>(sum / 9);
      }
    }
  }
}

void BlendThroughMask(const Bitmap& mask, Rect maskRect, Bitmap& destination, int x, int y, Rect destinationRect,
                      Color colour, int percent) {
  if (percent <= 0 || !Is24Bit(mask) || !Is24Bit(destination)) return;
  percent = std::min(percent, 100);
  const std::array<std::uint8_t, 3> bytes = SplitColor(colour);
  const Rect m = ClipRectToBitmap(maskRect, mask);
  if (IsEmpty(m)) return;
  // Only the size of the clipped mask rect counts here; its own corner does not shift the
  // placement.
  const Rect placed{x, y, x + (m.Right - m.Left), y + (m.Bottom - m.Top)};
  const Rect d = Intersect(ClipRectToBitmap(destinationRect, destination), placed);
  if (IsEmpty(d)) return;
  for (int py = d.Top; py < d.Bottom; ++py) {
    // d lies within placed, so both mask coordinates are 0 or above and below the clipped mask's
    // size. With x = -5 and d.Left = 0, reading starts at mask column 5.
    const std::uint8_t* in = Pixel(mask, d.Left - x, py - y);
    std::uint8_t* out = Pixel(destination, d.Left, py);
    for (int px = d.Left; px < d.Right; ++px, in += 3, out += 3) {
      const int m0 = in[0];
      if (m0 == 255) continue;
      // Only the first channel is read, as the mask is taken to be grey. A value of 128 at 100
      // percent gives 127 * 100 / 255 = 49.
      const int alpha = ((255 - m0) * percent) / 255;
      for (std::size_t channel = 0; channel < 3; ++channel) {
        // Moves the channel alpha hundredths of the way to the colour: 200 toward 0 with alpha 49
        // gives 200 - 98 = 102. With alpha from 0 to 100 the result stays between the two values,
        // so no clamp is needed.
        out[channel] = static_cast<std::uint8_t>(out[channel] + ((bytes[channel] - out[channel]) * alpha) / 100);
      }
    }
  }
}

}  // namespace vantel
