// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an animated GIF with giflib, composes its frames as a viewer shows
// them (transparency and disposal) and either compares them with BMP frames
// or with the frames of another GIF:
//   gif_psnr GIF FRAME-PATTERN       mean and lowest PSNR (dB) of the frames against
//                                    the BMP files FRAME-PATTERN % frame (printf, from 0)
//   gif_psnr --same GIF OTHER.gif    exit 0 when every composed frame is the same
#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imagefiles/BmpConvert.h"

namespace {

// Composed frames, 3 bytes a pixel (red, green, blue), top row first.
struct Animation {
  int Width = 0;
  int Height = 0;
  std::vector<std::vector<std::uint8_t>> Frames;
};

// Fills animation with one full canvas per image of the file, so a GIF that stores only changed
// rectangles can be compared pixel by pixel with one that stores whole frames. Returns false after
// printing the reason when the file cannot be opened or decoded.
bool Compose(const char* file, Animation& animation) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file, &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    // A failed open leaves no handle and reports through error; a failed decode keeps its code in
    // the handle, which still has to be closed.
    std::fprintf(stderr, "gif_psnr: %s: %s\n", file, GifErrorString(gif ? gif->Error : error));
    if (gif) DGifCloseFile(gif, &error);
    return false;
  }
  animation.Width = gif->SWidth;
  animation.Height = gif->SHeight;
  const std::size_t pixels = static_cast<std::size_t>(gif->SWidth) * static_cast<std::size_t>(gif->SHeight);
  // The canvas starts black, so pixels no image has covered yet count as black in the comparisons.
  std::vector<std::uint8_t> canvas(3 * pixels, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    // An image without a graphics control block leaves control as set here. With the zero from the
    // initialisation, colour index 0 would be taken for transparent and its pixels skipped.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    // Taken before drawing, because DISPOSE_PREVIOUS brings back the canvas as it was without this
    // image.
    const std::vector<std::uint8_t> before = canvas;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        const int cx = d.Left + x;
        const int cy = d.Top + y;
        if (index == control.TransparentColor || cx >= gif->SWidth || cy >= gif->SHeight) continue;
        const GifColorType& c = map->Colors[index < map->ColorCount ? index : 0];
        // On a canvas 10 pixels wide, the pixel at cx 3, cy 2 starts at byte 3 * (2 * 10 + 3) =
        // 69.
        std::uint8_t* out = &canvas[3 * (static_cast<std::size_t>(cy) * static_cast<std::size_t>(gif->SWidth) + static_cast<std::size_t>(cx))];
        out[0] = c.Red;
        out[1] = c.Green;
        out[2] = c.Blue;
      }
    }
    // The frame is stored before disposal, which only changes what the next image is drawn on.
    animation.Frames.push_back(canvas);
    if (control.DisposalMode == DISPOSE_PREVIOUS) canvas = before;
    // The image's rectangle, clipped to the canvas, goes back to the black of the initial canvas
    // and not to the file's background colour.
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = d.Top; y < d.Top + d.Height && y < gif->SHeight; ++y) {
        for (int x = d.Left; x < d.Left + d.Width && x < gif->SWidth; ++x) {
          std::memset(&canvas[3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(gif->SWidth) + static_cast<std::size_t>(x))], 0, 3);
        }
      }
    }
  }
  DGifCloseFile(gif, &error);
  return true;
}

// The result becomes the exit code: 0 for equal, 1 for different, 2 when a file cannot be
// composed.
int Same(const char* a, const char* b) {
  Animation first;
  Animation second;
  if (!Compose(a, first) || !Compose(b, second)) return 2;
  if (first.Width != second.Width || first.Height != second.Height || first.Frames.size() != second.Frames.size()) {
    std::printf("different: %dx%d with %zu frames against %dx%d with %zu\n", first.Width, first.Height,
                first.Frames.size(), second.Width, second.Height, second.Frames.size());
    return 1;
  }
  for (std::size_t i = 0; i < first.Frames.size(); ++i) {
    if (first.Frames[i] != second.Frames[i]) {
      // Frames are counted from 1 in this message, while the BMP pattern in Psnr counts from 0.
      std::printf("different: frame %zu\n", i + 1);
      return 1;
    }
  }
  std::printf("same: %zu frames of %dx%d\n", first.Frames.size(), first.Width, first.Height);
  return 0;
}

int Psnr(const char* file, const char* pattern) {
  Animation animation;
  if (!Compose(file, animation)) return 2;
  vantel::RegisterImageFormats();
  double sum = 0;
  // Higher than any value computed below, so the first frame replaces it.
  double lowest = 1e9;
  for (std::size_t i = 0; i < animation.Frames.size(); ++i) {
    char name[4096];
    // A pattern such as f%03d.bmp gives f000.bmp for the first frame.
    std::snprintf(name, sizeof name, pattern, static_cast<int>(i));
    vantel::Bitmap frame;
    if (!vantel::LoadGraphic(name, frame) || frame.Width() != animation.Width || frame.Height() != animation.Height) {
      std::fprintf(stderr, "gif_psnr: %s cannot be read or has another size\n", name);
      return 2;
    }
    double squares = 0;
    const std::vector<std::uint8_t>& shown = animation.Frames[i];
    for (int y = 0; y < frame.Height(); ++y) {
      const std::uint8_t* bgr = frame.Row(y);
      const std::uint8_t* rgb = &shown[3 * static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.Width())];
      for (int x = 0; x < frame.Width(); ++x, bgr += 3, rgb += 3) {
        for (int c = 0; c < 3; ++c) {
          // The bitmap stores blue first and the canvas red first: c = 0 compares bgr[2] with
          // rgb[0], both red.
          const int d = bgr[2 - c] - rgb[c];
          squares += static_cast<double>(d * d);
        }
      }
    }
    const double mse = squares / (3.0 * frame.Width() * frame.Height());
    // Equal frames would divide by zero, so they count as 99 dB. A mean squared error of 65.025
    // gives 10 * log10(1000) = 30 dB.
    const double psnr = mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    sum += psnr;
    if (psnr < lowest) lowest = psnr;
  }
  // The mean is taken over the decibel values, not over the errors: frames of 40 and 30 dB give
  // 35.
  std::printf("%.2f %.2f\n", sum / static_cast<double>(animation.Frames.size()), lowest);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--same") == 0) return Same(argv[2], argv[3]);
  if (argc == 3) return Psnr(argv[1], argv[2]);
  std::fprintf(stderr, "usage: gif_psnr GIF FRAME-PATTERN | gif_psnr --same GIF OTHER.gif\n");
  return 2;
}
