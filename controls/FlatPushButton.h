// A push button that can be flat (raised only while the mouse is over it), a check
// button, a button that drops down a menu and sends its chosen command, or a link.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <memory>

#include "fw/MenuTable.h"

namespace fw {
class CommandTarget;
}

namespace lumo {

class FlatPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit FlatPushButton(QWidget* parent = nullptr);

    // Flat mode: the button shows its border only while hovered.
    void setFlatMode(bool flat);
    bool isHovered() const { return hovered_; }
    // Hovering also when no window of the program is active.
    void setTrackInactive(bool on) { trackInactive_ = on; }

    // Check mode: a click toggles the check. setCheck(1 or 2) checks, anything else unchecks.
    void setCheckMode(bool on) { checkMode_ = on; }
    void setCheck(int check);
    int getCheck() const { return checked_ ? 1 : 0; }

    // The default button of its dialog.
    void setDefaultStyle(bool on) { setDefault(on); }

    // A menu (its first popup is shown) whose chosen command goes to `target`.
    void setMenu(const fw::MenuItem& popup, fw::CommandTarget* target);
    // A link opened by the desktop when the button is clicked.
    void setLink(const QString& url) { link_ = url; }

    // What a click does, as the click handler runs it (tests call it directly). For a menu
    // button `chosen` stands for the command picked (0: none).
    void onClicked(int chosen = -1);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int runMenu();

    bool flat_ = false;
    bool hovered_ = false;
    bool trackInactive_ = false;
    bool checkMode_ = false;
    bool checked_ = false;
    std::unique_ptr<fw::MenuItem> menu_;
    fw::CommandTarget* target_ = nullptr;
    QString link_;
};

}  // namespace lumo
