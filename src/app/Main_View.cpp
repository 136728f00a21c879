// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's view of the picture: its scale, and the picture and its
// reflection placed at that scale.
#include "Main.h"

#include <QAction>
#include <QPoint>
#include <QRect>
#include <QScrollBar>

#include "BmpImage.h"
#include "Main_Layout.h"
#include "PictureArea.h"

namespace vantel {

// Scale is stored first because both calls read it. Without a picture the choice and its mark
// still hold for the next one.
void TFrmVantel::SetViewScale(ViewScale scale) {
  Scale = scale;
  CheckViewScale();
  ShowAtScale(true);
}

// ScaleFactor goes along because Fit has no fixed factor to step from.
void TFrmVantel::ZoomBy(int steps) { SetViewScale(ZoomedScale(Scale, ScaleFactor, steps)); }

void TFrmVantel::CheckViewScale() {
  View100->setChecked(Scale == ViewScale::Full);
  View50->setChecked(Scale == ViewScale::Half);
  View25->setChecked(Scale == ViewScale::Quarter);
  ViewFit->setChecked(Scale == ViewScale::Fit);
}

void TFrmVantel::ShowAtScale(bool keepCentre) {
  if (!Animation.HasPicture()) return;
  const int width = Animation.Picture().Width();
  const int pictureHeight = Animation.Picture().Height();
  const int previewHeight = static_cast<int>(Animation.ShownRows().size());
  const bool fit = Scale == ViewScale::Fit;
  // maximumViewportSize leaves the scroll bars out, so the fit does not depend on whether they
  // show at the moment.
  ScaleFactor = fit ? FitFactor({width, pictureHeight + previewHeight},
                                {kPictureLeft + kSpacerWidth, kPictureTop + kSpacerHeight},
                                ScrollBox->maximumViewportSize())
                    : FixedFactor(Scale);
  // The content shown: the picture and its reflection under it.
  const auto shown = [this] {
    return QRect(kPictureLeft, kPictureTop, Image1->width(), Image1->height() + Preview->height());
  };
  // Taken before the widgets are resized, while they and the scroll bars still describe the old
  // view.
  const ViewCentre centre =
      CentreOfView(shown(), {ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value()},
                   ScrollBox->viewport()->size());

  const int shownWidth = ShownLength(width, ScaleFactor, fit);
  // A change of height alone skips SetPicture and goes only through SetHeights.
  if (ViewPictureChanged || View.Width() != shownWidth) View.SetPicture(Animation, shownWidth);
  ViewPictureChanged = false;
  View.SetHeights(ShownLength(pictureHeight, ScaleFactor, fit), ShownLength(previewHeight, ScaleFactor, fit));

  Image1->setGeometry(kPictureLeft, kPictureTop, View.Width(), View.PictureHeight());
  Preview->setGeometry(Image1->x(), Image1->y() + Image1->height(), View.Width(), View.PreviewHeight());
  PnlImg->move(Preview->x() + Preview->width(), Preview->y() + Preview->height());
  FitScrollContent();
  // Asked for explicitly, since new pixels at an unchanged size would not cause a repaint.
  Image1->update();
  Preview->update();
  if (keepCentre) {
    // Runs after FitScrollContent, because the bars clamp values to the range that the content's
    // size gives them.
    const QPoint scroll = ScrollToCentre(centre, shown(), ScrollBox->viewport()->size());
    ScrollBox->horizontalScrollBar()->setValue(scroll.x());
    ScrollBox->verticalScrollBar()->setValue(scroll.y());
  }
}

void TFrmVantel::FitScrollContent() {
  // The spacer's far corner sets the size: 600 columns with 400 and 200 rows put it at (608, 608),
  // giving 617 by 616.
  ScrollContent->resize(PnlImg->x() + PnlImg->width(), PnlImg->y() + PnlImg->height());
}

}  // namespace vantel
