// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMenu.h"

#include <QActionEvent>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <array>
#include <utility>

#include "QtColor.h"

namespace vantel {

namespace {

// The classic menu check mark, 7 × 7, one text a row.
constexpr std::array<const char*, 7> kCheckMark = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};
constexpr int kCheckMarkSize = 7;

// The separator's line lies this far below the top of its row; the row is
// at least twice that high plus the line, so the line sits in its middle.
constexpr int kSeparatorLineOffset = 4;
constexpr int kSeparatorMinHeight = 2 * kSeparatorLineOffset + 1;

// The desktop colours the look is drawn with, from the menu's palette. A
// disabled item's option carries the disabled colour group; the item is
// drawn on the same ground as the others all the same.
struct MenuPalette {
  explicit MenuPalette(const QPalette& palette)
      : Menu(ToColor(palette.color(QPalette::Active, QPalette::Base))),
        Face(palette.color(QPalette::Active, QPalette::Button)),
        Shadow(ToColor(palette.color(QPalette::Active, QPalette::Dark))),
        Highlight(palette.color(QPalette::Active, QPalette::Highlight)),
        HighlightText(palette.color(QPalette::Active, QPalette::HighlightedText)),
        Text(palette.color(QPalette::Active, QPalette::Text)),
        GrayText(palette.color(QPalette::Disabled, QPalette::Text)) {}

  Color Menu;
  QColor Face;
  Color Shadow;
  QColor Highlight;
  QColor HighlightText;
  QColor Text;
  QColor GrayText;
};

// The caption and the shortcut text of an item, which the menus keep after
// a tab in the item's text.
std::pair<QString, QString> SplitItemText(const QString& text) {
  const qsizetype tab = text.indexOf(u'\t');
  if (tab < 0) return {text, {}};
  return {text.left(tab), text.mid(tab + 1)};
}

void PaintCheckMark(QPainter& painter, const QRect& itemRect, const QColor& colour) {
  // Centred in the check column; the height is counted without the item's
  // last row, as the text's is.
  const int x = itemRect.left() + (kCheckColumnWidth - kCheckMarkSize) / 2;
  const int y = itemRect.top() + (itemRect.height() - 1 - kCheckMarkSize) / 2;
  for (int row = 0; row < kCheckMarkSize; ++row) {
    for (int column = 0; column < kCheckMarkSize; ++column) {
      if (kCheckMark[static_cast<std::size_t>(row)][column] == 'X') {
        painter.fillRect(QRect(x + column, y + row, 1, 1), colour);
      }
    }
  }
}

// A small right-pointing triangle in the right column of an item that opens
// a sub-menu.
void PaintSubMenuArrow(QPainter& painter, const QRect& itemRect, const QColor& colour) {
  constexpr int kArrowHeight = 7;
  const int x = itemRect.right() + 1 - kCheckColumnWidth + (kCheckColumnWidth - 4) / 2;
  const int y = itemRect.top() + (itemRect.height() - 1 - kArrowHeight) / 2;
  for (int column = 0; column < 4; ++column) {
    painter.fillRect(QRect(x + column, y + column, 1, kArrowHeight - 2 * column), colour);
  }
}

// The owner-drawn look, given to the menu bar and the pop-up menus one by
// one. Everything else is left to the style it proxies.
class MenuStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    switch (element) {
      case CE_MenuItem: MenuDrawItem(*painter, *item, false, widget); break;
      case CE_MenuBarItem: MenuDrawItem(*painter, *item, true, widget); break;
      case CE_MenuEmptyArea: PaintMenuGround(*painter, option->rect, MenuPalette(option->palette), widget); break;
      case CE_MenuBarEmptyArea: painter->fillRect(option->rect, MenuPalette(option->palette).Face); break;
      default: QProxyStyle::drawControl(element, option, painter, widget); break;
    }
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_PanelMenu: PaintMenuGround(*painter, option->rect, MenuPalette(option->palette), widget); break;
      case PE_FrameMenu:
        painter->save();
        painter->setPen(ToQColor(MenuPalette(option->palette).Shadow));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        break;
      default: QProxyStyle::drawPrimitive(element, option, painter, widget); break;
    }
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item != nullptr) MenuMeasureItem(*item, result);
    return result;
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      // A one-pixel frame, and items that reach it on both sides, so that
      // the side bar runs from the frame.
      case PM_MenuPanelWidth: return 1;
      case PM_MenuHMargin: return 0;
      case PM_MenuVMargin: return 2;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  // Pop-up items take the width of their texts; the height, and every size
  // of the menu bar's items, stay as the proxied style measured them.
  void MenuMeasureItem(const QStyleOptionMenuItem& item, QSize& size) const {
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
      size.setHeight(std::max(size.height(), kSeparatorMinHeight));
      return;
    }
    const auto [caption, shortCut] = SplitItemText(item.text);
    // The room of a check mark comes on top of the measured width, as menus
    // with owner-measured items have always had it.
    int width = MenuItemWidth(item.fontMetrics, caption, shortCut) + kCheckColumnWidth;
    // QMenu adds the widest shortcut text of the menu to every row itself.
    if (!shortCut.isEmpty()) width -= item.fontMetrics.horizontalAdvance(shortCut);
    size.setWidth(width);
  }

  // The menu's ground: the menu colour with the side bar's gradient at the
  // left, inside the frame.
  void PaintMenuGround(QPainter& painter, const QRect& rect, const MenuPalette& colours, const QWidget* widget) const {
    painter.fillRect(rect, ToQColor(colours.Menu));
    const int frame = pixelMetric(PM_MenuPanelWidth, nullptr, widget);
    GradientFill(painter, QRect(rect.left() + frame, rect.top(), SideBarWidth, rect.height()), SideBarColor,
                 colours.Menu);
  }

  void MenuDrawItem(QPainter& painter, const QStyleOptionMenuItem& item, bool top, const QWidget* widget) const {
    const MenuPalette colours(item.palette);
    const QRect a = item.rect;
    painter.save();
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
      painter.fillRect(a, ToQColor(colours.Menu));
      GradientFill(painter, QRect(a.left(), a.top(), SideBarWidth, a.height()), SideBarColor, colours.Menu);
      GradientFill(painter, QRect(a.left() + 1, a.top() + kSeparatorLineOffset, a.width() - 2, 1), colours.Shadow,
                   colours.Menu);
      painter.restore();
      return;
    }
    const bool enabled = (item.state & State_Enabled) != 0;
    const bool selected = (item.state & State_Selected) != 0 || (top && (item.state & State_Sunken) != 0);

    QRect r = a;
    if (selected) {
      if (top) r.adjust(1, 1, -1, -1);
      painter.fillRect(r, colours.Highlight);
      r.adjust(1, 1, -1, -1);
      GradientFill(painter, r, SelectedFromColor, SelectedToColor);
    } else if (top) {
      painter.fillRect(r, colours.Face);
    } else {
      painter.fillRect(r, ToQColor(colours.Menu));
      GradientFill(painter, QRect(a.left(), a.top(), SideBarWidth, a.height()), SideBarColor, colours.Menu);
    }

    QFont font = item.font;
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
    painter.setFont(font);
    QColor textColor = colours.Text;
    if (!enabled) {
      textColor = colours.GrayText;
    } else if (selected) {
      textColor = colours.HighlightText;
    }
    painter.setPen(textColor);
    if (!top && item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked) {
      PaintCheckMark(painter, a, textColor);
    }

    const bool underline = proxy()->styleHint(SH_UnderlineShortcut, &item, widget) != 0;
    const int format = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::AlignVCenter |
                       (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
    r = QRect(a.left(), a.top(), a.width(), a.height() - 1);
    const auto [caption, shortCut] = SplitItemText(item.text);
    if (top) {
      painter.drawText(r, format | Qt::AlignHCenter, caption);
      painter.restore();
      return;
    }
    r.adjust(kCheckColumnWidth, 0, -kCheckColumnWidth, 0);
    painter.drawText(r, format | Qt::AlignLeft, caption);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) PaintSubMenuArrow(painter, a, textColor);
    if (!shortCut.isEmpty()) {
      if (enabled && !selected) painter.setPen(ToQColor(ShortCutColor));
      painter.drawText(r, format | Qt::AlignRight, shortCut);
    }
    painter.restore();
  }
};

// The one style all owner-drawn menus share, freed with the application.
MenuStyle* SharedMenuStyle() {
  static QPointer<MenuStyle> style;
  if (style.isNull()) {
    style = new MenuStyle;
    style->setParent(qApp);
  }
  return style.data();
}

// Gives the owner-drawn look to the sub-menus added to a menu or menu bar
// once it has the look itself.
class LateMenuWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ActionAdded) {
      if (QMenu* subMenu = static_cast<QActionEvent*>(event)->action()->menu()) AttachMenuHandlers(subMenu);
    }
    return QObject::eventFilter(watched, event);
  }
};

void AttachToSubMenus(QWidget* menu) {
  const QList<QAction*> actions = menu->actions();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    if (QMenu* subMenu = (*it)->menu()) AttachMenuHandlers(subMenu);
  }
  constexpr const char* kWatched = "vantelOwnerDrawWatched";
  if (!menu->property(kWatched).toBool()) {
    menu->setProperty(kWatched, true);
    menu->installEventFilter(new LateMenuWatcher(menu));
  }
}

}  // namespace

void AttachMenuHandlers(QMenu* menu) {
  menu->setStyle(SharedMenuStyle());
  AttachToSubMenus(menu);
}

void OwnerDrawMainMenu(QMenuBar* menu, bool attachToTopLevel) {
  if (attachToTopLevel) menu->setStyle(SharedMenuStyle());
  AttachToSubMenus(menu);
}

}  // namespace vantel
