#include "shell/FocusFrameStyle.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace lumo::shell {

FocusFrameStyle::FocusFrameStyle(QStyle* base) : QProxyStyle(base) {}

QRect FocusFrameStyle::frameOf(const QStyle& style, const QStyleOption& button, const QWidget* widget) {
    return style.subElementRect(SE_PushButtonFocusRect, &button, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    // A solid line in the text's colour: it stands out on the face of every theme, as the
    // current cell's frame of a grid does.
    const QRect frame = frameOf(*this, *option, widget);
    if (frame.width() < 3 || frame.height() < 3) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace lumo::shell
