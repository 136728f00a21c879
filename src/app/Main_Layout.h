// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The places and sizes of the main window that more than one of its files
// uses.
namespace vantel {

inline constexpr int kMinWidth = 400;
inline constexpr int kMinHeight = 300;
// Image1's place in the scroll area, and the spacer PnlImg after the preview:
// the margins that every view scale keeps.
inline constexpr int kPictureLeft = 8;
inline constexpr int kPictureTop = 8;
inline constexpr int kSpacerWidth = 9;
inline constexpr int kSpacerHeight = 8;

}  // namespace vantel
