// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <cstdint>

#include "support/Color.h"

// The core's colours and Qt's, at the program's edge. Alpha is dropped.
namespace vantel {

inline Color ToColor(const QColor& colour) {
  return MakeColor(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                    static_cast<std::uint8_t>(colour.blue()));
}

inline QColor ToQColor(Color colour) { return {ColorRed(colour), ColorGreen(colour), ColorBlue(colour)}; }

}  // namespace vantel
