#include "shell/FocusFrameStyle.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

namespace lumo::shell {

namespace {

// A solid line in the text's colour: it stands out on the face of every theme, as the
// current cell's frame of a grid does.
void drawFrame(const QRect& frame, const QStyleOption& option, QPainter* painter) {
    if (frame.width() < 3 || frame.height() < 3) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option.palette.color(QPalette::ButtonText), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace

FocusFrameStyle::FocusFrameStyle(QStyle* base) : QProxyStyle(base) {}

QRect FocusFrameStyle::frameOf(const QStyle& style, const QStyleOption& control, const QWidget* widget) {
    if (qstyleoption_cast<const QStyleOptionComboBox*>(&control))
        return style.subElementRect(SE_ComboBoxFocusRect, &control, widget);
    return style.subElementRect(SE_PushButtonFocusRect, &control, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawFrame(frameOf(*this, *option, widget), *option, painter);
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // A combo box with a text to type in shows its caret.
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control == CC_ComboBox && combo && !combo->editable && (option->state & State_HasFocus))
        drawFrame(frameOf(*this, *option, widget), *option, painter);
}

}  // namespace lumo::shell
