// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace vantel {

// Tab and Shift+Tab reach a set of exclusive radio buttons on its checked
// button and leave it without stopping at the others, however the check
// moves (a click, the arrow keys, the program); the arrow keys move within
// the set. Qt itself keeps Tab on the button that last had the focus.
void TabToCheckedButton(const QList<QRadioButton*>& buttons);

// A titled group of exclusive radio buttons, one per item, in columns that
// are filled top to bottom, then left to right. Its layout keeps every
// caption whole. ItemIndex is the checked item, -1 when none is. Tab
// enters the group on the checked item.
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
