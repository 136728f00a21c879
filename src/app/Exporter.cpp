// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exporter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "ErrorBox.h"
#include "GifChoicesGroup.h"
#include "RadioGroup.h"
#include "SizeEstimator.h"
#include "Spin2.h"
#include "support/Settings.h"
#include "video/VideoKind.h"

namespace vantel {

TFrmExport* FrmExport = nullptr;

namespace {

constexpr int kMinClientWidth = 377;
constexpr int kMinClientHeight = 176;
constexpr int kMargin = 16;
constexpr int kGap = 6;
// How long a size may take before the dialog says it is being worked out:
// most come sooner, and the text then changes once.
constexpr int kEstimateBusyMs = 150;

// A control's designed rectangle, grown to what its contents need.
QRect Fit(const QWidget* widget, int left, int top, int width, int height) {
  const QSize needed = widget->sizeHint().expandedTo(widget->minimumSizeHint());
  return {left, top, std::max(width, needed.width()), std::max(height, needed.height())};
}

// The colour counts as the group's items: "16 ", "32 ", "64 ", "256", each
// padded with blanks to the longest.
QStringList ColorCountItems() {
  qsizetype longest = 0;
  for (const NamedValue& count : kColorCountSetting.Values) longest = std::max(longest, qsizetype(count.Word.size()));
  QStringList items;
  for (const NamedValue& count : kColorCountSetting.Values) {
    items << QString::fromUtf8(count.Word.data(), qsizetype(count.Word.size())).leftJustified(longest);
  }
  return items;
}

int Bottom(const QWidget* widget) { return widget->y() + widget->height(); }
int Right(const QWidget* widget) { return widget->x() + widget->width(); }

// What a kind's quality values mean, as the tool's help gives them.
QString QualityMeaning(const VideoKindTraits& traits) {
  const QString range = TFrmExport::tr("%1 to %2").arg(traits.MinQuality).arg(traits.MaxQuality);
  QString text = traits.LowerIsBetter
                     ? TFrmExport::tr("CRF %1, lower is better (%2 by default)").arg(range).arg(traits.DefaultQuality)
                     : TFrmExport::tr("%1, higher is better (%2 by default)").arg(range).arg(traits.DefaultQuality);
  if (traits.LosslessQuality >= 0) text += TFrmExport::tr("; %1 is lossless").arg(traits.LosslessQuality);
  return text;
}

// The video kind of an export kind when it has a quality setting.
std::optional<VideoKind> QualityKindOf(std::optional<ExportKind> kind) {
  if (!kind || !TraitsOf(*kind).TakesQuality()) return std::nullopt;
  return TraitsOf(*kind).Video;
}

}  // namespace

TFrmExport::TFrmExport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("输出动画"));

  // Created in tab order.
  CmbExport = new QComboBox(this);
  CmbExport->setEditable(false);
  for (const ExportKindTraits& kind : ExportKinds()) {
    CmbExport->addItem(QCoreApplication::translate("ExportKinds", kind.Label));
  }
  Label1 = new QLabel(tr("输出格式 :"), this);
  Label1->setBuddy(CmbExport);

  RBImage = new QRadioButton(tr("图像和倒影"), this);
  RBVantel = new QRadioButton(tr("只留有倒影"), this);
  RBImage->setChecked(true);
  TabToCheckedButton({RBImage, RBVantel});

  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label2 = new QLabel(tr("如果你只用于网页\n那就输出GIF格式\n使用16，32，64 色"), Panel1);

  RGCouleurs = new RadioGroup(tr(" 颜色数 "), ColorCountItems(), 2, this);
  for (std::size_t i = 0; i < kColorCountSetting.Values.size(); ++i) {
    if (kColorCountSetting.Values[i].Value == kColorCountSetting.Default) RGCouleurs->SetItemIndex(static_cast<int>(i));
  }

  PnlNO = new QWidget(this);
  Label3 = new QLabel(tr("指引 :"), PnlNO);
  SENO = new TSpinEdit2(PnlNO);
  SENO->SetLimits(kRepeatCountSetting);
  SENO->setMaxLength(3);
  SENO->SetValue(kRepeatCountSetting.Default);
  Label3->setBuddy(SENO);

  BtnCancel = new QPushButton(tr("取消"), this);
  BtnOk = new QPushButton(tr("确定"), this);
  BtnOk->setDefault(true);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Enter on the default button confirms a typed count before the edit
  // clamps it on leaving; the count shows what the export takes.
  connect(this, &QDialog::accepted, this, [this] { SENO->SetValue(SENO->CheckValue(SENO->Value())); });

  setTabOrder(CmbExport, RBImage);
  setTabOrder(RBImage, RBVantel);
  setTabOrder(RBVantel, RGCouleurs->Buttons().front());
  for (qsizetype i = 1; i < RGCouleurs->Buttons().size(); ++i) {
    setTabOrder(RGCouleurs->Buttons()[i - 1], RGCouleurs->Buttons()[i]);
  }
  setTabOrder(RGCouleurs->Buttons().back(), SENO);
  setTabOrder(SENO, BtnCancel);
  setTabOrder(BtnCancel, BtnOk);
  LastInTabOrder = BtnOk;

  PlaceControls();
  // The kinds' groups stack in one column below the designed controls, the
  // expected size under them.
  KindOptions = new QWidget(this);
  KindOptionsLayout = new QVBoxLayout(KindOptions);
  KindOptionsLayout->setContentsMargins(0, 0, 0, 0);
  KindOptionsLayout->setSpacing(kGap);
  LblEstimate = new QLabel(this);
  Estimator = new SizeEstimator(this);
  EstimateBusy = new QTimer(this);
  EstimateBusy->setSingleShot(true);
  EstimateBusy->setInterval(kEstimateBusyMs);
  connect(EstimateBusy, &QTimer::timeout, this, [this] { LblEstimate->setText(tr("预计大小：正在计算…")); });
  connect(Estimator, &SizeEstimator::Estimated, this, &TFrmExport::ShowEstimate);
  CreateQualityGroup();
  GifGroup = new GifChoicesGroup(KindOptions);
  AddKindGroup(GifGroup, [](ExportKind kind) { return kind == ExportKind::Gif; });
  FormCreate(this);
  // Connected after FormCreate: choosing the first item there is not a
  // change of the user's.
  connect(CmbExport, &QComboBox::currentIndexChanged, this, [this] { CmbExportChange(CmbExport); });
  // Every choice that changes what the export writes changes its size.
  connect(CmbExport, &QComboBox::currentIndexChanged, this, &TFrmExport::EstimateChoices);
  connect(RBImage, &QRadioButton::toggled, this, &TFrmExport::EstimateChoices);
  for (QRadioButton* item : RGCouleurs->Buttons()) {
    connect(item, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) EstimateChoices();
    });
  }
  connect(SENO, &QLineEdit::textChanged, this, &TFrmExport::EstimateChoices);
  connect(GifGroup, &GifChoicesGroup::Changed, this, &TFrmExport::EstimateChoices);
  connect(SEQuality, &QLineEdit::textChanged, this, &TFrmExport::EstimateChoices);
}

TFrmExport::~TFrmExport() {
  if (FrmExport == this) FrmExport = nullptr;
}

void TFrmExport::PlaceControls() {
  // Each control at its designed place and size, or lower and larger where
  // the font needs it; what stands below or to the right moves along.
  Label1->setGeometry(Fit(Label1, 16, 16, 68, 13));
  CmbExport->setGeometry(Fit(CmbExport, 16, std::max(32, Bottom(Label1) + 3), 137, 21));
  RBVantel->setGeometry(Fit(RBVantel, 16, std::max(60, Bottom(CmbExport) + kGap), 145, 17));
  RBImage->setGeometry(Fit(RBImage, 16, std::max(78, Bottom(RBVantel) + 1), 145, 17));
  RGCouleurs->setGeometry(Fit(RGCouleurs, 16, std::max(104, Bottom(RBImage) + kGap), 137, 57));

  Label3->setGeometry(Fit(Label3, 8, 4, 67, 13));
  // Room for the three digits beside the arrows: a line edit's own size
  // hint is some twenty characters wide.
  const int senoHeight = std::max(21, SENO->minimumSizeHint().height());
  const int senoWidth = std::max(57, SENO->fontMetrics().horizontalAdvance(QStringLiteral("000")) + senoHeight + 12);
  SENO->setGeometry(8, std::max(24, Bottom(Label3) + 3), senoWidth, senoHeight);
  PnlNO->setGeometry(168, 96, std::max({105, Right(Label3), Right(SENO)}), std::max(65, Bottom(SENO)));

  const int leftColumn = std::max({Right(Label1), Right(CmbExport), Right(RBVantel), Right(RBImage)});
  Label2->setGeometry(Fit(Label2, 12, 12, 147, 39));
  Panel1->setGeometry(std::max(176, leftColumn + 2 * kGap), 16, std::max(185, Right(Label2) + 12),
                      std::max(65, Bottom(Label2) + 12));

  const int buttonWidth = std::max({81, BtnOk->sizeHint().width(), BtnCancel->sizeHint().width()});
  const int buttonHeight = std::max({25, BtnOk->sizeHint().height(), BtnCancel->sizeHint().height()});
  // The buttons end where Panel1 ends, clear of the colour group and the
  // repeat count, whichever of the two is shown.
  const int buttonLeft = std::max({280, Right(Panel1) - buttonWidth, Right(RGCouleurs) + 2 * kGap,
                                   RGCouleurs->x() - SENO->x() + PnlNO->width() + 2 * kGap});
  BtnOk->setGeometry(buttonLeft, std::max(104, Bottom(Panel1) + 2 * kGap), buttonWidth, buttonHeight);
  BtnCancel->setGeometry(buttonLeft, Bottom(BtnOk) + 7, buttonWidth, buttonHeight);

  const int width = std::max({kMinClientWidth, Right(Panel1) + kMargin, Right(BtnOk) + kMargin});
  const int height = std::max({kMinClientHeight, Bottom(RGCouleurs) + 15, Bottom(BtnCancel) + 15,
                               RGCouleurs->y() + PnlNO->height() + 15});
  DesignedSize = QSize(width, height);
  setFixedSize(DesignedSize);
}

void TFrmExport::CreateQualityGroup() {
  GrpQuality = new QGroupBox(TFrmExport::tr(" 质量 "), KindOptions);
  SEQuality = new TSpinEdit2(GrpQuality);
  SEQuality->setMaxLength(3);
  LblQuality = new QLabel(GrpQuality);
  LblQuality->setBuddy(SEQuality);
  LblQuality->setWordWrap(true);
  auto* row = new QHBoxLayout(GrpQuality);
  row->addWidget(SEQuality);
  row->addWidget(LblQuality, 1);
  // Room for three digits beside the arrows, as the repeat count has.
  SEQuality->setFixedWidth(SENO->width());
  AddKindGroup(GrpQuality, [](ExportKind kind) { return QualityKindOf(kind).has_value(); });
}

void TFrmExport::AddKindGroup(QWidget* group, std::function<bool(ExportKind kind)> appliesTo) {
  group->setParent(KindOptions);
  KindOptionsLayout->addWidget(group);
  KindGroups.push_back({group, std::move(appliesTo)});
  // Every control of the group comes after the last one so far.
  QList<QWidget*> inGroup = group->findChildren<QWidget*>();
  inGroup.prepend(group);
  for (QWidget* control : inGroup) {
    if (control->focusPolicy() == Qt::NoFocus) continue;
    setTabOrder(LastInTabOrder, control);
    LastInTabOrder = control;
  }
  ShowKindGroups();
}

void TFrmExport::ShowQualityOf(std::optional<ExportKind> kind) {
  if (QualityShown) Qualities[*QualityShown] = SEQuality->CheckValue(SEQuality->Value());
  QualityShown = QualityKindOf(kind);
  if (!QualityShown) return;
  const VideoKindTraits& traits = TraitsOf(*QualityShown);
  SEQuality->MinValue = traits.MinQuality;
  SEQuality->MaxValue = traits.MaxQuality;
  SEQuality->Increment = 1;
  const auto kept = Qualities.find(*QualityShown);
  SEQuality->SetValue(kept != Qualities.end() ? kept->second : traits.DefaultQuality);
  LblQuality->setText(QualityMeaning(traits));
}

void TFrmExport::ShowKindGroups() {
  const std::optional<ExportKind> kind = Kind();
  ShowQualityOf(kind);
  bool any = false;
  for (const KindGroup& group : KindGroups) {
    const bool shown = kind && group.AppliesTo(*kind);
    group.Group->setVisible(shown);
    any = any || shown;
  }
  KindOptions->setVisible(any);
  // Wrapped texts make a group's height follow the column's width, which
  // is the designed controls' unless a group needs more.
  for (const KindGroup& group : KindGroups) {
    if (group.Group->layout() != nullptr) group.Group->layout()->invalidate();
  }
  KindOptionsLayout->invalidate();
  const int width = std::max(DesignedSize.width() - 2 * kMargin, KindOptionsLayout->totalMinimumSize().width());
  int height = 0;
  if (any) {
    height = KindOptionsLayout->hasHeightForWidth() ? KindOptionsLayout->totalHeightForWidth(width)
                                                     : KindOptionsLayout->totalSizeHint().height();
  }
  KindOptions->setGeometry(kMargin, DesignedSize.height(), width, height);
  if (any) {
    // Laid out at once, not when the event loop next gets to it.
    KindOptionsLayout->activate();
    for (const KindGroup& group : KindGroups) {
      if (group.Group->layout() != nullptr) group.Group->layout()->activate();
    }
  }
  // The size's line has room for a long size whatever it shows now.
  const int labelTop = any ? Bottom(KindOptions) + kGap : DesignedSize.height();
  const QString shown = LblEstimate->text();
  LblEstimate->setText(tr("预计大小：约 %1").arg(QStringLiteral("888.8 MB")));
  LblEstimate->setGeometry(Fit(LblEstimate, kMargin, labelTop, width, 17));
  LblEstimate->setText(shown);
  setFixedSize(std::max(DesignedSize.width(), width + 2 * kMargin), Bottom(LblEstimate) + 15);
}

void TFrmExport::FormCreate(QObject* /*sender*/) {
  CmbExport->setCurrentIndex(kExportGif);
  PnlNO->hide();
  // SENO's left edge comes to the colour group's left edge.
  PnlNO->move(RGCouleurs->x() - SENO->x(), RGCouleurs->y());
  ShowKindGroups();
}

void TFrmExport::CmbExportChange(QObject* /*sender*/) {
  const std::optional<ExportKind> kind = Kind();
  RGCouleurs->setVisible(kind && TraitsOf(*kind).TakesColorCount);
  PnlNO->setVisible(kind && TraitsOf(*kind).Repeats);
  ShowKindGroups();
}

std::optional<ExportKind> TFrmExport::Kind() const { return ExportKindAt(CmbExport->currentIndex()); }

ExportOptions TFrmExport::Choices() const {
  ExportOptions options;
  options.WithPicture = RBImage->isChecked();
  // The items stand for the colour counts in the table's order; none
  // checked (which the group does not allow) reads as the last.
  const auto& colours = kColorCountSetting.Values;
  const auto item = static_cast<std::size_t>(RGCouleurs->ItemIndex());
  options.ColorCount = item < colours.size() ? colours[item].Value : colours.back().Value;
  // A typed count is clamped only when the focus leaves the edit, which
  // Enter on the default button does not do.
  options.RepeatCount = SENO->CheckValue(SENO->Value());
  options.Gif = GifGroup->Choices();
  if (QualityKindOf(Kind())) options.Quality = SEQuality->CheckValue(SEQuality->Value());
  return options;
}

int TFrmExport::QualityOf(VideoKind kind) const {
  if (QualityShown == kind) return SEQuality->CheckValue(SEQuality->Value());
  const auto kept = Qualities.find(kind);
  return kept != Qualities.end() ? kept->second : TraitsOf(kind).DefaultQuality;
}

void TFrmExport::SetQualityOf(VideoKind kind, int quality) {
  const VideoKindTraits& traits = TraitsOf(kind);
  if (!traits.HasQuality) return;
  const int value = std::clamp(quality, traits.MinQuality, traits.MaxQuality);
  if (QualityShown == kind) {
    SEQuality->SetValue(value);
  } else {
    Qualities[kind] = value;
  }
}

void TFrmExport::SetEstimateSource(const ReflectionAnimation& animation, const AnimationSettings& settings) {
  Estimator->SetAnimation(animation);
  EstimatedAnimation = settings;
  LblEstimate->clear();
}

void TFrmExport::EstimateChoices() {
  if (!isVisible() || !Estimator->HasAnimation()) return;
  const std::optional<ExportKind> kind = Kind();
  if (!kind) return;
  ExportRequest request;
  request.Animation = EstimatedAnimation;
  request.Options = Choices();
  request.Kind = *kind;
  Estimator->Request(request);
  EstimateBusy->start();
}

void TFrmExport::ShowEstimate(const SizeEstimate& estimate) {
  EstimateBusy->stop();
  if (!estimate.Failure) {
    LblEstimate->setText(tr("预计大小：无法估计"));
    LblEstimate->setToolTip(CauseText(estimate.Failure.Cause()));
    return;
  }
  const QString size = QString::fromStdString(ShortSizeText(estimate.Bytes));
  LblEstimate->setText(estimate.Exact ? tr("预计大小：%1").arg(size) : tr("预计大小：约 %1").arg(size));
  LblEstimate->setToolTip(tr("%1 字节").arg(QLocale().toString(static_cast<qulonglong>(estimate.Bytes))));
}

void TFrmExport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EstimateChoices();
  if (ShownBefore) return;
  ShownBefore = true;
  const int checked = std::max(0, RGCouleurs->ItemIndex());
  RGCouleurs->Buttons()[checked]->setFocus(Qt::OtherFocusReason);
}

void TFrmExport::hideEvent(QHideEvent* event) {
  // The export that follows gets every core.
  Estimator->Cancel();
  EstimateBusy->stop();
  QDialog::hideEvent(event);
}

}  // namespace vantel
