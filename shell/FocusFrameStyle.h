// The style every theme draws with: the theme's own (Fusion with the theme's colours, or the
// desktop's), with a push button or a drop-down list (a combo box without a text to type in)
// that has the keyboard framed so that it can be seen. The bare styles show that only as a
// faint outline in the selection colour, which the light themes make all but invisible, so a
// person working by keys loses the button Space would press, or the list the arrows go
// through (the library list of 套用定额 and 套用装材, the first stop of Tab from its tree).
#pragma once

#include <QProxyStyle>

namespace lumo::shell {

class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes `base` over (null: the default style).
    explicit FocusFrameStyle(QStyle* base);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The frame drawn round the face of a push button or a drop-down list that has the
    // keyboard (`control` is a QStyleOptionButton or a QStyleOptionComboBox), in the
    // button's text colour.
    static QRect frameOf(const QStyle& style, const QStyleOption& control, const QWidget* widget);
};

}  // namespace lumo::shell
