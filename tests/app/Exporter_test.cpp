// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exporter.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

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
// dialog and clear of its neighbours, in the Chinese captions' font.
TEST(ExporterTest, NothingIsCut) {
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

// Enter confirms the dialog wherever the focus is, the repeat count
// included, and a count typed past the range is taken as the highest.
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
