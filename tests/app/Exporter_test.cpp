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

#include <QCheckBox>

#include "GifChoicesGroup.h"
#include "Language.h"
#include "Platform.h"
#include "RadioGroup.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "Spin2.h"
#include "export/ExportEstimate.h"

namespace vantel {
namespace {

// Checks the export dialog by building it, working its controls and comparing what it shows with
// what Kind() and Choices() return. The item chosen in CmbExport steers the rest: it decides
// whether the colour group, the repeat count, the quality or the GIF group is visible, and with
// that the dialog's height. Numbers typed past their range are brought back into it when the
// choices are read. Tests of the real keyboard focus first wait until the window is active, since
// an inactive window has none. Font, language and the ChooseFolder hook are shared by the whole
// program, so the tests that change them put them back.
TEST(ExporterTest, OpensWithGifAndAllColorsAndTheFocusOnTheColorGroup) {
  TFrmExport dialog;
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("输出动画"));
  EXPECT_FALSE(dialog.CmbExport->isEditable());
  const char* items[] = {"BMP 连续", "JPG 连续", "GIF 动画", "AVI 剪辑", "MP4 视频", "WebM 视频", "WebP 动画", "APNG 动画"};
  ASSERT_EQ(dialog.CmbExport->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dialog.CmbExport->itemText(i), QString::fromUtf8(items[i]));
  EXPECT_EQ(dialog.CmbExport->currentIndex(), kExportGif);
  EXPECT_TRUE(dialog.RBImage->isChecked());
  // The upper of the two radio buttons is RBVantel, although the lower one, RBImage, starts out
  // checked.
  EXPECT_LT(dialog.RBVantel->y(), dialog.RBImage->y());
  EXPECT_EQ(dialog.RGCouleurs->title(), QString::fromUtf8(" 颜色数 "));
  // Item 3 is the last one, 256 colours, as the captions below show.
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
  // Active, not merely exposed: QApplication::focusWidget() is null while no window of the program
  // has the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_FALSE(dialog.PnlNO->isVisible());
  EXPECT_TRUE(dialog.RGCouleurs->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dialog.RGCouleurs->Buttons()[3]);
  // Only the first showing moves the focus there.
  dialog.BtnCancel->setFocus();
  // The focus was moved to BtnCancel just before, so a second showing that set it again would be
  // noticed.
  dialog.hide();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Asks the dialog for its own focus widget, which it remembers even while the window is exposed
  // but not yet active.
  EXPECT_EQ(dialog.focusWidget(), dialog.BtnCancel);
}

TEST(ExporterTest, TheRepeatCountTakesTheColorGroupsPlaceForTheVideos) {
  TFrmExport dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // SENO's position is relative to PnlNO, so the panel's own x is added. It is the edit, not its
  // panel, that lines up with the left edge of the colour group.
  EXPECT_EQ(dialog.PnlNO->x() + dialog.SENO->x(), dialog.RGCouleurs->x());
  EXPECT_EQ(dialog.PnlNO->y(), dialog.RGCouleurs->y());
  const QList<QWidget*> others = {dialog.CmbExport, dialog.Label1, dialog.RBImage, dialog.RBVantel,
                                  dialog.Panel1,    dialog.BtnOk,  dialog.BtnCancel};
  struct Case {
    int Item;
    bool Colors, Repeat;
  };
  // The places are noted while the dialog still stands at its opening kind, the GIF, and each kind
  // is then measured against them.
  const QList<QRect> designed = [&] {
    QList<QRect> places;
    for (QWidget* other : others) places << other->geometry();
    return places;
  }();
  // The GIF comes last although the dialog opens with it, so its groups have to come back after
  // seven kinds that hide them.
  for (const Case c : {Case{kExportAvi, false, true}, Case{kExportBmp, false, false}, Case{kExportJpg, false, false},
                       Case{kExportMp4, false, true}, Case{kExportWebP, false, false}, Case{kExportWebM, false, true},
                       Case{kExportApng, false, false}, Case{kExportGif, true, false}}) {
    dialog.CmbExport->setCurrentIndex(c.Item);
    EXPECT_EQ(dialog.RGCouleurs->isVisible(), c.Colors) << c.Item;
    EXPECT_EQ(dialog.PnlNO->isVisible(), c.Repeat) << c.Item;
    // The GIF's own group only for the GIF, below the designed controls,
    // which stay where they are; the size below it for every kind.
    EXPECT_EQ(dialog.GifGroup->isVisible(), c.Item == kExportGif) << c.Item;
    for (qsizetype i = 0; i < others.size(); ++i) {
      EXPECT_TRUE(others[i]->isVisible()) << c.Item;
      EXPECT_EQ(others[i]->geometry(), designed[i]) << c.Item;
      // KindOptions is the column that holds the groups of single kinds; it has to start below the
      // lowest designed control, whichever kind is chosen.
      EXPECT_LT(others[i]->geometry().bottom(), dialog.KindOptions->y()) << c.Item;
    }
    EXPECT_TRUE(dialog.rect().contains(dialog.LblEstimate->geometry())) << c.Item;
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
      // Built only after the language and the font are set, so captions and sizes come from this
      // combination.
      TFrmExport dialog;
      // AVI is a kind that shows the repeat count, whose room is measured further down.
      dialog.CmbExport->setCurrentIndex(kExportAvi);
      const QList<QWidget*> controls = {dialog.CmbExport, dialog.Label1,     dialog.RBImage, dialog.RBVantel,
                                        dialog.Panel1,    dialog.RGCouleurs, dialog.PnlNO,   dialog.BtnOk,
                                        dialog.BtnCancel};
      for (QWidget* control : controls) {
        EXPECT_TRUE(dialog.rect().contains(control->geometry())) << control->metaObject()->className();
        EXPECT_GE(control->width(), control->sizeHint().width()) << control->metaObject()->className();
      }
      for (QWidget* inner : QList<QWidget*>{dialog.Label2, dialog.Label3, dialog.SENO}) {
        // A widget's geometry is in its parent's coordinates, so these three are held against
        // their own parent and not against the dialog.
        EXPECT_TRUE(inner->parentWidget()->rect().contains(inner->geometry()));
      }
      EXPECT_GE(dialog.Label2->width(), dialog.Label2->sizeHint().width());
      EXPECT_GE(dialog.Label3->width(), dialog.Label3->sizeHint().width());
      // The repeat count's three digits fit beside its arrows.
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      // The arrows lie inside the edit's client area, so their width is taken off before the rest
      // is compared with "100", the longest value the count allows.
      EXPECT_GE(dialog.SENO->ClientRect().width() - dialog.SENO->UpDown->width(),
                dialog.SENO->fontMetrics().horizontalAdvance(QStringLiteral("100")));
      for (QRadioButton* item : dialog.RGCouleurs->Buttons()) EXPECT_GE(item->width(), item->sizeHint().width());
      // The colour group and the repeat count share a place, never shown together.
      for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 takes each pair once and no control with itself: nine controls make 36
        // pairs, of which the one sharing a place is skipped.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
          if (controls[i] == dialog.PnlNO && controls[j] == dialog.RGCouleurs) continue;
          if (controls[j] == dialog.PnlNO && controls[i] == dialog.RGCouleurs) continue;
          EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
              << controls[i]->metaObject()->className() << " and " << controls[j]->metaObject()->className();
        }
      }
    }
  }
  // Undoes the last round, which leaves the application at 15 points and in the last language of
  // the list.
  QApplication::setFont(designedFont);
  UseLanguage(TextLanguage::Design);
}

TEST(ExporterTest, ChoicesAreWhatTheRequestTakes) {
  TFrmExport dialog;
  // The GIF's choices open at the designed file's and follow the group.
  EXPECT_EQ(dialog.Choices().Gif, GifChoices{});
  ASSERT_EQ(dialog.GifGroup->RGPalette->Buttons().size(), 2);
  ASSERT_EQ(dialog.GifGroup->RGDither->Buttons().size(), 3);
  const char* captions[] = {"设计", "最佳", "误差扩散", "无", "有序"};
  QStringList shown;
  for (RadioGroup* group : {dialog.GifGroup->RGPalette, dialog.GifGroup->RGDither}) {
    // Gathers the captions of both groups in one list, two for the palette and then three for the
    // dither, which is the order of the array above.
    for (QRadioButton* button : group->Buttons()) shown << button->text();
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shown[i], QString::fromUtf8(captions[i]));
  EXPECT_EQ(dialog.GifGroup->CBOptimize->text(), QString::fromUtf8("优化"));
  dialog.GifGroup->RGPalette->SetItemIndex(1);
  dialog.GifGroup->RGDither->SetItemIndex(2);
  dialog.GifGroup->CBOptimize->setChecked(true);
  // The positions map to the enums: palette item 1 is Best, dither item 2 is Ordered, and dither
  // item 1, tried next, is None.
  EXPECT_EQ(dialog.Choices().Gif, (GifChoices{GifPaletteKind::Best, DitherKind::Ordered, true}));
  dialog.GifGroup->RGDither->SetItemIndex(1);
  EXPECT_EQ(dialog.Choices().Gif.Dither, DitherKind::None);
  const int colours[] = {16, 32, 64, 256};
  // The item's position, not its caption, picks the count: items 0 to 3 give 16, 32, 64 and 256,
  // so 128 is left out.
  for (int item = 0; item < 4; ++item) {
    dialog.RGCouleurs->SetItemIndex(item);
    EXPECT_EQ(dialog.Choices().ColorCount, colours[item]);
  }
  dialog.RBVantel->setChecked(true);
  dialog.CmbExport->setCurrentIndex(kExportJpg);
  // A count typed past the range and confirmed with Enter, before the edit
  // clamps it on leaving.
  dialog.SENO->setText(QStringLiteral("250"));
  // Reading the choices clamps by itself: the text is still 250, the upper limit is 100, and 100
  // is what comes out.
  const ExportOptions options = dialog.Choices();
  EXPECT_FALSE(options.WithPicture);
  EXPECT_EQ(dialog.Kind(), ExportKind::Jpg);
  EXPECT_EQ(options.RepeatCount, 100);
}

// MP4, WebM and WebP take their quality in a group below the designed
// controls, which stay where they are; each kind keeps its own value, from
// the tool's default, in the tool's range. The kinds without a group of
// their own keep the dialog at its size.
TEST(ExporterTest, TheCompressedKindsTakeTheirQualityBelowTheDesignedControls) {
  TFrmExport dialog;
  // AVI has no group of its own, so its layout serves as the measure for the designed places and
  // size.
  dialog.CmbExport->setCurrentIndex(kExportAvi);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QList<QWidget*> designed = {dialog.CmbExport, dialog.Label1, dialog.RBImage,    dialog.RBVantel, dialog.Panel1,
                                    dialog.RGCouleurs, dialog.PnlNO, dialog.BtnCancel, dialog.BtnOk};
  std::vector<QRect> places;
  int designedBottom = 0;
  for (QWidget* control : designed) {
    places.push_back(control->geometry());
    // Ends up as the lowest bottom edge of all the designed controls, below which the quality
    // group has to start.
    designedBottom = std::max(designedBottom, control->geometry().bottom());
  }
  const QSize designedSize = dialog.size();
  // A Max of 0 marks a kind that takes no quality; its other numbers are then not looked at.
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
      // The GIF is left out because its own group makes the dialog taller than the designed size.
      if (c.Item != kExportGif) {
        EXPECT_EQ(dialog.size(), designedSize);
      }
      // -1 stands for "no quality", which can't be confused with a real value since the ranges
      // start at 0.
      EXPECT_EQ(dialog.Choices().Quality, -1);
      continue;
    }
    EXPECT_EQ(dialog.SEQuality->MinValue, c.Min);
    EXPECT_EQ(dialog.SEQuality->MaxValue, c.Max);
    EXPECT_EQ(dialog.SEQuality->Value(), c.Default);
    EXPECT_EQ(dialog.Choices().Quality, c.Default);
    // The group's position is relative to the KindOptions column, so it is mapped to the dialog
    // before it is compared with the designed controls.
    const QRect group(dialog.KindOptions->mapTo(&dialog, dialog.GrpQuality->pos()), dialog.GrpQuality->size());
    EXPECT_GT(group.top(), designedBottom);
    EXPECT_TRUE(dialog.rect().contains(group));
    // The label wraps its text, so its width proves nothing; it is whole only if the height covers
    // what the text needs at the present width.
    EXPECT_GE(dialog.LblQuality->height(), dialog.LblQuality->heightForWidth(dialog.LblQuality->width()))
        << "the meaning of the values is cut";
    // The group adds height alone; a wider dialog would mean that the designed part had changed
    // too.
    EXPECT_EQ(dialog.width(), designedSize.width());
    EXPECT_GT(dialog.height(), designedSize.height());
    EXPECT_GT(dialog.LblEstimate->y(), group.bottom()) << "the expected size under the group";
  }

  // Each kind's value carries over; a value typed past the range is taken
  // as the nearest end.
  dialog.CmbExport->setCurrentIndex(kExportMp4);
  // The steps from here: MP4 is set to 30, WebM is typed to 99 and read as 63, WebP still shows
  // its default 75, then MP4 gives 30 and WebM 63 again. A value shared between the kinds would
  // show up at WebP.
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
  // BtnOk is the last designed control in the tab order, and WebM, the kind now chosen, shows the
  // quality.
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
  // The function decides for which kinds the group shows. MP4 also takes a quality and APNG does
  // not, so the two cover the group under another one and alone.
  dialog.AddKindGroup(extra, [](ExportKind kind) { return kind == ExportKind::Apng || kind == ExportKind::Mp4; });
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.CmbExport->setCurrentIndex(kExportMp4);
  EXPECT_TRUE(dialog.GrpQuality->isVisible());
  EXPECT_TRUE(extra->isVisible());
  EXPECT_EQ(extra->x(), dialog.GrpQuality->x());
  EXPECT_GT(extra->y(), dialog.GrpQuality->geometry().bottom());
  EXPECT_TRUE(dialog.rect().contains(QRect(dialog.KindOptions->mapTo(&dialog, extra->pos()), extra->size())));
  // Kept to show further down that the dialog shrinks again when one of the two groups goes.
  const int withBoth = dialog.height();
  dialog.CmbExport->setCurrentIndex(kExportApng);
  EXPECT_FALSE(dialog.GrpQuality->isVisible());
  EXPECT_TRUE(extra->isVisible());
  // The hidden quality group must leave no gap: the extra group moves up to the top of the column.
  EXPECT_EQ(extra->y(), 0);
  EXPECT_LT(dialog.height(), withBoth);
  dialog.CmbExport->setCurrentIndex(kExportMp4);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.SEQuality->setFocus();
  // Tab follows the order of the column, although the extra group was added from outside the
  // dialog.
  QTest::keyClick(dialog.SEQuality, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), choice);
}

// Enter confirms the dialog wherever the focus is, the repeat count
// included, and a count typed past the range is taken as the highest, which
// the count then shows.
TEST(ExporterTest, EnterInTheRepeatCountConfirmsTheDialog) {
  TFrmExport dialog;
  // The repeat count is visible only for the video kinds, and a hidden edit can't take the focus.
  dialog.CmbExport->setCurrentIndex(kExportAvi);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.SENO->setFocus();
  // The selected text is replaced by the first digit typed. The edit holds at most three
  // characters, so with the old number still there "250" would not fit.
  dialog.SENO->selectAll();
  QTest::keyClicks(dialog.SENO, QStringLiteral("250"));
  // Counted after the typing, so that only a beep from the Enter key can change it.
  const auto beeps = MessageBeepCount();
  QTest::keyClick(dialog.SENO, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(MessageBeepCount(), beeps);
  EXPECT_EQ(dialog.Choices().RepeatCount, 100);
  // The edit itself is corrected too, so what it shows agrees with the 100 that the choices
  // return.
  EXPECT_EQ(dialog.SENO->text(), QStringLiteral("100"));
}

// Tab and Shift+Tab enter a group of radio buttons on its checked button,
// whichever it is and however often the dialog has been shown.
TEST(ExporterTest, TabEntersEachRadioGroupOnItsCheckedButton) {
  TFrmExport dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Puts the focus on a control, presses Tab there with the given modifiers and returns where the
  // focus went within the dialog.
  const auto focusAfter = [&](QWidget* from, Qt::KeyboardModifiers modifiers) {
    from->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(from, Qt::Key_Tab, modifiers);
    return dialog.focusWidget();
  };
  // Going from RBImage to RBVantel and back changes the checked button in both directions, so a
  // tab order fixed at the first showing would fail in the second round.
  for (QRadioButton* checked : {dialog.RBImage, dialog.RBVantel, dialog.RBImage}) {
    checked->setChecked(true);
    // The colour item changes along with the button, between 1 and 3, so the group is entered at
    // more than one place.
    dialog.RGCouleurs->SetItemIndex(checked == dialog.RBImage ? 1 : 3);
    QRadioButton* colours = dialog.RGCouleurs->Buttons()[dialog.RGCouleurs->ItemIndex()];
    EXPECT_EQ(focusAfter(dialog.CmbExport, {}), checked) << checked->text().toStdString();
    // Backwards from the colours, Shift+Tab must land on the checked button, even when the other
    // one is nearer in the chain.
    EXPECT_EQ(focusAfter(colours, Qt::ShiftModifier), checked) << checked->text().toStdString();
    EXPECT_EQ(focusAfter(checked, {}), colours) << checked->text().toStdString();
    // Hiding and showing between the rounds covers the dialog being opened again with the choices
    // of last time.
    dialog.hide();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
}

// The designed controls keep their tab order; the GIF's group follows the
// buttons.
TEST(ExporterTest, TheGifGroupComesAfterTheDesignedControlsInTabOrder) {
  TFrmExport dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The next control that Tab reaches.
  const auto next = [&](QWidget* widget) {
    do {
      // Steps before it tests, so the starting control is not its own answer. The chain holds
      // every widget of the window in a ring, which is why those that Tab passes over, or that are
      // hidden, have to be skipped.
      widget = widget->nextInFocusChain();
    } while ((widget->focusPolicy() & Qt::TabFocus) == 0 || !widget->isVisibleTo(&dialog));
    return widget;
  };
  // Tab reaches the checked item of a set of exclusive items and leaves the
  // set from there (RBImage and RBVantel too).
  const QList<QWidget*> order = {dialog.CmbExport, dialog.RBImage, dialog.RGCouleurs->Buttons()[3], dialog.BtnCancel,
                                 dialog.BtnOk};
  // The loop stops one short of the end because each control is compared with its successor: five
  // controls give four steps.
  for (qsizetype i = 0; i + 1 < order.size(); ++i) EXPECT_EQ(next(order[i]), order[i + 1]) << i;
  EXPECT_EQ(next(dialog.BtnOk), dialog.GifGroup->FirstControl());
}

// With a picture, the dialog shows the size of what the export would
// write, as the core works it out, and follows each change; it never waits
// for it.
TEST(ExporterTest, TheExpectedSizeFollowsTheChoices) {
  Bitmap picture(48, 32, PixelFormat::Bits24);
  for (int y = 0; y < 32; ++y) {
    // The bytes differ along and across the rows and wrap at 256: byte 33 of row 2 is 33 * 7 + 2 *
    // 13 = 257, stored as 1.
    for (std::size_t i = 0; i < picture.RowBytes(); ++i) picture.Row(y)[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(y) * 13);
  }
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(std::move(picture)));
  // These settings go both to the dialog and into the request below; the sizes can agree only if
  // the two are the same.
  const AnimationSettings settings{.FrameCount = 6};
  TFrmExport dialog;
  dialog.SetEstimateSource(animation, settings);
  // Works out the text the dialog should show: the same settings, kind and options go to the
  // core's estimate, on a clone of the picture, so the animation the dialog was given is left
  // alone.
  const auto expected = [&](ExportKind kind, const ExportOptions& options) {
    ExportRequest request;
    request.Animation = settings;
    request.Kind = kind;
    request.Options = options;
    ReflectionAnimation copy;
    EXPECT_TRUE(copy.SetPicture(animation.Picture().Clone()));
    const SizeEstimate estimate = EstimateExportSize(copy, request);
    const QString size = QString::fromStdString(ShortSizeText(estimate.Bytes));
    // An estimate that is not exact gets the word for "about" in front of the size.
    return QString::fromUtf8(estimate.Exact ? "预计大小：%1" : "预计大小：约 %1").arg(size);
  };
  const auto shows = [&](const QString& text) {
    // The label changes some time after the choice, so it is polled for up to ten seconds instead
    // of being read at once.
    return QTest::qWaitFor([&] { return dialog.LblEstimate->text() == text; }, 10'000);
  };
  dialog.show();
  // Default options are passed here, so the choices the dialog opens with must lead to the same
  // size as those.
  EXPECT_TRUE(shows(expected(ExportKind::Gif, {}))) << dialog.LblEstimate->text().toStdString();
  dialog.GifGroup->RGDither->SetItemIndex(1);
  // Differs from the opening choices in the dither alone, which matches the single click made
  // above.
  const ExportOptions nearest{.Gif = {GifPaletteKind::Design, DitherKind::None, false}};
  EXPECT_TRUE(shows(expected(ExportKind::Gif, nearest))) << dialog.LblEstimate->text().toStdString();
  dialog.CmbExport->setCurrentIndex(kExportAvi);
  dialog.SENO->SetValue(3);
  // The kind and the count are changed one right after the other; only the size for both together
  // is accepted.
  EXPECT_TRUE(shows(expected(ExportKind::Avi, {.RepeatCount = 3}))) << dialog.LblEstimate->text().toStdString();
  EXPECT_TRUE(dialog.LblEstimate->text().startsWith(QString::fromUtf8("预计大小：")));
  // The AVI's size is exact, so the word for "about" must be gone.
  EXPECT_FALSE(dialog.LblEstimate->text().contains(QString::fromUtf8("约")));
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
  // The option is a negative one: false means that the dialog does ask before a file is
  // overwritten.
  EXPECT_FALSE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(saveDialog.nameFilters(), QStringList{"AVI (*.avi)"});
  EXPECT_EQ(saveDialog.defaultSuffix(), "avi");
  // The start folder is taken from the proposed file's path; only its last part, sunset.avi, is
  // the name.
  EXPECT_EQ(saveDialog.directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());

  // What a desktop dialog hands back that is no folder counts as a cancel.
  const auto saved = ChooseFolder;
  // Stands in for the desktop's dialog and returns a path that does not exist, which SelectFolder
  // has to turn into an empty string.
  ChooseFolder = [](const FolderDialogSetup&) { return QDir::tempPath() + QStringLiteral("/no/such/folder"); };
  EXPECT_TRUE(SelectFolder(QStringLiteral("t"), QDir::tempPath()).isEmpty());
  // An existing folder written in a roundabout way: with /tmp as the temporary folder, "/tmp/./"
  // has to come back as "/tmp".
  ChooseFolder = [](const FolderDialogSetup&) { return QDir::tempPath() + QStringLiteral("/./"); };
  EXPECT_EQ(SelectFolder(QStringLiteral("t"), QDir::tempPath()), QDir::cleanPath(QDir::tempPath()));
  // The hook is global, so later callers would otherwise get this fixed answer in place of a
  // dialog.
  ChooseFolder = saved;
}

}  // namespace
}  // namespace vantel
