// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifChoicesGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <iterator>

#include "RadioGroup.h"
#include "support/Settings.h"

namespace vantel {

namespace {

// The captions of the values of kGifPalettes and kGifDithers, in their order.
const char* const kPaletteCaptions[] = {QT_TRANSLATE_NOOP("vantel::GifChoicesGroup", "设计"),
                                        QT_TRANSLATE_NOOP("vantel::GifChoicesGroup", "最佳")};
const char* const kDitherCaptions[] = {QT_TRANSLATE_NOOP("vantel::GifChoicesGroup", "误差扩散"),
                                       QT_TRANSLATE_NOOP("vantel::GifChoicesGroup", "无"),
                                       QT_TRANSLATE_NOOP("vantel::GifChoicesGroup", "有序")};
// A caption added or dropped without its table entry stops the build here. Only the counts are
// compared, so the order has to be kept by hand.
static_assert(std::size(kPaletteCaptions) == std::size(kGifPalettes));
static_assert(std::size(kDitherCaptions) == std::size(kGifDithers));

// N is deduced from the array itself, so both caption tables fit without a length argument. The
// literals are only marked for translation above; tr looks them up here, in the language in use
// when the group is built.
template <std::size_t N>
QStringList Captions(const char* const (&captions)[N]) {
  QStringList items;
  for (const char* caption : captions) items << GifChoicesGroup::tr(caption);
  return items;
}

// The item of a choice's value, and the value of an item.
int ItemOf(const ChoiceSetting& setting, int value) {
  for (std::size_t i = 0; i < setting.Values.size(); ++i) {
    if (setting.Values[i].Value == value) return static_cast<int>(i);
  }
  // A value that is not in the table selects the first item.
  return 0;
}

int ValueAt(const ChoiceSetting& setting, int item) {
  // A negative item wraps to a huge index, so the one comparison below catches both ends: with
  // three values, -1 and 3 both give the default.
  const auto index = static_cast<std::size_t>(item);
  return index < setting.Values.size() ? setting.Values[index].Value : setting.Default;
}

}  // namespace

GifChoicesGroup::GifChoicesGroup(QWidget* parent) : QGroupBox(tr(" GIF "), parent) {
  RGPalette = new RadioGroup(tr(" 调色板 "), Captions(kPaletteCaptions), 1, this);
  RGDither = new RadioGroup(tr(" 抖动 "), Captions(kDitherCaptions), 1, this);
  CBOptimize = new QCheckBox(tr("优化"), this);
  // Set before the signals are connected below, so taking the defaults emits no Changed.
  RGPalette->SetItemIndex(ItemOf(kGifPaletteSetting, kGifPaletteSetting.Default));
  RGDither->SetItemIndex(ItemOf(kGifDitherSetting, kGifDitherSetting.Default));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 6);
  layout->addWidget(RGPalette, 0, Qt::AlignTop);
  layout->addWidget(RGDither, 0, Qt::AlignTop);
  layout->addWidget(CBOptimize, 0, Qt::AlignTop);
  layout->addStretch(1);

  for (RadioGroup* group : {RGPalette, RGDither}) {
    for (QRadioButton* button : group->Buttons()) {
      // Moving from one button to another toggles both, one off and one on. Passing on only the
      // checked one gives a single Changed for each move.
      connect(button, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) emit Changed();
      });
    }
  }
  // The check box has no partner that toggles with it, so switching it on and switching it off
  // both count.
  connect(CBOptimize, &QCheckBox::toggled, this, &GifChoicesGroup::Changed);
  setTabOrder(RGPalette->Buttons().back(), RGDither->Buttons().front());
  setTabOrder(RGDither->Buttons().back(), CBOptimize);
}

GifChoices GifChoicesGroup::Choices() const {
  GifChoices choices;
  // The cast takes the table's value, not the item's position, so the values in the settings table
  // must be those of the enum.
  choices.Palette = static_cast<GifPaletteKind>(ValueAt(kGifPaletteSetting, RGPalette->ItemIndex()));
  choices.Dither = static_cast<DitherKind>(ValueAt(kGifDitherSetting, RGDither->ItemIndex()));
  choices.Optimize = CBOptimize->isChecked();
  return choices;
}

QWidget* GifChoicesGroup::FirstControl() const { return RGPalette->Buttons().front(); }

}  // namespace vantel
