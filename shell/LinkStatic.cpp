/*
 * Draws and drives two small hand-made controls, a text label that acts as a link and a flat arrow
 * button. The link holds its address and a few state flags, and the methods that change them end
 * in applyLook, which works out font, colour and size afresh. A left click runs GotoURL, which
 * passes the address to the desktop and marks the link visited on success. The button keeps one
 * highlight flag and paints itself from the palette.
 */
#include "shell/LinkStatic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "fw/UiService.h"

namespace lumo::shell {

CLinkStatic::CLinkStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyLook();
}

void CLinkStatic::SetURL(const QString& address) {
    url_ = address;
    // The text is filled before the address is, so one of them is enough: with the text "Home" and
    // an empty address, "Home" becomes both address and tooltip.
    if (text().isEmpty()) setText(address);
    if (url_.isEmpty()) url_ = text();
    setToolTip(url_);
    applyLook();
}

void CLinkStatic::SetVisited(bool visited) {
    visited_ = visited;
    applyLook();
}

void CLinkStatic::SetUnderline(Underline mode) {
    if (underline_ == mode) return;
    underline_ = mode;
    applyLook();
}

// The hover colour wins over the visited one, and that over the plain link colour, so a visited
// link still turns red under the mouse.
void CLinkStatic::applyLook() {
    QFont f = font();
    f.setUnderline(underline_ == Underline::Always || (underline_ == Underline::OnHover && hovering_));
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(hovering_ ? kHoverColour : visited_ ? kVisitedColour : kLinkColour));
    setPalette(p);
    // Fitted to the text with the underlined font, so that hovering never changes its size.
    QFont measured = f;
    measured.setUnderline(true);
    setFixedSize(QFontMetrics(measured).size(Qt::TextSingleLine, text()) + QSize(2, 2));
}

void CLinkStatic::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    applyLook();
    QLabel::enterEvent(event);
}

void CLinkStatic::leaveEvent(QEvent* event) {
    hovering_ = false;
    applyLook();
    QLabel::leaveEvent(event);
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Cleared first, because no leave event has come yet: the applyLook that GotoURL runs, on
        // success through SetVisited, then draws the link without its hover look.
        hovering_ = false;
        GotoURL();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

bool CLinkStatic::GotoURL() {
    const QUrl target = QUrl(url_, QUrl::StrictMode);
    // An address without a scheme, such as "page.html", never reaches openUrl and ends in the
    // warning below.
    if (target.isValid() && !target.scheme().isEmpty() && fw::ui().openUrl(target)) {
        SetVisited(true);
        emit visited();
        return true;
    }
    QApplication::beep();
    fw::ui().messageBox(QStringLiteral("Unable to open hyperlink:\n\n") +
                            QStringLiteral("There is no application associated\nwith the given filename extension."),
                        QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    applyLook();
    return false;
}

// ---------------------------------------------------------------- the drop button

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void CHoverButton::enterEvent(QEnterEvent* event) {
    highlighted_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CHoverButton::leaveEvent(QEvent* event) {
    highlighted_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CHoverButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), pal.button());
    const bool down = isDown();
    // The two corners shared by both pairs of lines take the colour drawn last.
    if (down) {
        p.setPen(pal.dark().color());
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.light().color());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    } else if (highlighted_) {
        p.setPen(pal.light().color());
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.dark().color());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    // The 9 x 6 arrow, one pixel further right and down while pressed.
    const int x = (width() - 9) / 2 + (down ? 1 : 0);
    // At the 13 x 20 size hint x is 2 and y is 7, so the tip lies at (6, 13), and at (7, 14) while
    // pressed.
    const int y = (height() - 6) / 2 + (down ? 1 : 0);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? pal.buttonText() : pal.mid());
    const QPoint arrow[3] = {{x, y + 1}, {x + 9, y + 1}, {x + 4, y + 6}};
    p.drawPolygon(arrow, 3);
}

}  // namespace lumo::shell
