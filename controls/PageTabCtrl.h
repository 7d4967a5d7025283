// A tab strip that shows one of up to 17 child windows: choosing a tab hides the window
// of the previous tab and shows its own.
#pragma once

#include <QPointer>
#include <QTabBar>

#include <array>

namespace lumo {

class PageTabCtrl : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kMaxPages = 17;

    explicit PageTabCtrl(QWidget* parent = nullptr);

    // Adds a tab for a window (hidden unless it is the first); false past 17 pages.
    bool addPage(const QString& caption, QWidget* page);
    QWidget* page(int index) const;
    int shownIndex() const { return shown_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::array<QPointer<QWidget>, kMaxPages> pages_{};
    int shown_ = 0;
};

}  // namespace lumo
