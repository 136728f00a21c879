// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElidingLabel.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace vantel {

namespace {
const QString kEllipsis = QStringLiteral("…");
}

QString ElideText(const QString& text, const QFontMetrics& metrics, int width) {
  // Text that fits comes back unchanged, which lets event() detect elision by comparing strings.
  if (metrics.horizontalAdvance(text) <= width) return text;
  const qsizetype lastSlash = text.lastIndexOf(u'/');
  if (lastSlash < 0) return metrics.elidedText(text, Qt::ElideRight, width);
  // The cut moves to the next slash after it, folder by folder, until the
  // rest fits.
  for (qsizetype cut = text.indexOf(u'/', 1); cut >= 0 && cut <= lastSlash; cut = text.indexOf(u'/', cut + 1)) {
    // The cut starts at a slash, so "/data/photos/a.png" is tried as "…/photos/a.png", then
    // "…/a.png". The search begins at index 1 because cutting at a leading slash would drop
    // nothing.
    const QString candidate = kEllipsis + text.mid(cut);
    if (metrics.horizontalAdvance(candidate) <= width) return candidate;
  }
  const QString prefix = kEllipsis + u'/';
  // The name gets what the prefix leaves, clamped to 0 in a very narrow label; the prefix itself
  // is never shortened.
  return prefix + metrics.elidedText(text.mid(lastSlash + 1), Qt::ElideMiddle,
                                     std::max(0, width - metrics.horizontalAdvance(prefix)));
}

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {}

// Worked out afresh on each call, so painting and tip agree after a resize or a new text.
QString ElidingLabel::ShownText() const { return ElideText(text(), fontMetrics(), contentsRect().width()); }

QSize ElidingLabel::minimumSizeHint() const {
  const QSize whole = QLabel::minimumSizeHint();
  const QMargins margins = contentsMargins();
  // Only the height comes from QLabel, whose width would follow the whole text.
  return {fontMetrics().horizontalAdvance(kEllipsis) + margins.left() + margins.right(), whole.height()};
}

QSize ElidingLabel::sizeHint() const { return {minimumSizeHint().width(), QLabel::sizeHint().height()}; }

bool ElidingLabel::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (ShownText() != text()) {
      QToolTip::showText(help->globalPos(), text(), this);
    } else {
      QToolTip::hideText();
      // An ignored tip event passes on to the parent widget.
      event->ignore();
    }
    return true;
  }
  return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // QLabel's own painting is bypassed, so the frame must be drawn here.
  drawFrame(&painter);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()).toInt()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

}  // namespace vantel
