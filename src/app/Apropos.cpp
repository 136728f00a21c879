// SPDX-License-Identifier: GPL-3.0-or-later
#include "Apropos.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QUrl>

#include <utility>

#include "Artwork.h"
#include "BmpImage.h"
#include "OpenUrl.h"
#include "ProductInfo.h"
#include "QtBitmap.h"
#include "export/ExportFrame.h"
#include "render/ReflectionAnimation.h"
#include "support/ProductVersion.h"

namespace vantel {

// Builds the About box at fixed places and renders its picture with the program's own reflection
// code. The constructor fills Illustration before it creates any control, and Image1 then shows
// that bitmap through a pointer. The two links keep their address only as label text, which
// URLClick reads back when a link is activated. The constructor does not set AProposForm, so
// whoever creates the box must assign it.
TAProposForm* AProposForm = nullptr;

namespace {

constexpr int kIllustrationWidth = 96;
constexpr int kSceneHeight = 100;
// A reflection as high as the scene makes the 200 rows.
constexpr int kReflectionPercent = 100;

QLabel* MakeLabel(QWidget* parent, const QString& text, QPoint place) {
  auto* label = new QLabel(text, parent);
  label->move(place);
  label->adjustSize();
  return label;
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// A label that shows an address as a link, blue and underlined; a click or
// Enter on it raises URLClick.
QLabel* MakeLink(TAProposForm* box, QWidget* parent, const char* address, QPoint place) {
  const QString text = QString::fromUtf8(address).toHtmlEscaped();
  auto* label = MakeLabel(
      parent, QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration:underline;\">%1</a>").arg(text),
      place);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setOpenExternalLinks(false);
  label->setCursor(Qt::PointingHandCursor);
  // Measured again, since the text format was set after MakeLabel took the size.
  label->adjustSize();
  // linkActivated is raised only while external links are not opened by the label itself. With box
  // as the context, the connection ends when either object goes.
  QObject::connect(label, &QLabel::linkActivated, box, [box, label] { box->URLClick(label); });
  return label;
}

}  // namespace

Bitmap MakeAboutIllustration() {
  ReflectionAnimation animation;
  // A refused picture gives an empty bitmap, for which TBmpImage just paints the background.
  if (!animation.SetPicture(ToBitmap(PaintAboutScene(kIllustrationWidth, kSceneHeight)))) return {};
  animation.SizePreview(kReflectionPercent);
  animation.NextFrame();
  // The picture with its reflection under it, as an export with the picture
  // makes its frames.
  ExportFrame frame(animation, true);
  frame.DrawReflection(animation.Preview());
  return std::move(frame.Frame());
}

TAProposForm::TAProposForm(QWidget* parent) : QDialog(parent), Illustration(MakeAboutIllustration()) {
  setWindowTitle(QString::fromUtf8("关于 Vantel"));
  setFixedSize(336, 292);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(16, 16, 305, 226);
  // Raised inside, lowered outside: a sunken outer line with a raised panel in it.
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setMidLineWidth(1);
  Panel2 = new QFrame(Panel1);
  Panel2->setGeometry(12, 12, 98, 202);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setLineWidth(1);
  Image1 = new TBmpImage(Panel2);
  // Panel2 is 98 × 202 with a one-pixel line, so a 96 × 200 picture at (1, 1) fills it exactly: 1
  // + 96 + 1 = 98.
  Image1->setGeometry(1, 1, Illustration.Width(), Illustration.Height());
  // Image1 keeps only the address; the bitmap is a member of the box, so it must not be replaced
  // by a shorter-lived one.
  Image1->SetBitmap(&Illustration);

  ProductName = MakeLabel(Panel1, QStringLiteral("Vantel"), {127, 24});
  QFont nameFont = Bold(font());
  nameFont.setPixelSize(16);
  ProductName->setFont(nameFont);
  // The bold 16-pixel font needs more room than MakeLabel measured with the default one; without
  // this the name would be cut off.
  ProductName->adjustSize();
  Version = MakeLabel(Panel1, QStringLiteral("Version %1").arg(QString::fromLatin1(kProductVersion)), {128, 52});
  Version->setFont(Bold(font()));
  Version->adjustSize();
  Bevel1 = new QFrame(Panel1);
  Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  Bevel1->setGeometry(128, 81, 151, 2);
  Label1 = MakeLabel(Panel1, QString::fromUtf8(kRightsLine), {128, 96});
  Copyright = MakeLabel(Panel1, QString::fromUtf8(kRightsHolder), {128, 114});
  URL = MakeLink(this, Panel1, kHomePageUrl, {128, 140});
  Label2 = MakeLink(this, Panel1, kSupportUrl, {128, 156});

  Button1 = new QPushButton(QString::fromUtf8("确定"), this);
  // The right edge, 246 + 75 = 321, lines up with that of Panel1, 16 + 305.
  Button1->setGeometry(246, 252, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAProposForm::URLClick(QObject* sender) {
  const auto* label = qobject_cast<const QLabel*>(sender);
  if (label == nullptr) return;
  // Going through HTML undoes the escaping of MakeLink: an address with "a&b" is stored as
  // "a&amp;b" and comes back as "a&b".
  OpenUrl(QUrl(QTextDocumentFragment::fromHtml(label->text()).toPlainText()));
}

}  // namespace vantel
