// A rich-text form (form 248): the rich-text editor 1132 above a folder-tab strip made
// from the static control 1559. No command of the program opens it.
#pragma once

#include "fw/FormView.h"

class QTabBar;

namespace lumo {

class CFormatRichEdit;

class RichForm : public fw::FormView {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 248;
    static constexpr int IDC_RICHEDIT = 1132;
    static constexpr int IDC_FOLDER_TABS = 1559;

    explicit RichForm(QWidget* parent = nullptr);

    CFormatRichEdit& editor() const { return *editor_; }
    QTabBar* folderTabs() const { return tabs_; }

    // Makes the tab strip, anchors it to the bottom and the editor to all edges, and fits
    // the frame around the form.
    void onInitialUpdate() override;

private:
    CFormatRichEdit* editor_;
    QTabBar* tabs_ = nullptr;
};

}  // namespace lumo
