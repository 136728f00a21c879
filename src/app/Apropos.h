// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "support/Bitmap.h"

class QFrame;
class QLabel;
class QPushButton;

namespace vantel {

class TBmpImage;

// The About box: product name and version, the rights, two web links and an
// illustration. Created once at start-up and shown modally on demand; the
// links open in the browser.
class TAProposForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAProposForm(QWidget* parent = nullptr);

  QFrame* Panel1;
  QFrame* Panel2;
  // The illustration, 96 × 200: a picture with its reflection.
  TBmpImage* Image1;
  QLabel* ProductName;
  QLabel* Version;
  QFrame* Bevel1;
  QLabel* Label1;
  QLabel* Copyright;
  // The home page and the page for reports and help, as links.
  QLabel* URL;
  QLabel* Label2;
  QPushButton* Button1;

  // Opens the address that the clicked link label shows.
  void URLClick(QObject* sender);

 protected:
  // Each showing starts with the focus on Button1, so that Enter closes the
  // box until Tab moves to a link.
  void showEvent(QShowEvent* event) override;

 private:
  // The designed places, grown where the font needs more room.
  void PlaceControls();

  vantel::Bitmap Illustration;
};

// The About box, created once at start-up after the main window.
extern TAProposForm* AProposForm;

// The 96 × 200 illustration: a painted scene with the reflection that the
// program's own renderer makes of it.
Bitmap MakeAboutIllustration();

}  // namespace vantel
