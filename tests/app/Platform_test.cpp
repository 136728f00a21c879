// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"

#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "Spin2.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

class ThemedLookTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RequestThemedLook(false);
    XPThemed = false;
    RestoreDefaultTexts();
  }
};

TEST_F(ThemedLookTest, TheWindowSetsTheFlagAndItsSpinEditsFollow) {
  struct Case {
    bool themed;
    int arrowsWidth;
  };
  for (const Case c : {Case{false, 13}, Case{true, 15}}) {
    RequestThemedLook(c.themed);
    TFrmVantel window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(XPThemed, c.themed);
    for (TSpinEdit2* edit : {window.EditFrames, window.EditPct}) {
      EXPECT_EQ(edit->UpDown->width(), c.arrowsWidth) << "themed " << c.themed;
      // In the themed look the arrows cover the border on three sides.
      EXPECT_EQ(edit->UpDown->geometry().right(), edit->ClientRect().right() + (c.themed ? 1 : 0));
    }
  }
}

TEST_F(ThemedLookTest, FileDialogsAreResizableWithTheirPlacesOnlyInTheThemedLook) {
  for (const bool themed : {false, true}) {
    XPThemed = themed;
    QFileDialog dialog;
    // The desktop's look keeps a native dialog where there is one; there is
    // none offscreen, so both looks give Qt's own.
    if (!themed) dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetUpDialogLook(dialog);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.isSizeGripEnabled(), themed);
    EXPECT_EQ(dialog.minimumSize() != dialog.maximumSize(), themed) << "themed " << themed;
    const auto* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->isVisibleTo(&dialog), themed);
  }
}

// The places bar shows every place's name whole ("Computer", not "Com…").
TEST_F(ThemedLookTest, ThePlacesBarOfTheThemedDialogsShowsItsNamesWhole) {
  XPThemed = true;
  QTemporaryDir parent;
  ASSERT_TRUE(parent.isValid());
  const QDir home(parent.filePath(QStringLiteral("Photographs of the summer holidays")));
  ASSERT_TRUE(home.mkpath(QStringLiteral(".")));
  for (const QFileDialog::FileMode mode : {QFileDialog::ExistingFile, QFileDialog::Directory, QFileDialog::AnyFile}) {
    QFileDialog dialog;
    dialog.setFileMode(mode);
    // A home folder of a long name, as the places bar lists it.
    dialog.setSidebarUrls({QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(home.path())});
    SetUpDialogLook(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    ASSERT_GT(places->model()->rowCount(), 0);
    for (int row = 0; row < places->model()->rowCount(); ++row) {
      const QModelIndex place = places->model()->index(row, 0);
      const QString name = place.data().toString();
      const int textWidth = places->fontMetrics().horizontalAdvance(name);
      EXPECT_GE(places->viewport()->width(), places->iconSize().width() + textWidth) << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace vantel
