// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's view of the picture: its scale, and the picture and its
// reflection placed at that scale.
#include "Main.h"

#include <QAction>
#include <QPoint>
#include <QRect>
#include <QScrollBar>

#include <utility>
#include <vector>

#include "BmpImage.h"
#include "Main_Layout.h"
#include "PictureArea.h"
#include "WaterLineMark.h"

namespace vantel {

void TFrmVantel::SetViewScale(ViewScale scale) {
  Scale = scale;
  CheckViewScale();
  ShowAtScale(true);
}

void TFrmVantel::ZoomBy(int steps) { SetViewScale(ZoomedScale(Scale, ScaleFactor, steps)); }

std::vector<std::pair<QAction*, ViewScale>> TFrmVantel::ViewScaleItems() const {
  return {{View800, ViewScale::Octuple}, {View400, ViewScale::Quadruple}, {View200, ViewScale::Double},
          {View100, ViewScale::Full},    {View50, ViewScale::Half},       {View25, ViewScale::Quarter},
          {ViewFit, ViewScale::Fit}};
}

void TFrmVantel::CheckViewScale() {
  for (const auto& [item, scale] : ViewScaleItems()) item->setChecked(Scale == scale);
}

void TFrmVantel::ShowAtScale(bool keepCentre) {
  if (!Animation.HasPicture()) return;
  const int width = Animation.Picture().Width();
  // The rows above the water line, then the water.
  const int pictureHeight = Animation.WaterLine();
  const int previewHeight = static_cast<int>(Animation.ShownRows().size());
  const bool fit = Scale == ViewScale::Fit;
  if (!fit || !WaterMark->Dragging()) {
    ScaleFactor = fit ? FitFactor({width, pictureHeight + previewHeight},
                                  {kPictureLeft + kSpacerWidth, kPictureTop + kSpacerHeight},
                                  ScrollBox->maximumViewportSize())
                      : FixedFactor(Scale);
  }
  // The content shown: the picture and its reflection under it.
  const auto shown = [this] {
    return QRect(kPictureLeft, kPictureTop, Image1->width(), Image1->height() + Preview->height());
  };
  const ViewCentre centre =
      CentreOfView(shown(), {ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value()},
                   ScrollBox->viewport()->size());

  // Above 100 % the view is one to one and the images copy its pixels.
  const int zoom = Magnification(Scale);
  const double viewFactor = zoom > 1 ? 1.0 : ScaleFactor;
  const int shownWidth = ShownLength(width, viewFactor, fit);
  if (ViewPictureChanged || View.Width() != shownWidth) View.SetPicture(Animation, shownWidth);
  ViewPictureChanged = false;
  View.SetHeights(ShownLength(pictureHeight, viewFactor, fit), ShownLength(previewHeight, viewFactor, fit));

  Image1->SetMagnification(zoom);
  Preview->SetMagnification(zoom);
  Image1->setGeometry(kPictureLeft, kPictureTop, View.Width() * zoom, View.PictureHeight() * zoom);
  Preview->setGeometry(Image1->x(), Image1->y() + Image1->height(), View.Width() * zoom, View.PreviewHeight() * zoom);
  PnlImg->move(Preview->x() + Preview->width(), Preview->y() + Preview->height());
  PlaceWaterMark();
  FitScrollContent();
  Image1->update();
  Preview->update();
  if (keepCentre) {
    const QPoint scroll = ScrollToCentre(centre, shown(), ScrollBox->viewport()->size());
    ScrollBox->horizontalScrollBar()->setValue(scroll.x());
    ScrollBox->verticalScrollBar()->setValue(scroll.y());
  }
}

void TFrmVantel::FitScrollContent() {
  ScrollContent->resize(PnlImg->x() + PnlImg->width(), PnlImg->y() + PnlImg->height());
}

}  // namespace vantel
