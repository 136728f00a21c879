// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"

#include <QFileDialog>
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

}  // namespace
}  // namespace vantel
