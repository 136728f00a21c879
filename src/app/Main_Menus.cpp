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

// The low byte is a key code that KeySequencesOf matches only against Enter, the digits and the
// capital letters. A small 'o' (0x6F) would show as "Num /" in the menu and bind no key.
constexpr std::uint16_t kShortCutOpen = kShortCutCtrl | 'O';
constexpr std::uint16_t kShortCutExport = kShortCutCtrl | 'S';
constexpr std::uint16_t kShortCutQuit = kShortCutCtrl | 'Q';
// Enter alone, with no modifier: KeySequencesOf binds both the main key and the keypad's for it.
constexpr std::uint16_t kShortCutAnimate = kKeyEnter;
constexpr std::uint16_t kShortCutView100 = kShortCutCtrl | '0';

// The menu items of a choice list its values in the order of the settings
// table: the value an item stands for, and the one item checked for a value.
int ChoiceOf(const ChoiceSetting& setting, std::initializer_list<const QAction*> items, const QObject* sender) {
  // An item's position in the list is its index in setting.Values, so each caller must pass the
  // items in table order and no more of them than the table has rows. With VitesseMoyenne as
  // sender the second row, Values[1], is returned.
  std::size_t index = 0;
  for (const QAction* item : items) {
    if (item == sender) return setting.Values[index].Value;
    ++index;
  }
  // A sender that is not among the items gives the default rather than an error.
  return setting.Default;
}

// Sets every mark, on or off, so that the items act as one exclusive choice without an action
// group. A value that no row holds leaves them all unchecked. setChecked does not emit triggered,
// so the click handlers can call this without being run again.
void CheckChoice(const ChoiceSetting& setting, std::initializer_list<QAction*> items, int value) {
  std::size_t index = 0;
  for (QAction* item : items) item->setChecked(setting.Values[index++].Value == value);
}

// Qt flips the mark of a checkable item before it emits triggered, so clicking the checked item of
// a choice would clear it. The handlers therefore set the marks again after each click.
QAction* AddCheckItem(QMenu* menu, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setCheckable(true);
  return action;
}

}  // namespace

// Must run before SetShortCuts, which rewrites the texts of the items made here. The menus stand
// on the bar in the order they are added.
void TFrmVantel::CreateMenus() {
  MenuFichier = menuBar()->addMenu(QString::fromUtf8("文件(&F)"));
  FichierOuvrir = MenuFichier->addAction(QString::fromUtf8("打开..."));
  MenuFichier->addSeparator();
  FichierExporter = MenuFichier->addAction(QString::fromUtf8("输出..."));
  FichierExporter->setEnabled(false);
  MenuFichier->addSeparator();
  FichierQuitter = MenuFichier->addAction(QString::fromUtf8("退出"));

  MenuOption = menuBar()->addMenu(QString::fromUtf8("选项(&O)"));
  OptionAnimer = AddCheckItem(MenuOption, "动画");
  OptionAnimer->setEnabled(false);
  MenuOption->addSeparator();
  OptionVitesse = MenuOption->addMenu(QString::fromUtf8("速度"));
  VitesseLente = AddCheckItem(OptionVitesse, "慢速");
  VitesseMoyenne = AddCheckItem(OptionVitesse, "中等");
  VitesseRapide = AddCheckItem(OptionVitesse, "快速");
  // Only the mark is set here; the timer's interval is left alone until VitesseClick.
  CheckChoice(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, kSpeedSetting.Default);
  OptionVague = MenuOption->addMenu(QString::fromUtf8("波纹类型"));
  OndeCourte = AddCheckItem(OptionVague, "短波");
  OndeMoyenne = AddCheckItem(OptionVague, "中波");
  OndeLongue = AddCheckItem(OptionVague, "长波");
  CheckChoice(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, kRippleLengthSetting.Default);

  // Called at this point so that the view menu lands between the options and the about menu.
  CreateViewMenu();

  MenuAide = menuBar()->addMenu(QString::fromUtf8("关于(&A)"));
  MenuWeb = MenuAide->addAction(QString::fromUtf8("官方网站"));
  MenuAide->addSeparator();
  MenuAPropos = MenuAide->addAction(QString::fromUtf8("关于 Vantel"));

  // F10 opens the first menu, as on other desktops.
  auto* menuKey = new QAction(this);
  menuKey->setShortcut(Qt::Key_F10);
  // The action belongs to no menu, so its shortcut works only once the window itself holds it.
  addAction(menuKey);
  connect(menuKey, &QAction::triggered, this, [this] { menuBar()->setActiveAction(MenuFichier->menuAction()); });

  connect(MenuWeb, &QAction::triggered, this, [this] { MenuWebClick(MenuWeb); });
  connect(MenuAPropos, &QAction::triggered, this, [this] { MenuAProposClick(MenuAPropos); });
  connect(FichierOuvrir, &QAction::triggered, this, [this] { FichierOuvrirClick(FichierOuvrir); });
  connect(FichierExporter, &QAction::triggered, this, [this] { FichierExporterClick(FichierExporter); });
  connect(FichierQuitter, &QAction::triggered, this, [this] { FichierQuitterClick(FichierQuitter); });
  connect(OptionAnimer, &QAction::triggered, this, [this] { OptionAnimerClick(OptionAnimer); });
  // aboutToShow comes before the menu is drawn, so changes that the handler makes to the items are
  // seen at once.
  connect(MenuOption, &QMenu::aboutToShow, this, [this] { MenuOptionClick(MenuOption); });
  for (QAction* item : {VitesseLente, VitesseMoyenne, VitesseRapide}) {
    // The item is captured by value because the loop variable is gone when the click comes;
    // ChoiceOf then finds it by its address.
    connect(item, &QAction::triggered, this, [this, item] { VitesseClick(item); });
  }
  for (QAction* item : {OndeCourte, OndeMoyenne, OndeLongue}) {
    connect(item, &QAction::triggered, this, [this, item] { OndeClick(item); });
  }
}

void TFrmVantel::CreateViewMenu() {
  MenuView = menuBar()->addMenu(QString::fromUtf8("视图(&V)"));
  View100 = AddCheckItem(MenuView, "100%");
  View50 = AddCheckItem(MenuView, "50%");
  View25 = AddCheckItem(MenuView, "25%");
  ViewFit = AddCheckItem(MenuView, "适合窗口");
  MenuView->addSeparator();
  ViewZoomIn = MenuView->addAction(QString::fromUtf8("放大"));
  ViewZoomOut = MenuView->addAction(QString::fromUtf8("缩小"));
  const std::pair<QAction*, ViewScale> items[] = {
      {View100, ViewScale::Full}, {View50, ViewScale::Half}, {View25, ViewScale::Quarter}, {ViewFit, ViewScale::Fit}};
  for (const auto& [item, scale] : items) {
    // The init capture copies the scale under its own name, as C++17 does not let a lambda capture
    // a structured binding directly.
    connect(item, &QAction::triggered, this, [this, scale = scale] { SetViewScale(scale); });
  }
  connect(ViewZoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
  connect(ViewZoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
  // Comes last because it sets the marks of all four scale items, which must exist by then.
  CheckViewScale();
}

// ItemCaption drops everything from the first tab on, so a second call replaces the shortcut text
// instead of adding another one.
void TFrmVantel::SetShortCut(QAction* action, std::uint16_t shortCut) {
  action->setText(ItemCaption(action->text()) + u'\t' + QString::fromStdString(KeyShortCutToText(shortCut)));
  // The tab in the text keeps Qt from adding its own shortcut text.
  action->setShortcuts(KeySequencesOf(shortCut));
}

// Needs the items of CreateMenus and the Lang strings in their final wording, since the texts are
// copied into the items. It can run again after those strings change.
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
  // Plus and minus are set by hand rather than through SetShortCut, because KeySequencesOf returns
  // an empty list for punctuation keys.
  ViewZoomOut->setText(ItemCaption(ViewZoomOut->text()) + u'\t' + QString::fromStdString(LangCtrl) + u'-');
  ViewZoomOut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
}

void TFrmVantel::VitesseClick(QObject* sender) {
  // A running timer restarts with the new interval at once.
  Timer->setInterval(ChoiceOf(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, sender));
  // The mark is taken from the interval now in force, not from the item clicked.
  CheckChoice(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, Timer->interval());
}

void TFrmVantel::OndeClick(QObject* sender) {
  Animation.SetWaveLength(ChoiceOf(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, sender));
  CheckChoice(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, WaveLength());
}

}  // namespace vantel
