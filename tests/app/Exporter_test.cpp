// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exporter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "Language.h"
#include "Platform.h"
#include "RadioGroup.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "Spin2.h"

namespace vantel {
namespace {

TEST(ExporterTest, OpensWithGifAndAllColorsAndTheFocusOnTheColorGroup) {
  TFrmExport dialog;
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("输出动画"));
  EXPECT_FALSE(dialog.CmbExport->isEditable());
  const char* items[] = {"BMP 连续", "JPG 连续", "GIF 动画", "AVI 剪辑", "MP4 视频", "WebM 视频", "WebP 动画", "APNG 动画"};
  ASSERT_EQ(dialog.CmbExport->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dialog.CmbExport->itemText(i), QString::fromUtf8(items[i]));
  EXPECT_EQ(dialog.CmbExport->currentIndex(), kExportGif);
  EXPECT_TRUE(dialog.RBImage->isChecked());
  EXPECT_LT(dialog.RBVantel->y(), dialog.RBImage->y());
  EXPECT_EQ(dialog.RGCouleurs->title(), QString::fromUtf8(" 颜色数 "));
  EXPECT_EQ(dialog.RGCouleurs->ItemIndex(), 3);
  const char* colorItems[] = {"16 ", "32 ", "64 ", "256"};
  ASSERT_EQ(dialog.RGCouleurs->Buttons().size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.RGCouleurs->Buttons()[i]->text(), colorItems[i]);
  EXPECT_EQ(dialog.SENO->MinValue, 1);
  EXPECT_EQ(dialog.SENO->MaxValue, 100);
  EXPECT_EQ(dialog.SENO->maxLength(), 3);
  EXPECT_TRUE(dialog.BtnOk->isDefault());
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
  EXPECT_GE(dialog.width(), 377);
  EXPECT_GE(dialog.height(), 176);

  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_FALSE(dialog.PnlNO->isVisible());
  EXPECT_TRUE(dialog.RGCouleurs->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dialog.RGCouleurs->Buttons()[3]);
  // Only the first showing moves the focus there.
  dialog.BtnCancel->setFocus();
  dialog.hide();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.focusWidget(), dialog.BtnCancel);
}

TEST(ExporterTest, TheRepeatCountTakesTheColorGroupsPlaceForTheVideos) {
  TFrmExport dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.PnlNO->x() + dialog.SENO->x(), dialog.RGCouleurs->x());
  EXPECT_EQ(dialog.PnlNO->y(), dialog.RGCouleurs->y());
  const QList<QWidget*> others = {dialog.CmbExport, dialog.Label1, dialog.RBImage, dialog.RBVantel,
                                  dialog.Panel1,    dialog.BtnOk,  dialog.BtnCancel};
  struct Case {
    int Item;
    bool Colors, Repeat;
  };
  for (const Case c : {Case{kExportAvi, false, true}, Case{kExportBmp, false, false}, Case{kExportJpg, false, false},
                       Case{kExportMp4, false, true}, Case{kExportWebP, false, false}, Case{kExportWebM, false, true},
                       Case{kExportApng, false, false}, Case{kExportGif, true, false}}) {
    dialog.CmbExport->setCurrentIndex(c.Item);
    EXPECT_EQ(dialog.RGCouleurs->isVisible(), c.Colors) << c.Item;
    EXPECT_EQ(dialog.PnlNO->isVisible(), c.Repeat) << c.Item;
    for (QWidget* other : others) EXPECT_TRUE(other->isVisible()) << c.Item;
  }
}

// Every caption fits its control, and every control lies inside the
// dialog and clear of its neighbours, in every language, with the designed
// font and a large one.
TEST(ExporterTest, NothingIsCut) {
  const QFont designedFont = QApplication::font();
  for (TextLanguage language : kTextLanguages) {
    UseLanguage(language);
    for (int pointSize : {0, 15}) {
      QFont font = designedFont;
      if (pointSize > 0) font.setPointSize(pointSize);
      QApplication::setFont(font);
      SCOPED_TRACE(std::string(NameOf(language)) + " " + std::to_string(pointSize));
      TFrmExport dialog;
      dialog.CmbExport->setCurrentIndex(kExportAvi);
      const QList<QWidget*> controls = {dialog.CmbExport, dialog.Label1,     dialog.RBImage, dialog.RBVantel,
                                        dialog.Panel1,    dialog.RGCouleurs, dialog.PnlNO,   dialog.BtnOk,
                                        dialog.BtnCancel};
      for (QWidget* control : controls) {
        EXPECT_TRUE(dialog.rect().contains(control->geometry())) << control->metaObject()->className();
        EXPECT_GE(control->width(), control->sizeHint().width()) << control->metaObject()->className();
      }
      for (QWidget* inner : QList<QWidget*>{dialog.Label2, dialog.Label3, dialog.SENO}) {
        EXPECT_TRUE(inner->parentWidget()->rect().contains(inner->geometry()));
      }
      EXPECT_GE(dialog.Label2->width(), dialog.Label2->sizeHint().width());
      EXPECT_GE(dialog.Label3->width(), dialog.Label3->sizeHint().width());
      // The repeat count's three digits fit beside its arrows.
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      EXPECT_GE(dialog.SENO->ClientRect().width() - dialog.SENO->UpDown->width(),
                dialog.SENO->fontMetrics().horizontalAdvance(QStringLiteral("100")));
      for (QRadioButton* item : dialog.RGCouleurs->Buttons()) EXPECT_GE(item->width(), item->sizeHint().width());
      // The colour group and the repeat count share a place, never shown together.
      for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
          if (controls[i] == dialog.PnlNO && controls[j] == dialog.RGCouleurs) continue;
          if (controls[j] == dialog.PnlNO && controls[i] == dialog.RGCouleurs) continue;
          EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
              << controls[i]->metaObject()->className() << " and " << controls[j]->metaObject()->className();
        }
      }
    }
  }
  QApplication::setFont(designedFont);
  UseLanguage(TextLanguage::Design);
}

TEST(ExporterTest, ChoicesAreWhatTheRequestTakes) {
  TFrmExport dialog;
  const int colours[] = {16, 32, 64, 256};
  for (int item = 0; item < 4; ++item) {
    dialog.RGCouleurs->SetItemIndex(item);
    EXPECT_EQ(dialog.Choices().ColorCount, colours[item]);
  }
  dialog.RBVantel->setChecked(true);
  dialog.CmbExport->setCurrentIndex(kExportJpg);
  // A count typed past the range and confirmed with Enter, before the edit
  // clamps it on leaving.
  dialog.SENO->setText(QStringLiteral("250"));
  const ExportOptions options = dialog.Choices();
  EXPECT_FALSE(options.WithPicture);
  EXPECT_EQ(dialog.Kind(), ExportKind::Jpg);
  EXPECT_EQ(options.RepeatCount, 100);
}

// MP4, WebM and WebP take their quality in a group below the designed
// controls, which stay where they are; each kind keeps its own value, from
// the tool's default, in the tool's range.
TEST(ExporterTest, TheCompressedKindsTakeTheirQualityBelowTheDesignedControls) {
  TFrmExport dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QList<QWidget*> designed = {dialog.CmbExport, dialog.Label1, dialog.RBImage,    dialog.RBVantel, dialog.Panel1,
                                    dialog.RGCouleurs, dialog.PnlNO, dialog.BtnCancel, dialog.BtnOk};
  std::vector<QRect> places;
  int designedBottom = 0;
  for (QWidget* control : designed) {
    places.push_back(control->geometry());
    designedBottom = std::max(designedBottom, control->geometry().bottom());
  }
  const QSize designedSize = dialog.size();
  struct Case {
    int Item;
    int Min, Max, Default;
  };
  const Case cases[] = {{kExportMp4, 0, 51, 23}, {kExportWebM, 0, 63, 31}, {kExportWebP, 0, 100, 75},
                        {kExportApng, 0, 0, 0},  {kExportGif, 0, 0, 0},   {kExportAvi, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    dialog.CmbExport->setCurrentIndex(c.Item);
    const bool takesQuality = c.Max > 0;
    EXPECT_EQ(dialog.GrpQuality->isVisible(), takesQuality);
    for (qsizetype i = 0; i < designed.size(); ++i) EXPECT_EQ(designed[i]->geometry(), places[static_cast<std::size_t>(i)]);
    if (!takesQuality) {
      EXPECT_EQ(dialog.size(), designedSize);
      EXPECT_EQ(dialog.Choices().Quality, -1);
      continue;
    }
    EXPECT_EQ(dialog.SEQuality->MinValue, c.Min);
    EXPECT_EQ(dialog.SEQuality->MaxValue, c.Max);
    EXPECT_EQ(dialog.SEQuality->Value(), c.Default);
    EXPECT_EQ(dialog.Choices().Quality, c.Default);
    const QRect group(dialog.KindOptions->mapTo(&dialog, dialog.GrpQuality->pos()), dialog.GrpQuality->size());
    EXPECT_GT(group.top(), designedBottom);
    EXPECT_TRUE(dialog.rect().contains(group));
    EXPECT_GE(dialog.LblQuality->height(), dialog.LblQuality->heightForWidth(dialog.LblQuality->width()))
        << "the meaning of the values is cut";
    EXPECT_EQ(dialog.width(), designedSize.width());
    EXPECT_GT(dialog.height(), designedSize.height());
  }

  // Each kind's value carries over; a value typed past the range is taken
  // as the nearest end.
  dialog.CmbExport->setCurrentIndex(kExportMp4);
  dialog.SEQuality->SetValue(30);
  dialog.CmbExport->setCurrentIndex(kExportWebM);
  dialog.SEQuality->setText(QStringLiteral("99"));
  EXPECT_EQ(dialog.Choices().Quality, 63);
  dialog.CmbExport->setCurrentIndex(kExportWebP);
  EXPECT_EQ(dialog.SEQuality->Value(), 75);
  dialog.CmbExport->setCurrentIndex(kExportMp4);
  EXPECT_EQ(dialog.Choices().Quality, 30);
  dialog.CmbExport->setCurrentIndex(kExportWebM);
  EXPECT_EQ(dialog.Choices().Quality, 63);
  // Tab goes on from the designed controls' last to the quality.
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.BtnOk->setFocus();
  QTest::keyClick(dialog.BtnOk, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.SEQuality);
}

// Another kind's group stacks under the quality in the same column, and
// shows for its own kinds.
TEST(ExporterTest, KindGroupsStackInOneColumn) {
  TFrmExport dialog;
  auto* extra = new QGroupBox(QStringLiteral("extra"));
  auto* choice = new QRadioButton(QStringLiteral("choice"), extra);
  (new QVBoxLayout(extra))->addWidget(choice);
  dialog.AddKindGroup(extra, [](ExportKind kind) { return kind == ExportKind::Gif || kind == ExportKind::Mp4; });
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.CmbExport->setCurrentIndex(kExportMp4);
  EXPECT_TRUE(dialog.GrpQuality->isVisible());
  EXPECT_TRUE(extra->isVisible());
  EXPECT_EQ(extra->x(), dialog.GrpQuality->x());
  EXPECT_GT(extra->y(), dialog.GrpQuality->geometry().bottom());
  EXPECT_TRUE(dialog.rect().contains(QRect(dialog.KindOptions->mapTo(&dialog, extra->pos()), extra->size())));
  const int withBoth = dialog.height();
  dialog.CmbExport->setCurrentIndex(kExportGif);
  EXPECT_FALSE(dialog.GrpQuality->isVisible());
  EXPECT_TRUE(extra->isVisible());
  EXPECT_EQ(extra->y(), 0);
  EXPECT_LT(dialog.height(), withBoth);
  dialog.CmbExport->setCurrentIndex(kExportMp4);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.SEQuality->setFocus();
  QTest::keyClick(dialog.SEQuality, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), choice);
}

// Enter confirms the dialog wherever the focus is, the repeat count
// included, and a count typed past the range is taken as the highest, which
// the count then shows.
TEST(ExporterTest, EnterInTheRepeatCountConfirmsTheDialog) {
  TFrmExport dialog;
  dialog.CmbExport->setCurrentIndex(kExportAvi);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.SENO->setFocus();
  dialog.SENO->selectAll();
  QTest::keyClicks(dialog.SENO, QStringLiteral("250"));
  const auto beeps = MessageBeepCount();
  QTest::keyClick(dialog.SENO, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(MessageBeepCount(), beeps);
  EXPECT_EQ(dialog.Choices().RepeatCount, 100);
  EXPECT_EQ(dialog.SENO->text(), QStringLiteral("100"));
}

// Tab and Shift+Tab enter a group of radio buttons on its checked button,
// whichever it is and however often the dialog has been shown.
TEST(ExporterTest, TabEntersEachRadioGroupOnItsCheckedButton) {
  TFrmExport dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const auto focusAfter = [&](QWidget* from, Qt::KeyboardModifiers modifiers) {
    from->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(from, Qt::Key_Tab, modifiers);
    return dialog.focusWidget();
  };
  for (QRadioButton* checked : {dialog.RBImage, dialog.RBVantel, dialog.RBImage}) {
    checked->setChecked(true);
    dialog.RGCouleurs->SetItemIndex(checked == dialog.RBImage ? 1 : 3);
    QRadioButton* colours = dialog.RGCouleurs->Buttons()[dialog.RGCouleurs->ItemIndex()];
    EXPECT_EQ(focusAfter(dialog.CmbExport, {}), checked) << checked->text().toStdString();
    EXPECT_EQ(focusAfter(colours, Qt::ShiftModifier), checked) << checked->text().toStdString();
    EXPECT_EQ(focusAfter(checked, {}), colours) << checked->text().toStdString();
    dialog.hide();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
}

TEST(ExporterTest, TheFolderAndSaveDialogsAreSetUpAsTheExportsAsk) {
  QFileDialog folderDialog;
  SetUpFolderDialog(folderDialog, {QStringLiteral("Saving folder :"), QDir::tempPath(), nullptr});
  EXPECT_EQ(folderDialog.windowTitle(), "Saving folder :");
  EXPECT_EQ(folderDialog.fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(folderDialog.testOption(QFileDialog::ShowDirsOnly));
  EXPECT_EQ(folderDialog.directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());

  QFileDialog saveDialog;
  const QString proposed = QDir(QDir::tempPath()).filePath(QStringLiteral("sunset.avi"));
  SetUpSaveDialog(saveDialog, {QStringLiteral("AVI (*.avi)"), QStringLiteral("avi"), proposed, nullptr});
  EXPECT_EQ(saveDialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_FALSE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(saveDialog.nameFilters(), QStringList{"AVI (*.avi)"});
  EXPECT_EQ(saveDialog.defaultSuffix(), "avi");
  EXPECT_EQ(saveDialog.directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());

  // What a desktop dialog hands back that is no folder counts as a cancel.
  const auto saved = ChooseFolder;
  ChooseFolder = [](const FolderDialogSetup&) { return QDir::tempPath() + QStringLiteral("/no/such/folder"); };
  EXPECT_TRUE(SelectFolder(QStringLiteral("t"), QDir::tempPath()).isEmpty());
  ChooseFolder = [](const FolderDialogSetup&) { return QDir::tempPath() + QStringLiteral("/./"); };
  EXPECT_EQ(SelectFolder(QStringLiteral("t"), QDir::tempPath()), QDir::cleanPath(QDir::tempPath()));
  ChooseFolder = saved;
}

}  // namespace
}  // namespace vantel
