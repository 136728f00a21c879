// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMenu.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

#include "QtColor.h"

namespace vantel {

namespace {

constexpr Color kDarkRed = MakeColor(51, 0, 17);

// Integer division truncates toward zero, as these mixes are defined.
int Mix(int from, int to, int numerator, int denominator) { return from + ((to - from) * numerator) / denominator; }

Color MixChannels(Color from, Color to, int numerator, int denominator) {
  const auto channel = [&](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(Mix(a, b, numerator, denominator));
  };
  return MakeColor(channel(ColorRed(from), ColorRed(to)), channel(ColorGreen(from), ColorGreen(to)),
                    channel(ColorBlue(from), ColorBlue(to)));
}

}  // namespace

Color SideBarColor = 0;
Color SelectedFromColor = 0;
Color SelectedToColor = 0;

Color MixColors(Color c1, Color c2, int percent) {
  if (percent <= 0 || percent > 100) return c1;
  return MixChannels(c1, c2, percent, 100);
}

void InitMenuColors(const QPalette& palette) {
  const Color menu = ToColor(palette.color(QPalette::Base));
  const Color highlight = ToColor(palette.color(QPalette::Highlight));
  SideBarColor = MixColors(menu, kDarkRed, 12);
  SelectedFromColor = MixColors(menu, highlight, 77);
  SelectedToColor = MixColors(menu, highlight, 33);
}

Color GradientColor(Color from, Color to, int a, int width) { return MixChannels(from, to, a, width); }

void GradientFill(QPainter& painter, const QRect& rect, Color from, Color to) {
  const int width = rect.width();
  for (int a = 0; a < width; ++a) {
    const Color colour = GradientColor(from, to, a, width);
    painter.fillRect(QRect(rect.left() + a, rect.top(), 1, rect.height()), ToQColor(colour));
  }
}

int MenuItemWidth(const QFontMetrics& metrics, const QString& caption, const QString& shortCut) {
  QString text = caption + u'X';
  if (!shortCut.isEmpty()) text += shortCut + QStringLiteral("XXX");
  return metrics.horizontalAdvance(text) + 16;
}

}  // namespace vantel
