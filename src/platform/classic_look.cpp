// One look for every window the layer shows (its dialogs, message boxes, the file dialog, dropped
// lists): the classic palette and dialog font application-wide, and a style drawing the classic
// bevels, sunken fields, default-button frame and a focus mark that shows at once.
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/gdi.h"
#include "platform/ui_internal.h"

namespace {

// COLORREF and QColor order their components differently, so the colour is passed on one component
// at a time. The style's direct calls read the system colour at each paint, whereas ClassicPalette
// fixes its colours when it is built.
QColor Sys(int index) {
  COLORREF c = GetSysColor(index);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Two one-pixel rings: outer top-left / bottom-right, then the inner pair.
void Bevel(QPainter* p, QRect r, QColor outerTl, QColor outerBr, QColor innerTl, QColor innerBr) {
  // QRect's right() and bottom() are the last pixels inside, so the ring stays within q. The first
  // colour stops one pixel short, leaving the bottom-left and top-right corners to the second. For
  // a 10 by 10 square at 0,0, tl runs from 0,8 up to 0,0 and on to 8,0, and br covers row 9 and
  // column 9.
  auto ring = [p](QRect q, QColor tl, QColor br) {
    p->setPen(tl);
    p->drawLine(q.left(), q.bottom() - 1, q.left(), q.top());
    p->drawLine(q.left(), q.top(), q.right() - 1, q.top());
    p->setPen(br);
    p->drawLine(q.left(), q.bottom(), q.right(), q.bottom());
    p->drawLine(q.right(), q.bottom(), q.right(), q.top());
  };
  p->save();
  // Without this, a painter set to antialias could smear the one-pixel lines over neighbouring
  // pixels.
  p->setRenderHint(QPainter::Antialiasing, false);
  ring(r, outerTl, outerBr);
  ring(r.adjusted(1, 1, -1, -1), innerTl, innerBr);
  p->restore();
}

// Light is taken to come from the top left, so a sunken edge is dark there and light at the bottom
// right. Raised swaps the two sides.
void Sunken(QPainter* p, QRect r) {
  Bevel(p, r, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHIGHLIGHT), Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
}
void Raised(QPainter* p, QRect r) {
  Bevel(p, r, Sys(COLOR_3DHIGHLIGHT), Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT), Sys(COLOR_3DSHADOW));
}

// A pushed button: one ring of shadow.
void Pressed(QPainter* p, QRect r) {
  p->save();
  p->setPen(Sys(COLOR_3DSHADOW));
  // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height,
  // hence the -1 to stay inside r.
  p->drawRect(r.adjusted(0, 0, -1, -1));
  p->restore();
}

// The focus mark: a rectangle of every other pixel in the text colour.
void DottedRect(QPainter* p, QRect r, QColor c) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setPen(c);
  // Dots are set singly, counting from the left and top edges, so the pattern does not depend on a
  // pen's dash style. With left 0 and right 9 the rows get x = 0, 2, 4, 6, 8, and the loop below
  // adds the dots of column 9.
  for (int x = r.left(); x <= r.right(); x += 2) {
    p->drawPoint(x, r.top());
    p->drawPoint(x, r.bottom());
  }
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    p->drawPoint(r.left(), y);
    p->drawPoint(r.right(), y);
  }
  p->restore();
}

// Draws over Fusion: an element not handled in an override goes on to the base style, which
// QProxyStyle owns. Compound controls are built from this class's own primitives and rectangles,
// so a change to PE_PanelButtonCommand or subControlRect also changes the push buttons or combo
// boxes that use it.
class ClassicStyle : public QProxyStyle {
 public:
  ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    switch (hint) {
      case SH_DialogButtonBox_ButtonsHaveIcons: return 0;  // text on buttons, as in the layer's dialogs
      case SH_UnderlineShortcut: return 1;
      case SH_ComboBox_Popup: return 0;  // the list drops below the field
      default: return QProxyStyle::styleHint(hint, option, widget, ret);
    }
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      // Equal to the two rings Bevel draws. A smaller value would let contents laid out by this
      // metric cover the inner ring.
      case PM_DefaultFrameWidth: return 2;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_FrameFocusRect:
        // The colour is read from WindowText, so a caller wanting another one puts it in that role
        // first, as the push button does.
        DottedRect(p, option->rect, option->palette.color(QPalette::WindowText));
        return;
      case PE_PanelLineEdit:
        if (auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
          // Only the part inside the frame is filled. With lineWidth 2, a 100 by 20 field fills 96
          // by 16; with lineWidth 0 the whole field is filled and gets no bevel.
          p->fillRect(option->rect.adjusted(frame->lineWidth, frame->lineWidth, -frame->lineWidth, -frame->lineWidth),
                      option->palette.brush(QPalette::Base));
          if (frame->lineWidth > 0) Sunken(p, option->rect);
        }
        return;
      case PE_FrameLineEdit:
      case PE_Frame:
        Sunken(p, option->rect);
        return;
      case PE_PanelButtonCommand: {
        auto* b = qstyleoption_cast<const QStyleOptionButton*>(option);
        QRect r = option->rect;
        p->fillRect(r, option->palette.brush(QPalette::Button));
        // An option of another type leaves b null and is drawn as an ordinary button.
        bool def = b != nullptr && (b->features & QStyleOptionButton::DefaultButton);
        if (def) {
          // The default push button: a black frame around the bevel.
          p->save();
          p->setPen(Sys(COLOR_WINDOWFRAME));
          p->drawRect(r.adjusted(0, 0, -1, -1));
          p->restore();
          // The bevel moves inside the black frame, so the button keeps its outer size: a 75 by 23
          // button gets a 73 by 21 bevel.
          r.adjust(1, 1, -1, -1);
        }
        // State_On keeps a checked toggle button looking pressed after the mouse is released.
        if (option->state & (State_Sunken | State_On)) Pressed(p, r);
        else Raised(p, r);
        return;
      }
      default: QProxyStyle::drawPrimitive(element, option, p, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    switch (element) {
      case CE_PushButton:
        if (auto* b = qstyleoption_cast<const QStyleOptionButton*>(option)) {
          // Panel, label and focus mark are painted in this order, since the panel fills the whole
          // button and would erase the others.
          drawPrimitive(PE_PanelButtonCommand, b, p, widget);
          QStyleOptionButton label = *b;
          // Three pixels clear the default button's black frame (1) and the bevel (2). The shift
          // below moves the text with a pressed button.
          label.rect = b->rect.adjusted(3, 3, -3, -3);
          if (b->state & (State_Sunken | State_On)) label.rect.translate(1, 1);
          // An empty icon leaves the label with text alone, even when the button has an icon set.
          label.icon = QIcon();
          drawControl(CE_PushButtonLabel, &label, p, widget);
          if (b->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Assigning through the base class copies rect, state and palette but leaves the
            // option's own type as a focus rectangle.
            focus.QStyleOption::operator=(*b);
            focus.rect = b->rect.adjusted(4, 4, -4, -4);
            focus.palette.setColor(QPalette::WindowText, b->palette.color(QPalette::ButtonText));
            drawPrimitive(PE_FrameFocusRect, &focus, p, widget);
          }
        }
        return;
      case CE_ComboBoxLabel:
        // A focused list-only combo box shows its text selected.
        if (auto* cb = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
          // An editable combo box shows its text in a line edit of its own, so it is left to the
          // base style.
          if (!cb->editable && (cb->state & State_HasFocus)) {
            QStyleOptionComboBox selected = *cb;
            // The three text roles are replaced in a copy, and the pen is set too, so the colour
            // holds whichever of them the base style uses. It belongs with the highlight fill in
            // drawComplexControl: without that fill, this text would stand on the plain field.
            for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
              selected.palette.setColor(role, Sys(COLOR_HIGHLIGHTTEXT));
            }
            p->save();
            p->setPen(Sys(COLOR_HIGHLIGHTTEXT));
            QProxyStyle::drawControl(element, &selected, p, widget);
            p->restore();
            return;
          }
        }
        break;
      case CE_ShapedFrame:
        if (auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
          // Other shapes, such as plain boxes and separator lines, keep the base style's drawing.
          if (f->frameShape == QFrame::StyledPanel || f->frameShape == QFrame::Panel ||
              f->frameShape == QFrame::WinPanel) {
            Sunken(p, option->rect);
            return;
          }
        }
        break;
      default: break;
    }
    QProxyStyle::drawControl(element, option, p, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* p,
                          const QWidget* widget) const override {
    if (control == CC_GroupBox) {
      if (auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
        DrawGroupBox(g, p, widget);
        return;
      }
    }
    auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    // A combo box control whose option has another type also goes to the base style, so combo is
    // not null below.
    if (control != CC_ComboBox || combo == nullptr) {
      QProxyStyle::drawComplexControl(control, option, p, widget);
      // A focused scroll bar control marks its thumb.
      if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
        // The mark is inset from the thumb's edges, and a thumb too small for it gets none: one 7
        // pixels high leaves 7 - 5 = 2, which fails the test.
        QRect thumb = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget).adjusted(2, 2, -3, -3);
        if (thumb.width() > 2 && thumb.height() > 2) DottedRect(p, thumb, Sys(COLOR_BTNTEXT));
      }
      return;
    }
    // The field sunken and white, the arrow on a raised button at its right end.
    QRect r = option->rect;
    p->fillRect(r.adjusted(2, 2, -2, -2), option->palette.brush(QPalette::Base));
    Sunken(p, r);
    // The rectangle comes from the override below, the one other callers of subControlRect get, so
    // the arrow is painted where the control expects it.
    QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    p->fillRect(arrow, option->palette.brush(QPalette::Button));
    // Both conditions are needed: State_Sunken alone does not say which part of the combo box is
    // pressed.
    if (combo->activeSubControls & SC_ComboBoxArrow && combo->state & State_Sunken) Pressed(p, arrow);
    else Raised(p, arrow);
    QStyleOption glyph = *option;
    glyph.rect = arrow.adjusted(3, 3, -3, -3);
    glyph.palette.setColor(QPalette::ButtonText, option->state & State_Enabled ? Sys(COLOR_BTNTEXT)
                                                                                 : Sys(COLOR_GRAYTEXT));
    QProxyStyle::drawPrimitive(PE_IndicatorArrowDown, &glyph, p, widget);
    // A focused list-only combo shows its text selected and the focus mark around it.
    if (!combo->editable && (option->state & State_HasFocus)) {
      QRect text = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget).adjusted(0, 0, 0, 0);
      // This paints the background only. The text follows in CE_ComboBoxLabel, which picks the
      // matching highlight text colour under the same conditions.
      p->fillRect(text, option->palette.brush(QPalette::Highlight));
      DottedRect(p, text, Sys(COLOR_HIGHLIGHTTEXT));
    }
  }

  // An etched frame and its title, nothing filled: a group box lies above the controls it holds.
  void DrawGroupBox(const QStyleOptionGroupBox* g, QPainter* p, const QWidget* widget) const {
    QRect frame = subControlRect(CC_GroupBox, g, SC_GroupBoxFrame, widget);
    QRect label = subControlRect(CC_GroupBox, g, SC_GroupBoxLabel, widget);
    // The top line runs through the middle of the title, or along the frame's top when there is no
    // title.
    int top = label.isEmpty() ? frame.top() : label.center().y();
    // The height is recomputed so that the bottom edge stays put: with the frame from 0 to 99 and
    // the title centred at 7, it is 99 - 7 + 1 = 93.
    QRect etched(frame.left(), top, frame.width(), frame.bottom() - top + 1);
    p->save();
    p->setPen(Sys(COLOR_3DSHADOW));
    // The two outlines are one pixel apart, dark then light, which reads as a groove. For width W
    // the dark one covers columns 0 to W - 2 and the light one 1 to W - 1.
    p->drawRect(etched.adjusted(0, 0, -2, -2));
    p->setPen(Sys(COLOR_3DHIGHLIGHT));
    p->drawRect(etched.adjusted(1, 1, -1, -1));
    p->restore();
    if (!g->text.isEmpty()) {
      // Filling behind the title breaks the groove there, so this must follow the frame. The two
      // extra pixels on either side keep the line off the letters.
      p->fillRect(label.adjusted(-2, 0, 2, 0), g->palette.brush(QPalette::Window));
      drawItemText(p, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, g->palette,
                   g->state & State_Enabled, g->text, QPalette::WindowText);
    }
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    if (control == CC_ComboBox) {
      QRect r = option->rect.adjusted(2, 2, -2, -2);
      // The arrow is 16 pixels wide, or as wide as the inner height if that is less. For a 100 by
      // 21 combo box at 0,0 the inner area is 96 by 17 from 2,2. The arrow takes columns 82 to 97
      // and the edit field 3 to 80, so column 81 stays free between them.
      int w = std::min(r.height(), 16);
      switch (sub) {
        case SC_ComboBoxArrow: return QRect(r.right() - w + 1, r.top(), w, r.height());
        case SC_ComboBoxEditField: return QRect(r.left() + 1, r.top() + 1, r.width() - w - 2, r.height() - 2);
        case SC_ComboBoxFrame: return option->rect;
        case SC_ComboBoxListBoxPopup: return option->rect;
        default: break;
      }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }

  void drawItemText(QPainter* p, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                    const QString& text, QPalette::ColorRole role) const override {
    // Disabled text as the classic look shows it: etched, white under grey.
    if (!enabled && role != QPalette::NoRole) {
      // The light copy is drawn first, one pixel right and down, so the grey text then covers it
      // except along its lower right edges. With NoRole the text uses the painter's pen, which a
      // palette change would not affect, so that case skips the etching.
      QPalette white = pal;
      white.setColor(QPalette::Disabled, role, Sys(COLOR_3DHIGHLIGHT));
      QProxyStyle::drawItemText(p, rect.translated(1, 1), flags, white, false, text, role);
    }
    QProxyStyle::drawItemText(p, rect, flags, pal, enabled, text, role);
  }
};

}  // namespace

QPalette ClassicPalette() {
  QPalette pal;
  // Setting a role without a group sets it for active, inactive and disabled alike. The disabled
  // greys must therefore come after these calls, or they would be overwritten.
  auto set = [&pal](QPalette::ColorRole role, int index) { pal.setColor(role, Sys(index)); };
  set(QPalette::Window, COLOR_BTNFACE);
  set(QPalette::Button, COLOR_BTNFACE);
  set(QPalette::Base, COLOR_WINDOW);
  set(QPalette::AlternateBase, COLOR_BTNFACE);
  set(QPalette::WindowText, COLOR_WINDOWTEXT);
  set(QPalette::Text, COLOR_WINDOWTEXT);
  set(QPalette::ButtonText, COLOR_BTNTEXT);
  set(QPalette::Highlight, COLOR_HIGHLIGHT);
  set(QPalette::HighlightedText, COLOR_HIGHLIGHTTEXT);
  set(QPalette::Light, COLOR_3DHIGHLIGHT);
  set(QPalette::Midlight, COLOR_3DLIGHT);
  set(QPalette::Mid, COLOR_3DSHADOW);
  set(QPalette::Dark, COLOR_3DSHADOW);
  set(QPalette::Shadow, COLOR_3DDKSHADOW);
  set(QPalette::ToolTipBase, COLOR_INFOBK);
  set(QPalette::ToolTipText, COLOR_INFOTEXT);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Disabled, role, Sys(COLOR_GRAYTEXT));
  }
  pal.setColor(QPalette::Inactive, QPalette::Highlight, Sys(COLOR_HIGHLIGHT));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Sys(COLOR_HIGHLIGHTTEXT));
  return pal;
}

void InstallClassicLook() {
  // Styles and widget fonts need a QApplication; with a plainer application object, or none,
  // nothing is installed.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  // The property marks the style as installed, so a repeated call leaves style, palette and font
  // alone.
  if (QApplication::style()->property("vlClassic").toBool()) return;
  auto* style = new ClassicStyle;
  style->setProperty("vlClassic", true);
  QApplication::setStyle(style);  // the application owns it
  QApplication::setPalette(ClassicPalette());
  QApplication::setFont(DialogQtFont());
}
