// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/DitherEngine.h"

#include <algorithm>

namespace vantel {

// Turns pixels into palette indices along a serpentine walk, with or without Floyd-Steinberg
// diffusion. The base class looks colours up and moves the column; the ditherer first adjusts the
// channels by the errors kept so far, then records the new error. MapPixel and MapWholeRow use the
// same arithmetic on the same channel state, so a change to one must be made in both. EndRow has
// to follow the last pixel of a row, as it stores the pending terms and turns the walk around.
TDitherEngine::TDitherEngine(int rowWidth, TFastColorLookup& matcher) : Matcher_(matcher), RowWidth_(rowWidth) {}

int TDitherEngine::MapPixel(int red, int green, int blue) {
  const int index = Matcher_.NearestIndex(red, green, blue);
  Column_ += Step_;
  return index;
}

// With a width of 5, the left-to-right row stops at column 5; the step becomes -1 and the next row
// starts at column 4.
void TDitherEngine::EndRow() {
  Step_ = -Step_;
  Column_ = Step_ == 1 ? 0 : RowWidth_ - 1;
}

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int rowWidth, TFastColorLookup& matcher)
    : TDitherEngine(rowWidth, matcher) {
  // Cells run from 0 to the width on a row to the right and from width + 1 down to 1 on a row to
  // the left, hence the two extra.
  for (Channel& channel : Channels_) channel.ErrorRow.assign(static_cast<std::size_t>(std::max(rowWidth, 0)) + 2, 0);
}

int TFloydSteinbergDitherer::MapPixel(int red, int green, int blue) {
  const std::size_t cell = static_cast<std::size_t>(Cell_);
  const int inputs[3] = {red, green, blue};
  for (std::size_t c = 0; c < 3; ++c) {
    Channel& channel = Channels_[c];
    // C++ division truncates toward zero, as the rounding needs: an
    // accumulated -12 sixteenths adds nothing, +12 adds one step.
    const int t = inputs[c] + (channel.ErrorRow[cell] + channel.Carry + 8) / 16;
    // Until the lookup is done, Carry holds the adjusted channel value, not an error. Input 100
    // with 20 in the cell and a carry of 21 gives 100 + 49 / 16 = 103.
    channel.Carry = std::clamp(t, 0, 255);
  }
  const int index = TDitherEngine::MapPixel(Channels_[0].Carry, Channels_[1].Carry, Channels_[2].Carry);
  const PaletteEntry& chosen = Matcher().Entry(index);
  const int chosenValues[3] = {chosen.Red, chosen.Green, chosen.Blue};
  for (std::size_t c = 0; c < 3; ++c) {
    Channel& channel = Channels_[c];
    const int e = channel.Carry - chosenValues[c];
    channel.Carry = e;
    // An exact match leaves the row below and the running terms as they are.
    if (e != 0) {
      // The order matters, as each line uses the old value of the term set next. For e = 7 the
      // cell gains 21, UnderBehind 35, and Carry becomes 49.
      channel.ErrorRow[cell] = channel.UnderBehind + 3 * e;
      channel.UnderBehind = channel.Under + 5 * e;
      channel.Under = e;
      channel.Carry = 7 * e;
    }
  }
  Cell_ += Step();
  return index;
}

namespace {

// One channel's running terms of MapWholeRow, kept in registers.
struct RunningTerms {
  // Points into the channel's own vector, so cell writes need no copying back.
  int* ErrorRow;
  int Carry;
  int Under;
  int UnderBehind;

  // The channel value to look up for input `value` at `cell`.
  int Spread(int value, std::size_t cell) const {
    return std::clamp(value + (ErrorRow[cell] + Carry + 8) / 16, 0, 255);
  }

  // The same terms as MapPixel's, written as selections rather than a
  // branch, which a dithered photo could not predict.
  void Take(int e, std::size_t cell) {
    const bool exact = e == 0;
    ErrorRow[cell] = exact ? ErrorRow[cell] : UnderBehind + 3 * e;
    UnderBehind = exact ? UnderBehind : Under + 5 * e;
    Under = exact ? Under : e;
    Carry = 7 * e;
  }
};

}  // namespace

void TFloydSteinbergDitherer::MapWholeRow(const std::uint8_t* pixels, std::uint8_t* indices) {
  RunningTerms terms[3];
  for (std::size_t c = 0; c < 3; ++c) {
    Channel& channel = Channels_[c];
    terms[c] = {channel.ErrorRow.data(), channel.Carry, channel.Under, channel.UnderBehind};
  }
  TFastColorLookup& lookup = Matcher();
  const int step = Step();
  const int width = RowWidth();
  std::size_t cell = static_cast<std::size_t>(Cell_);
  for (int x = Column(); x >= 0 && x < width; x += step) {
    const std::uint8_t* pixel = pixels + 3 * static_cast<std::size_t>(x);
    const int red = terms[0].Spread(pixel[2], cell);
    const int green = terms[1].Spread(pixel[1], cell);
    const int blue = terms[2].Spread(pixel[0], cell);
    const int index = lookup.NearestIndex(red, green, blue);
    const PaletteEntry& chosen = lookup.Entry(index);
    terms[0].Take(red - chosen.Red, cell);
    terms[1].Take(green - chosen.Green, cell);
    terms[2].Take(blue - chosen.Blue, cell);
    indices[x] = static_cast<std::uint8_t>(index);
    // The signed detour lets a step of -1 move the unsigned cell down.
    cell = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cell) + step);
  }
  // EndRow works on the members, so the local terms and the cell must be back in place before it
  // runs.
  for (std::size_t c = 0; c < 3; ++c) {
    Channels_[c].Carry = terms[c].Carry;
    Channels_[c].Under = terms[c].Under;
    Channels_[c].UnderBehind = terms[c].UnderBehind;
  }
  Cell_ = static_cast<int>(cell);
  EndRow();
}

void TFloydSteinbergDitherer::EndRow() {
  for (Channel& channel : Channels_) {
    // Stores the last pending term in the cell where the walk stopped, before the terms are
    // cleared for the next row.
    channel.ErrorRow[static_cast<std::size_t>(Cell_)] = channel.UnderBehind;
    channel.Carry = 0;
    channel.Under = 0;
    channel.UnderBehind = 0;
  }
  TDitherEngine::EndRow();
  // Must come after the base call, which has just reversed Step().
  Cell_ = Step() == 1 ? 0 : RowWidth() + 1;
}

}  // namespace vantel
