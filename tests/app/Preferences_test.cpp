// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "Exporter.h"
#include "GifChoicesGroup.h"
#include "Main.h"
#include "RadioGroup.h"
#include "Spin2.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

// What the kept settings cover, as the windows show it.
struct Shown {
  int Frames, Height;
  bool Perspective;
  int SpeedMs, RippleLength;
  ViewScale Scale;
  std::optional<ExportKind> Kind;
  bool WithPicture;
  int Colors, Repeat;
  QString OpenFolder, ExportFolder;
  GifChoices Gif;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// A main window and an export dialog as start-up makes them; the settings
// are those of the test run's own folder (the widget tests' main points
// XDG_CONFIG_HOME there).
struct Windows {
  Windows() : Window(std::make_unique<TFrmVantel>()), Export(new TFrmExport(Window.get())) {}
  Shown What() const {
    return {Window->EditFrames->Value(), Window->EditPct->Value(), Window->RBPerspective->isChecked(),
            Window->Timer->interval(),   Window->WaveLength(),     Window->Scale,
            Export->Kind(),              Export->RBImage->isChecked(), Export->Choices().ColorCount,
            Export->SENO->Value(),       Window->OpenFolder,       Window->ExportFolder,
            Export->Choices().Gif};
  }
  std::unique_ptr<TFrmVantel> Window;
  TFrmExport* Export;
};

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreDefaultTexts();
    ForgetPreferences();
  }
  void TearDown() override { ForgetPreferences(); }
};

TEST_F(PreferencesTest, AreKeptInTheTestsOwnConfigFolder) {
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(config.isEmpty());
  EXPECT_NE(QDir(config).canonicalPath(), QDir(QDir::homePath() + "/.config").canonicalPath());
  EXPECT_EQ(PreferencesFile(), config + "/vantel/vantel.conf");
}

TEST_F(PreferencesTest, TheFirstRunHasTheDesignedSettingsAndALaterRunTheKeptOnes) {
  const Shown designed{5, 90, true, 120, 2, ViewScale::Full, ExportKind::Gif, true, 256, 1, {}, {}, {}};
  Windows first;
  RestorePreferences(*first.Window, *first.Export);
  EXPECT_TRUE(first.What() == designed);
  EXPECT_FALSE(QFile::exists(PreferencesFile()));

  first.Window->EditFrames->SetValue(12);
  first.Window->EditPct->SetValue(55);
  first.Window->RBRegul->setChecked(true);
  first.Window->VitesseClick(first.Window->VitesseRapide);
  first.Window->OndeClick(first.Window->OndeLongue);
  first.Window->SetViewScale(ViewScale::Quarter);
  first.Export->CmbExport->setCurrentIndex(kExportWebM);
  first.Export->RBVantel->setChecked(true);
  first.Export->RGCouleurs->SetItemIndex(1);
  first.Export->SENO->SetValue(40);
  first.Export->GifGroup->RGPalette->SetItemIndex(1);
  first.Export->GifGroup->RGDither->SetItemIndex(2);
  first.Export->GifGroup->CBOptimize->setChecked(true);
  first.Window->OpenFolder = QStringLiteral("/pictures");
  first.Window->ExportFolder = QStringLiteral("/exports");
  KeepPreferences(*first.Window, *first.Export);
  const Shown kept = first.What();
  ASSERT_TRUE(QFile::exists(PreferencesFile()));

  ASSERT_EQ(kept.Gif, (GifChoices{GifPaletteKind::Best, DitherKind::Ordered, true}));

  Windows later;
  RestorePreferences(*later.Window, *later.Export);
  EXPECT_TRUE(later.What() == kept);
  EXPECT_EQ(later.Window->FrameCount(), 12);
  EXPECT_TRUE(later.Window->VitesseRapide->isChecked());
  EXPECT_FALSE(later.Window->VitesseMoyenne->isChecked());
  EXPECT_TRUE(later.Window->OndeLongue->isChecked());
  EXPECT_TRUE(later.Window->View25->isChecked());
  // The kind's own controls are shown: the repeat count for a video.
  EXPECT_FALSE(later.Export->PnlNO->isHidden());
  EXPECT_TRUE(later.Export->RGCouleurs->isHidden());

  ForgetPreferences();
  EXPECT_FALSE(QFile::exists(PreferencesFile()));
  Windows afterForgetting;
  RestorePreferences(*afterForgetting.Window, *afterForgetting.Export);
  EXPECT_TRUE(afterForgetting.What() == designed);
}

// A kept value the windows cannot take (edited by hand, or from a version
// with other kinds or scales) leaves the designed value, or the nearest
// limit for a count.
TEST_F(PreferencesTest, AKeptValueTheWindowsCannotTakeIsPassedOver) {
  {
    QSettings stored(PreferencesFile(), QSettings::NativeFormat);
    stored.setValue("Animation/Frames", 999);
    stored.setValue("Animation/HeightPercent", "many");
    stored.setValue("Animation/SpeedMs", 77);
    stored.setValue("Animation/RippleLength", 9);
    stored.setValue("View/Scale", "1000");
    stored.setValue("Export/Kind", "tiff");
    stored.setValue("Export/Colors", 128);
    stored.setValue("Export/Repeat", -5);
    stored.setValue("Export/GifPalette", 2);
    stored.setValue("Export/GifDither", "ordered");
  }
  Windows windows;
  RestorePreferences(*windows.Window, *windows.Export);
  const Shown expected{30, 90, true, 120, 2, ViewScale::Full, ExportKind::Gif, true, 256, 1, {}, {}, {}};
  EXPECT_TRUE(windows.What() == expected);
  EXPECT_TRUE(windows.Window->VitesseMoyenne->isChecked());
}

// The water's look is kept; its line, overlay and kind belong to one photo
// and start as designed (existing water kept with the designed line would
// leave every later photo without water). A kept value out of its range is
// passed over.
TEST_F(PreferencesTest, TheWatersLookIsKeptButNotItsLineOverlayOrKind) {
  Windows first;
  WaterSettings water;
  water.Line = {WaterLineUnit::Rows, 40};
  water.Kind = WaterKind::Existing;
  water.StrengthPercent = 150;
  water.WavelengthRows = 9;
  water.FadePercent = 40;
  water.Tint = MakeColor(0x10, 0x20, 0x30);
  auto overlay = std::make_shared<OverlayPicture>();
  ASSERT_TRUE(overlay->Allocate(4, 4));
  water.Overlay = overlay;
  first.Window->SetWater(water);
  KeepPreferences(*first.Window, *first.Export);

  Windows later;
  RestorePreferences(*later.Window, *later.Export);
  WaterSettings expected = water;
  expected.Line = WaterSettings().Line;
  expected.Kind = WaterKind::Mirror;
  expected.Overlay = nullptr;
  EXPECT_TRUE(later.Window->Animation.Water() == expected);

  {
    QSettings stored(PreferencesFile(), QSettings::NativeFormat);
    stored.setValue("Water/StrengthPercent", 999);
    stored.setValue("Water/Tint", -1);
  }
  Windows edited;
  RestorePreferences(*edited.Window, *edited.Export);
  expected.StrengthPercent = kStrengthSetting.Default;
  expected.Tint = kDefaultTint;
  EXPECT_TRUE(edited.Window->Animation.Water() == expected);
}

// Each kind's 质量 is kept apart, the shown kind's as typed; a kept value
// out of its kind's range comes back at its nearest limit, an unknown kind
// or a word is passed over.
TEST_F(PreferencesTest, EachKindsQualityIsKeptApart) {
  Windows first;
  first.Export->CmbExport->setCurrentIndex(kExportMp4);
  first.Export->SEQuality->SetValue(40);
  first.Export->CmbExport->setCurrentIndex(kExportWebP);
  first.Export->SEQuality->SetValue(100);
  KeepPreferences(*first.Window, *first.Export);

  Windows later;
  RestorePreferences(*later.Window, *later.Export);
  EXPECT_EQ(later.Export->Kind(), ExportKind::WebP);
  EXPECT_EQ(later.Export->SEQuality->Value(), 100);
  EXPECT_EQ(later.Export->QualityOf(VideoKind::Mp4), 40);
  EXPECT_EQ(later.Export->QualityOf(VideoKind::WebM), TraitsOf(VideoKind::WebM).DefaultQuality);
  later.Export->CmbExport->setCurrentIndex(kExportMp4);
  EXPECT_EQ(later.Export->Choices().Quality, 40);

  {
    QSettings stored(PreferencesFile(), QSettings::NativeFormat);
    stored.setValue("Export/Quality", "mp4=99,webm=many,tiff=3,webp=-1");
  }
  Windows edited;
  RestorePreferences(*edited.Window, *edited.Export);
  EXPECT_EQ(edited.Export->QualityOf(VideoKind::Mp4), TraitsOf(VideoKind::Mp4).MaxQuality);
  EXPECT_EQ(edited.Export->QualityOf(VideoKind::WebM), TraitsOf(VideoKind::WebM).DefaultQuality);
  EXPECT_EQ(edited.Export->SEQuality->Value(), TraitsOf(VideoKind::WebP).MinQuality);
}

}  // namespace
}  // namespace vantel
