// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

namespace vantel {

// The text as it fits into width pixels: whole when it fits. A path (a text
// with a slash) loses its first folders, "…/photos/landscape.png", keeping
// as many of the last ones as fit and always the file name, which is cut in
// its middle only when it alone is too wide; another text is cut at its end.
QString ElideText(const QString& text, const QFontMetrics& metrics, int width);

// A one-line label that shows its text elided (ElideText) to its width
// instead of cut off, with the whole text as its tip while it is elided.
// text() stays the whole text. It asks for no more room than an ellipsis,
// so a long text never widens the window.
class ElidingLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidingLabel(QWidget* parent = nullptr);

  // The text as the label shows it at its present width.
  QString ShownText() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantel
