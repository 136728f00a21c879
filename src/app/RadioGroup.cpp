// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace vantel {

// Builds the radio buttons, using each item's index both as its button group id and as its
// position in ItemButtons, so the checked item is read and set without a search.
RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), ButtonGroup(new QButtonGroup(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 2, 8, 2);
  grid->setVerticalSpacing(0);
  const auto count = static_cast<int>(items.size());
  // Rounds up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, so item 3 starts the second column.
  // A columns value below 1 counts as 1.
  const int rows = std::max(1, (count + std::max(1, columns) - 1) / std::max(1, columns));
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(items[i], this);
    ButtonGroup->addButton(button, i);
    ItemButtons.push_back(button);
    grid->addWidget(button, i % rows, i / rows);
  }
}

int RadioGroup::ItemIndex() const { return ButtonGroup->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < ItemButtons.size()) ItemButtons[index]->setChecked(true);
}

}  // namespace vantel
