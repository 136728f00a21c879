// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace vantel {

namespace {

// Paints the program icon, the tool-bar images and the About scene with QPainter, without any
// image files. PaintLandscape is the shared motif: it is the whole program icon and a small card
// inside each tool image. Shapes are painted back to front, so the order of the calls decides what
// covers what. The tool images use fixed coordinates on a 39 × 34 grid, while the icon and the
// scene derive theirs from the requested size. Many coordinates end in .5 so that an antialiased
// one-pixel line fills whole pixels instead of blurring over two.
const QColor kOutline(40, 40, 60);
const QColor kSky(110, 170, 230);
const QColor kWater(30, 90, 160);
const QColor kSun(250, 200, 40);
const QColor kHill(60, 140, 70);

// A landscape card: sky, sun and hill in the upper half of r, and its
// reflection in darker water with wavy lines in the lower half.
void PaintLandscape(QPainter& p, const QRectF& r) {
  // The water takes the lower 45 percent. For a 32-pixel icon r starts at 0.5 and is 31 high, so
  // the water begins at 0.5 + 17.05 = 17.55.
  const qreal waterTop = r.top() + r.height() * 0.55;
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(r.left(), r.top(), r.width(), waterTop - r.top()), kSky);
  p.fillRect(QRectF(r.left(), waterTop, r.width(), r.bottom() - waterTop), kWater);
  const qreal sunR = r.width() * 0.12;
  p.setBrush(kSun);
  p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.2), sunR, sunR);
  QPainterPath hill;
  hill.moveTo(r.left(), waterTop);
  // A quadratic curve rises only halfway to its control point, so the top of the hill lies at
  // (0.55 + 0.1) / 2 = 0.325 of the height, not at 0.1.
  hill.quadTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.1, r.left() + r.width() * 0.7, waterTop);
  hill.closeSubpath();
  p.setBrush(kHill);
  p.drawPath(hill);
  // The width grows with the picture but never falls below one: a height of 15 gives 1, a height
  // of 63 gives 2.1.
  p.setPen(QPen(QColor(150, 200, 240), std::max(1.0, r.height() / 30.0)));
  p.setBrush(Qt::NoBrush);
  for (int line = 0; line < 3; ++line) {
    // The lines lie at 25, 50 and 75 percent of the water's depth.
    const qreal y = waterTop + (r.bottom() - waterTop) * (0.25 + 0.25 * line);
    QPainterPath wave;
    wave.moveTo(r.left() + 1, y);
    for (qreal x = r.left() + 1; x <= r.right() - 1; x += 1.0) {
      // 4π makes two full waves across the width at any size; adding line shifts each wave by one
      // radian, so that the three do not run in parallel.
      wave.lineTo(x, y + std::sin((x - r.left()) / r.width() * 4 * std::numbers::pi + line) * r.height() / 40.0);
    }
    p.drawPath(wave);
  }
  // The frame comes last, over the edges of the fills. The painter is left with this pen and no
  // brush, so callers set their own brush before they go on.
  p.setPen(QPen(kOutline, 1));
  p.drawRect(r);
}

void PaintOpen(QPainter& p) {
  // An open folder with a picture card sticking out of it.
  PaintLandscape(p, QRectF(11.5, 2.5, 22, 18));
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(220, 170, 50));
  p.drawPolygon(QPolygonF({{3.5, 9.5}, {10.5, 9.5}, {13.5, 12.5}, {31.5, 12.5}, {31.5, 30.5}, {3.5, 30.5}}));
  QLinearGradient shine(0, 17, 0, 31);
  shine.setColorAt(0, QColor(255, 220, 110));
  shine.setColorAt(1, QColor(235, 180, 50));
  p.setBrush(shine);
  p.drawPolygon(QPolygonF({{3.5, 30.5}, {9.5, 17.5}, {37.5, 17.5}, {31.5, 30.5}}));
}

void PaintExport(QPainter& p) {
  // A film frame with a green arrow leaving it to the right.
  PaintLandscape(p, QRectF(2.5, 4.5, 24, 25));
  p.setPen(QPen(QColor(20, 80, 20), 1));
  p.setBrush(QColor(60, 190, 60));
  // The arrow starts at 20.5, inside the card that ends at 26.5, and is painted after it so that
  // it seems to come out of the picture.
  p.drawPolygon(
      QPolygonF({{20.5, 13.5}, {28.5, 13.5}, {28.5, 7.5}, {37.5, 17.0}, {28.5, 26.5}, {28.5, 20.5}, {20.5, 20.5}}));
}

void PaintAnimation(QPainter& p) {
  // A strip of film: perforated edges around the landscape, with a play mark.
  const QRectF strip(1.5, 1.5, 36, 31);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(50, 50, 55));
  p.drawRect(strip);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 235));
  for (int hole = 0; hole < 6; ++hole) {
    // The last hole starts at 3.5 + 5 × 6 = 33.5 and ends at 36.5, just inside the strip's edge at
    // 37.5.
    const qreal x = 3.5 + hole * 6.0;
    p.drawRect(QRectF(x, 3, 3, 3));
    p.drawRect(QRectF(x, 28, 3, 3));
  }
  PaintLandscape(p, QRectF(3.5, 8.5, 32, 17));
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(255, 255, 255, 220));
  p.drawPolygon(QPolygonF({{15.5, 11.5}, {25.5, 17.0}, {15.5, 22.5}}));
}

QPixmap PaintIcon(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap has undefined contents, so it must be cleared before painting.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  PaintProgramIcon(p, size);
  return pixmap;
}

}  // namespace

void PaintProgramIcon(QPainter& painter, int size) {
  painter.setRenderHint(QPainter::Antialiasing);
  // The one-pixel outline is centred on the rectangle, so for size 16 the edges at 0.5 and 15.5
  // make it cover exactly 0 to 16.
  PaintLandscape(painter, QRectF(0.5, 0.5, size - 1.0, size - 1.0));
}

QPixmap PaintToolImage(ToolImage image, qreal devicePixelRatio) {
  QPixmap pixmap(qRound(kToolImageWidth * devicePixelRatio), qRound(kToolImageHeight * devicePixelRatio));
  // Set before the painter starts, so that the painting code keeps its 39 × 34 coordinates at any
  // ratio. At 1.5 the pixmap has 59 × 51 pixels.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (image) {
    case ToolImage::Open: PaintOpen(p); break;
    case ToolImage::Export: PaintExport(p); break;
    case ToolImage::Animation: PaintAnimation(p); break;
  }
  return pixmap;
}

QImage PaintAboutScene(int width, int height) {
  QImage image(width, height, QImage::Format_BGR888);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = width;
  const qreal h = height;
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(40, 70, 150));
  sky.setColorAt(0.6, QColor(230, 140, 110));
  sky.setColorAt(1, QColor(250, 210, 140));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 230, 150));
  // At 96 × 100 the sun reaches down to 62 + 12.5 = 74.5, while the far hills rise to about 72.5
  // there and hide its lower edge.
  p.drawEllipse(QPointF(w * 0.3, h * 0.62), w * 0.13, w * 0.13);
  // Far hills, then the near cliff that the lighthouse stands on.
  QPainterPath far;
  far.moveTo(0, h);
  far.lineTo(0, h * 0.78);
  far.quadTo(w * 0.25, h * 0.66, w * 0.5, h * 0.8);
  far.quadTo(w * 0.62, h * 0.86, w * 0.7, h);
  far.closeSubpath();
  p.setBrush(QColor(110, 90, 130));
  p.drawPath(far);
  QPainterPath cliff;
  cliff.moveTo(w * 0.55, h);
  cliff.lineTo(w * 0.62, h * 0.74);
  cliff.lineTo(w, h * 0.7);
  cliff.lineTo(w, h);
  cliff.closeSubpath();
  p.setBrush(QColor(60, 55, 70));
  p.drawPath(cliff);
  const qreal towerX = w * 0.8;
  const qreal towerTop = h * 0.3;
  // The cliff's edge passes x = 0.8 w at about 0.721 h, so the tower stands on it.
  const qreal towerBase = h * 0.72;
  p.setBrush(QColor(235, 235, 230));
  p.drawPolygon(QPolygonF({{towerX - w * 0.05, towerBase},
                           {towerX - w * 0.035, towerTop},
                           {towerX + w * 0.035, towerTop},
                           {towerX + w * 0.05, towerBase}}));
  p.setBrush(QColor(200, 40, 40));
  for (qreal band : {0.42, 0.58}) {
    const qreal y = h * band;
    // Follows the tower's taper, from a half width of 0.035 w at the top to 0.05 w at the base. At
    // 96 × 100 the band at y = 58 is two thirds of the way down: 96 × 0.045 = 4.32.
    const qreal half = w * (0.035 + 0.015 * (y - towerTop) / (towerBase - towerTop));
    p.drawRect(QRectF(towerX - half, y, 2 * half, h * 0.06));
  }
  p.setBrush(QColor(50, 50, 60));
  p.drawRect(QRectF(towerX - w * 0.045, towerTop - h * 0.07, w * 0.09, h * 0.07));
  p.setBrush(QColor(255, 240, 120));
  p.drawEllipse(QPointF(towerX, towerTop - h * 0.035), w * 0.03, w * 0.03);
  // The lamp's beam across the sky.
  p.setBrush(QColor(255, 245, 180, 90));
  p.drawPolygon(QPolygonF({{towerX, towerTop - h * 0.035}, {0, towerTop - h * 0.2}, {0, towerTop + h * 0.05}}));
  // A small boat on the water line.
  p.setBrush(QColor(40, 30, 30));
  // The hull touches the bottom edge, so that its reflection joins it there.
  p.drawPolygon(QPolygonF({{w * 0.08, h - 3}, {w * 0.3, h - 3}, {w * 0.26, h}, {w * 0.12, h}}));
  p.setBrush(QColor(245, 240, 225));
  p.drawPolygon(QPolygonF({{w * 0.19, h - 4}, {w * 0.19, h * 0.8}, {w * 0.29, h - 4}}));
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is painted anew rather than scaled, which keeps the outline one pixel wide.
  for (int size : {16, 32, 48}) icon.addPixmap(PaintIcon(size));
  return icon;
}

}  // namespace vantel
