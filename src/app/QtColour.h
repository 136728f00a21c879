// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <cstdint>

#include "support/Colour.h"

// The core's colours and Qt's, at the program's edge. Alpha is dropped.
namespace vantel {

inline Colour ToColour(const QColor& colour) {
  return MakeColour(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                    static_cast<std::uint8_t>(colour.blue()));
}

inline QColor ToQColor(Colour colour) { return {ColourRed(colour), ColourGreen(colour), ColourBlue(colour)}; }

}  // namespace vantel
