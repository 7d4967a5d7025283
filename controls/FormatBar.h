// The rich-text format bar of the notes page (toolbar 129): buttons for the RTF import and
// export, editing, character effects, alignment, bullets and colour, then a font name box
// and a font size box. The bar asks its owner for the selection's format on every idle
// update and hands it a chosen face or size (controls/FormatBarLogic.h has the protocol).
#pragma once

#include <QToolBar>

#include <memory>

#include "controls/FormatBarLogic.h"

namespace fw {
class CommandTarget;
class IdleUpdater;
}  // namespace fw

namespace lumo {

class CFlatComboBox;

class FormatBar : public QToolBar {
    Q_OBJECT
public:
    // `owner` gets the format notifications; `commands` (may be null) takes the buttons'
    // commands and says how they look.
    FormatBar(FormatBarOwner& owner, fw::CommandTarget* commands, QWidget* parent = nullptr, int toolbarId = 129);
    ~FormatBar() override;

    int toolbarId() const { return toolbarId_; }
    CFlatComboBox& fontNameBox() { return *fontName_; }
    CFlatComboBox& fontSizeBox() { return *fontSize_; }
    QAction* action(int id) const;

    // The editor the bar acts on keeps the keyboard: a click on the bar (whose buttons take
    // no focus) leaves the focus in the editor, with its caret and the format waiting for
    // the next typed text. A choice in a box (Enter, or an item picked from its list) sends
    // the keyboard back to the editor too (NM_RETURN to the owner).
    void setEditor(QWidget* editor);

    // The idle update: shows the owner's format in the boxes unless the person is in one
    // (the name box names the face at the caret also when this computer lacks it).
    void syncToOwner();
    // The buttons' states from the command target.
    void updateButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool focusInBoxes() const;
    // The entry of a face in the name box, added when the list lacks it.
    int faceIndex(const QString& face);
    void applyName();
    void applySize();

    FormatBarOwner& owner_;
    fw::CommandTarget* commands_;
    int toolbarId_;
    CFlatComboBox* fontName_;
    CFlatComboBox* fontSize_;
    std::unique_ptr<fw::IdleUpdater> idle_;
};

}  // namespace lumo
