// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureDrop.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ErrorBox.h"
#include "Main.h"
#include "StartUp.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

// A main window whose error boxes are collected, and a folder with a 4 × 2
// picture, a text file and a sub-folder.
class OpenByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    RestoreDefaultTexts();
    RegisterImageFormats();
    ErrorBoxHook = [this](const QString&, const QString& text) { Errors.push_back(text); };
    Picture = Dir.filePath("picture.bmp");
    ASSERT_TRUE(SaveAsBmp(Picture.toStdString(), Bitmap(4, 2, PixelFormat::Bits24)));
    Notes = Dir.filePath("notes.txt");
    std::ofstream(Notes.toStdString()) << "not a picture\n";
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
    Window = std::make_unique<TFrmVantel>();
    Window->show();
  }

  void TearDown() override {
    Window.reset();
    ErrorBoxHook = nullptr;
    QDir::setCurrent(SavedCurrent);
  }

  // Sends a drag over the window and then its drop, as a file manager would;
  // returns whether the window accepted the drag.
  bool Drop(const QList<QUrl>& urls, Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint point(100, 100);
    QDragEnterEvent enter(point, possible, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    const bool accepted = enter.isAccepted();
    if (accepted) {
      EXPECT_NE(enter.dropAction(), Qt::MoveAction) << "a move would delete the dropped file";
    }
    QDropEvent drop(point, possible, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    EXPECT_EQ(drop.isAccepted(), accepted);
    QApplication::processEvents();
    return accepted;
  }

  QTemporaryDir Dir;
  QString SavedCurrent = QDir::currentPath();
  QString Picture, Notes;
  std::vector<QString> Errors;
  std::unique_ptr<TFrmVantel> Window;
};

TEST_F(OpenByNameTest, ADroppedPictureOpensAsTheOpenCommandWouldAndMovesTheCurrentFolder) {
  const QString folder = Dir.filePath("folder");
  EXPECT_TRUE(Drop({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(Picture), QUrl::fromLocalFile(Notes)}));
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Window->FileName, Picture.toStdString());
  EXPECT_EQ(Window->MessagePanel->text(), Picture);
  EXPECT_EQ(Window->Animation.Picture().Width(), 4);
  EXPECT_TRUE(Window->FichierExporter->isEnabled());
  EXPECT_EQ(QDir::currentPath(), QDir(Dir.path()).canonicalPath());
}

TEST_F(OpenByNameTest, DragsWithoutAFileAreRefusedAndOpenNothing) {
  const struct {
    const char* Name;
    QList<QUrl> Urls;
    Qt::DropActions Possible;
  } cases[] = {
      {"folder", {QUrl::fromLocalFile(Dir.filePath("folder"))}, Qt::CopyAction},
      {"web address", {QUrl("https://example.org/photo.jpg")}, Qt::CopyAction},
      {"missing file", {QUrl::fromLocalFile(Dir.filePath("gone.bmp"))}, Qt::CopyAction},
      {"no address", {}, Qt::CopyAction},
      {"only a move offered", {QUrl::fromLocalFile(Picture)}, Qt::MoveAction},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Drop(c.Urls, c.Possible)) << c.Name;
    EXPECT_TRUE(Window->FileName.empty()) << c.Name;
    EXPECT_FALSE(Window->FichierExporter->isEnabled()) << c.Name;
  }
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(QDir::currentPath(), SavedCurrent);
  EXPECT_TRUE(QFileInfo::exists(Picture));
}

TEST_F(OpenByNameTest, ADroppedFileThatIsNoPictureShowsTheLoadErrorAndKeepsTheWindowEmpty) {
  EXPECT_TRUE(Drop({QUrl::fromLocalFile(Notes)}));
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], QString::fromStdString(LoadErrorText(Notes.toStdString())));
  EXPECT_TRUE(Window->FileName.empty());
  EXPECT_FALSE(Window->FichierExporter->isEnabled());
}

TEST_F(OpenByNameTest, TheCommandLinePictureOpensOnceTheEventLoopRuns) {
  ASSERT_TRUE(QDir::setCurrent(Dir.path()));
  OpenStartPicture(*Window, "picture.bmp");
  EXPECT_TRUE(Window->FileName.empty());
  QApplication::processEvents();
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(QString::fromStdString(Window->FileName), QDir(Dir.path()).canonicalPath() + "/picture.bmp");
  EXPECT_EQ(Window->Animation.Picture().Width(), 4);
}

TEST_F(OpenByNameTest, AMissingCommandLinePictureShowsTheLoadErrorAndKeepsTheWindowEmpty) {
  const QString missing = Dir.filePath("missing.jpg");
  OpenStartPicture(*Window, missing);
  QApplication::processEvents();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], QString::fromStdString(LoadErrorText(missing.toStdString())));
  EXPECT_TRUE(Window->FileName.empty());
  EXPECT_FALSE(Window->OptionAnimer->isEnabled());
}

}  // namespace
}  // namespace vantel
