// Two small controls: CLinkStatic, a text that is a link (underlined while the mouse is over
// it, a hand cursor, its address as tooltip; a click opens the address with the desktop's
// program), and CHoverButton, the flat drop-down arrow of the window switch bar.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

namespace lumo::shell {

class CLinkStatic : public QLabel {
    Q_OBJECT
public:
    enum class Underline { OnHover = -1, Never = 0, Always = 1 };

    explicit CLinkStatic(const QString& text = QString(), QWidget* parent = nullptr);

    // The address opened by a click: a web page ("https://...") or a mail address
    // ("mailto:..."). It is handed to the desktop as a URL, never to a command line. An
    // empty address takes the text, an empty text the address.
    void SetURL(const QString& address);
    const QString& url() const { return url_; }
    void SetVisited(bool visited = true);
    bool isVisited() const { return visited_; }
    void SetUnderline(Underline mode);
    bool isHovering() const { return hovering_; }

    // Opens the address; false (after the warning) when nothing could open it.
    bool GotoURL();

    static constexpr QRgb kLinkColour = qRgb(0, 0, 238);
    static constexpr QRgb kVisitedColour = qRgb(85, 26, 139);
    static constexpr QRgb kHoverColour = qRgb(255, 0, 0);

signals:
    void visited();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyLook();

    QString url_;
    bool hovering_ = false;
    bool visited_ = false;
    Underline underline_ = Underline::OnHover;
};

// A 13-pixel button with a small arrow: flat, raised while the mouse is over it, sunken
// while pressed. `released` tells the owner that it was clicked.
class CHoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHoverButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {13, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool highlighted_ = false;
};

}  // namespace lumo::shell
