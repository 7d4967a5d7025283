// A toolbar that, with the flat style, draws its own one-pixel borders on the sides its
// border style names, and a two-pixel top edge while it is docked below another bar.
#pragma once

#include <QToolBar>

namespace lumo {

class FlatToolBar : public QToolBar {
    Q_OBJECT
public:
    enum BorderSide { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };

    explicit FlatToolBar(QWidget* parent = nullptr);

    void setFlatStyle(bool on);
    bool flatStyle() const { return flat_; }
    // Which sides get a line, and whether they look three-dimensional.
    void setBorders(int sides, bool threeD);
    // The state in which the top edge is doubled.
    void setDockedBelowBar(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool flat_ = false;
    int sides_ = 0;
    bool threeD_ = false;
    bool belowBar_ = false;
};

}  // namespace lumo
