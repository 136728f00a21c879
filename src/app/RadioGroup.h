// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace vantel {

// A titled group of exclusive radio buttons, one per item, in columns that
// are filled top to bottom, then left to right. Its layout keeps every
// caption whole. ItemIndex is the checked item, -1 when none is.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

  int ItemIndex() const;
  // An index outside the items changes nothing.
  void SetItemIndex(int index);
  const QList<QRadioButton*>& Buttons() const { return ItemButtons; }

 private:
  QList<QRadioButton*> ItemButtons;
  QButtonGroup* ButtonGroup;
};

}  // namespace vantel
