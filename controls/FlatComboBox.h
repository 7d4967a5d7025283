// A combo box drawn with a flat border that rises while the mouse is over it or it has
// the focus, and sinks while its button is held; Alt+character keys are not passed on.
#pragma once

#include <QComboBox>

namespace lumo {

class CFlatComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFlatComboBox(QWidget* parent = nullptr);

    enum class Border { Flat, Raised, Pushed };
    Border border() const;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hovered_ = false;
    bool buttonDown_ = false;
};

}  // namespace lumo
