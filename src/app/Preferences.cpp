// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "Exporter.h"
#include "GifChoicesGroup.h"
#include "Main.h"
#include "RadioGroup.h"
#include "Spin2.h"
#include "support/Settings.h"

namespace vantel {

namespace {

// One kept setting: its key, the value the windows have now, and how a kept
// value goes back into them (a value they cannot take is passed over).
struct KeptSetting {
  QString Key;
  std::function<QVariant()> Read;
  std::function<void(const QVariant&)> Give;
};

std::optional<int> IntOf(const QVariant& value) {
  bool ok = false;
  const int number = value.toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

// A spin edit's value, clamped to its range on the way back.
KeptSetting Spin(const char* key, TSpinEdit2& edit) {
  return {QString::fromLatin1(key), [&edit] { return QVariant(edit.CheckValue(edit.Value())); },
          [&edit](const QVariant& value) {
            if (const std::optional<int> number = IntOf(value)) edit.SetValue(*number);
          }};
}

// Which of two radio buttons is checked: true for the first.
KeptSetting Checked(const char* key, QRadioButton& first, QRadioButton& second) {
  return {QString::fromLatin1(key), [&first] { return QVariant(first.isChecked()); },
          [&first, &second](const QVariant& value) {
            if (value.canConvert<bool>()) (value.toBool() ? first : second).setChecked(true);
          }};
}

// Whether a check box is checked.
KeptSetting Box(const char* key, QCheckBox& box) {
  return {QString::fromLatin1(key), [&box] { return QVariant(box.isChecked()); },
          [&box](const QVariant& value) {
            if (value.canConvert<bool>()) box.setChecked(value.toBool());
          }};
}

// The value of a choice from the settings' table whose items stand for its
// values in the table's order; choose is handed the item of a kept value.
template <class Item>
KeptSetting Choice(const char* key, const ChoiceSetting& setting, std::vector<Item*> items,
                   std::function<int()> current, std::function<void(Item*)> choose) {
  return {QString::fromLatin1(key), [current] { return QVariant(current()); },
          [setting, items, choose](const QVariant& value) {
            const std::optional<int> number = IntOf(value);
            for (std::size_t i = 0; number && i < setting.Values.size() && i < items.size(); ++i) {
              if (setting.Values[i].Value == *number) choose(items[i]);
            }
          }};
}

// The same for a radio group whose items stand for the table's values.
KeptSetting Choice(const char* key, const ChoiceSetting& setting, RadioGroup& group, std::function<int()> current) {
  std::vector<QRadioButton*> items(group.Buttons().begin(), group.Buttons().end());
  return Choice<QRadioButton>(key, setting, std::move(items), std::move(current),
                              [](QRadioButton* item) { item->setChecked(true); });
}

// A setting of the window's water, read and given as a whole number; give
// turns a kept number into the water's setting, or says it cannot.
KeptSetting Water(const char* key, TFrmVantel& w, std::function<int(const WaterSettings&)> read,
                  std::function<bool(int, WaterSettings&)> give) {
  return {QString::fromLatin1(key), [&w, read] { return QVariant(read(w.Animation.Water())); },
          [&w, give](const QVariant& value) {
            WaterSettings water = w.Animation.Water();
            if (const std::optional<int> number = IntOf(value); number && give(*number, water)) w.SetWater(water);
          }};
}

// A number of the water, within its range.
KeptSetting WaterNumber(const char* key, TFrmVantel& w, int WaterSettings::*field, const NumberSetting& range) {
  return Water(
      key, w, [field](const WaterSettings& water) { return water.*field; },
      [field, range](int number, WaterSettings& water) {
        if (number < range.Min || number > range.Max) return false;
        water.*field = number;
        return true;
      });
}

// The 质量 of each kind that takes one, as "mp4=23,webm=31,webp=75" (the
// tool's words for the kinds).
KeptSetting Qualities(TFrmExport& e) {
  return {QStringLiteral("Export/Quality"),
          [&e] {
            QStringList kept;
            for (const ExportKindTraits& kind : ExportKinds()) {
              if (!kind.TakesQuality()) continue;
              kept << QString::fromLatin1(kind.Word) + u'=' + QString::number(e.QualityOf(*kind.Video));
            }
            return QVariant(kept.join(u','));
          },
          [&e](const QVariant& value) {
            for (const QString& item : value.toString().split(u',', Qt::SkipEmptyParts)) {
              const std::optional<ExportKind> kind = ExportKindOfWord(item.section(u'=', 0, 0).toStdString());
              const std::optional<int> quality = IntOf(item.section(u'=', 1));
              if (kind && quality && TraitsOf(*kind).Video) e.SetQualityOf(*TraitsOf(*kind).Video, *quality);
            }
          }};
}

// A text, such as a folder.
KeptSetting Text(const char* key, QString& text) {
  return {QString::fromLatin1(key), [&text] { return QVariant(text); },
          [&text](const QVariant& value) { text = value.toString(); }};
}

// Every kept setting, one a line. A new one is a line here.
std::vector<KeptSetting> KeptSettings(TFrmVantel& w, TFrmExport& e) {
  const GifChoicesGroup& gif = *e.GifGroup;
  return {
      Spin("Animation/Frames", *w.EditFrames),
      Spin("Animation/HeightPercent", *w.EditPct),
      Checked("Animation/Perspective", *w.RBPerspective, *w.RBRegul),
      Choice<QAction>("Animation/SpeedMs", kSpeedSetting, {w.VitesseLente, w.VitesseMoyenne, w.VitesseRapide},
                      [&w] { return w.Timer->interval(); }, [&w](QAction* item) { w.VitesseClick(item); }),
      Choice<QAction>("Animation/RippleLength", kRippleLengthSetting, {w.OndeCourte, w.OndeMoyenne, w.OndeLongue},
                      [&w] { return w.WaveLength(); }, [&w](QAction* item) { w.OndeClick(item); }),
      {QStringLiteral("View/Scale"), [&w] { return QVariant(ScaleWord(w.Scale)); },
       [&w](const QVariant& value) {
         if (const std::optional<ViewScale> scale = ScaleOfWord(value.toString())) w.SetViewScale(*scale);
       }},
      {QStringLiteral("Export/Kind"),
       [&e] { return QVariant(e.Kind() ? QString::fromLatin1(TraitsOf(*e.Kind()).Word) : QString()); },
       [&e](const QVariant& value) {
         if (const std::optional<ExportKind> kind = ExportKindOfWord(value.toString().toStdString())) {
           e.CmbExport->setCurrentIndex(static_cast<int>(*kind));
         }
       }},
      Checked("Export/WithPicture", *e.RBImage, *e.RBVantel),
      Choice("Export/Colors", kColorCountSetting, *e.RGCouleurs, [&e] { return e.Choices().ColorCount; }),
      Spin("Export/Repeat", *e.SENO),
      Qualities(e),
      Choice("Export/GifPalette", kGifPaletteSetting, *gif.RGPalette,
             [&gif] { return static_cast<int>(gif.Choices().Palette); }),
      Choice("Export/GifDither", kGifDitherSetting, *gif.RGDither,
             [&gif] { return static_cast<int>(gif.Choices().Dither); }),
      Box("Export/GifOptimize", *gif.CBOptimize),
      // The water's look. Its line, overlay and kind (mirrored or existing
      // water, which needs a line above the bottom) belong to one photo.
      WaterNumber("Water/StrengthPercent", w, &WaterSettings::StrengthPercent, kStrengthSetting),
      WaterNumber("Water/WavelengthRows", w, &WaterSettings::WavelengthRows, kWavelengthSetting),
      WaterNumber("Water/FadePercent", w, &WaterSettings::FadePercent, kFadeSetting),
      Water("Water/Tint", w, [](const WaterSettings& water) { return static_cast<int>(water.Tint); },
            [](int number, WaterSettings& water) {
              if (number < 0 || number > 0xFFFFFF) return false;
              water.Tint = static_cast<Color>(number);
              return true;
            }),
      Text("Folders/Open", w.OpenFolder),
      Text("Folders/Export", w.ExportFolder),
  };
}

QSettings Stored() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vantel"), QStringLiteral("vantel"));
}

}  // namespace

void RestorePreferences(TFrmVantel& window, TFrmExport& exportDialog) {
  const QSettings stored = Stored();
  for (const KeptSetting& setting : KeptSettings(window, exportDialog)) {
    if (stored.contains(setting.Key)) setting.Give(stored.value(setting.Key));
  }
}

void KeepPreferences(TFrmVantel& window, TFrmExport& exportDialog) {
  QSettings stored = Stored();
  for (const KeptSetting& setting : KeptSettings(window, exportDialog)) stored.setValue(setting.Key, setting.Read());
  stored.sync();
}

void ForgetPreferences() {
  QSettings stored = Stored();
  stored.clear();
  stored.sync();
  QFile::remove(stored.fileName());
}

QString PreferencesFile() { return Stored().fileName(); }

}  // namespace vantel
