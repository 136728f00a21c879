// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMenu.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

#include "QtColour.h"

namespace vantel {

namespace {

constexpr Colour kDarkRed = MakeColour(51, 0, 17);

// Integer division truncates toward zero, as these mixes are defined.
int Mix(int from, int to, int numerator, int denominator) { return from + ((to - from) * numerator) / denominator; }

Colour MixChannels(Colour from, Colour to, int numerator, int denominator) {
  const auto channel = [&](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(Mix(a, b, numerator, denominator));
  };
  return MakeColour(channel(ColourRed(from), ColourRed(to)), channel(ColourGreen(from), ColourGreen(to)),
                    channel(ColourBlue(from), ColourBlue(to)));
}

}  // namespace

Colour SideBarColor = 0;
Colour SelectedFromColor = 0;
Colour SelectedToColor = 0;

Colour MixColors(Colour c1, Colour c2, int percent) {
  if (percent <= 0 || percent > 100) return c1;
  return MixChannels(c1, c2, percent, 100);
}

void InitMenuColors(const QPalette& palette) {
  const Colour menu = ToColour(palette.color(QPalette::Base));
  const Colour highlight = ToColour(palette.color(QPalette::Highlight));
  SideBarColor = MixColors(menu, kDarkRed, 12);
  SelectedFromColor = MixColors(menu, highlight, 77);
  SelectedToColor = MixColors(menu, highlight, 33);
}

Colour GradientColour(Colour from, Colour to, int a, int width) { return MixChannels(from, to, a, width); }

void GradientFill(QPainter& painter, const QRect& rect, Colour from, Colour to) {
  const int width = rect.width();
  for (int a = 0; a < width; ++a) {
    const Colour colour = GradientColour(from, to, a, width);
    painter.fillRect(QRect(rect.left() + a, rect.top(), 1, rect.height()), ToQColor(colour));
  }
}

int MenuItemWidth(const QFontMetrics& metrics, const QString& caption, const QString& shortCut) {
  QString text = caption + u'X';
  if (!shortCut.isEmpty()) text += shortCut + QStringLiteral("XXX");
  return metrics.horizontalAdvance(text) + 16;
}

}  // namespace vantel
