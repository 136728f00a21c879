// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus: the items, their shortcuts and the check marks of
// the choices that they offer.
#include "Main.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "MyMenu.h"
#include "support/LibLang.h"
#include "support/Settings.h"

namespace vantel {

namespace {

constexpr std::uint16_t kShortCutOpen = kShortCutCtrl | 'O';
constexpr std::uint16_t kShortCutExport = kShortCutCtrl | 'S';
constexpr std::uint16_t kShortCutQuit = kShortCutCtrl | 'Q';
constexpr std::uint16_t kShortCutAnimate = kKeyEnter;
constexpr std::uint16_t kShortCutView100 = kShortCutCtrl | '0';

// The menu items of a choice list its values in the order of the settings
// table: the value an item stands for, and the one item checked for a value.
int ChoiceOf(const ChoiceSetting& setting, std::initializer_list<const QAction*> items, const QObject* sender) {
  std::size_t index = 0;
  for (const QAction* item : items) {
    if (item == sender) return setting.Values[index].Value;
    ++index;
  }
  return setting.Default;
}

void CheckChoice(const ChoiceSetting& setting, std::initializer_list<QAction*> items, int value) {
  std::size_t index = 0;
  for (QAction* item : items) item->setChecked(setting.Values[index++].Value == value);
}

QAction* AddCheckItem(QMenu* menu, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setCheckable(true);
  return action;
}

}  // namespace

void TFrmVantel::CreateMenus() {
  MenuFichier = menuBar()->addMenu(tr("文件(&F)"));
  FichierOuvrir = MenuFichier->addAction(tr("打开..."));
  MenuFichier->addSeparator();
  FichierExporter = MenuFichier->addAction(tr("输出..."));
  FichierExporter->setEnabled(false);
  MenuFichier->addSeparator();
  FichierQuitter = MenuFichier->addAction(tr("退出"));

  MenuOption = menuBar()->addMenu(tr("选项(&O)"));
  OptionAnimer = AddCheckItem(MenuOption, tr("动画"));
  OptionAnimer->setEnabled(false);
  MenuOption->addSeparator();
  OptionVitesse = MenuOption->addMenu(tr("速度"));
  VitesseLente = AddCheckItem(OptionVitesse, tr("慢速"));
  VitesseMoyenne = AddCheckItem(OptionVitesse, tr("中等"));
  VitesseRapide = AddCheckItem(OptionVitesse, tr("快速"));
  CheckChoice(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, kSpeedSetting.Default);
  OptionVague = MenuOption->addMenu(tr("波纹类型"));
  OndeCourte = AddCheckItem(OptionVague, tr("短波"));
  OndeMoyenne = AddCheckItem(OptionVague, tr("中波"));
  OndeLongue = AddCheckItem(OptionVague, tr("长波"));
  CheckChoice(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, kRippleLengthSetting.Default);

  CreateViewMenu();
  CreateWater();

  MenuAide = menuBar()->addMenu(tr("关于(&A)"));
  MenuWeb = MenuAide->addAction(tr("官方网站"));
  MenuAide->addSeparator();
  MenuAPropos = MenuAide->addAction(tr("关于 Vantel"));

  // F10 opens the first menu, as on other desktops.
  auto* menuKey = new QAction(this);
  menuKey->setShortcut(Qt::Key_F10);
  addAction(menuKey);
  connect(menuKey, &QAction::triggered, this, [this] { menuBar()->setActiveAction(MenuFichier->menuAction()); });

  connect(MenuWeb, &QAction::triggered, this, [this] { MenuWebClick(MenuWeb); });
  connect(MenuAPropos, &QAction::triggered, this, [this] { MenuAProposClick(MenuAPropos); });
  connect(FichierOuvrir, &QAction::triggered, this, [this] { FichierOuvrirClick(FichierOuvrir); });
  connect(FichierExporter, &QAction::triggered, this, [this] { FichierExporterClick(FichierExporter); });
  connect(FichierQuitter, &QAction::triggered, this, [this] { FichierQuitterClick(FichierQuitter); });
  connect(OptionAnimer, &QAction::triggered, this, [this] { OptionAnimerClick(OptionAnimer); });
  connect(MenuOption, &QMenu::aboutToShow, this, [this] { MenuOptionClick(MenuOption); });
  for (QAction* item : {VitesseLente, VitesseMoyenne, VitesseRapide}) {
    connect(item, &QAction::triggered, this, [this, item] { VitesseClick(item); });
  }
  for (QAction* item : {OndeCourte, OndeMoyenne, OndeLongue}) {
    connect(item, &QAction::triggered, this, [this, item] { OndeClick(item); });
  }
}

void TFrmVantel::CreateViewMenu() {
  MenuView = menuBar()->addMenu(tr("视图(&V)"));
  View800 = AddCheckItem(MenuView, tr("800%"));
  View400 = AddCheckItem(MenuView, tr("400%"));
  View200 = AddCheckItem(MenuView, tr("200%"));
  View100 = AddCheckItem(MenuView, tr("100%"));
  View50 = AddCheckItem(MenuView, tr("50%"));
  View25 = AddCheckItem(MenuView, tr("25%"));
  ViewFit = AddCheckItem(MenuView, tr("适合窗口"));
  MenuView->addSeparator();
  ViewZoomIn = MenuView->addAction(tr("放大"));
  ViewZoomOut = MenuView->addAction(tr("缩小"));
  for (const auto& [item, scale] : ViewScaleItems()) {
    connect(item, &QAction::triggered, this, [this, scale = scale] { SetViewScale(scale); });
  }
  connect(ViewZoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
  connect(ViewZoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
  CheckViewScale();
}

void TFrmVantel::SetShortCut(QAction* action, std::uint16_t shortCut) {
  action->setText(ItemCaption(action->text()) + u'\t' + QString::fromStdString(KeyShortCutToText(shortCut)));
  // The tab in the text keeps Qt from adding its own shortcut text.
  action->setShortcuts(KeySequencesOf(shortCut));
}

void TFrmVantel::SetShortCuts() {
  SetShortCut(FichierOuvrir, kShortCutOpen);
  SetShortCut(FichierExporter, kShortCutExport);
  SetShortCut(FichierQuitter, kShortCutQuit);
  SetShortCut(OptionAnimer, kShortCutAnimate);
  SetShortCut(View100, kShortCutView100);
  // Plus is typed with Shift on most layouts, so Ctrl with the key under it
  // zooms in as well.
  ViewZoomIn->setText(ItemCaption(ViewZoomIn->text()) + u'\t' + QString::fromStdString(LangCtrl) + u'+');
  ViewZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  ViewZoomOut->setText(ItemCaption(ViewZoomOut->text()) + u'\t' + QString::fromStdString(LangCtrl) + u'-');
  ViewZoomOut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
}

void TFrmVantel::VitesseClick(QObject* sender) {
  // A running timer restarts with the new interval at once.
  Timer->setInterval(ChoiceOf(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, sender));
  CheckChoice(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, Timer->interval());
}

void TFrmVantel::OndeClick(QObject* sender) {
  Animation.SetWaveLength(ChoiceOf(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, sender));
  CheckRippleLength();
  ShowWaterSettings();
}

void TFrmVantel::CheckRippleLength() {
  CheckChoice(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, WaveLength());
}

}  // namespace vantel
