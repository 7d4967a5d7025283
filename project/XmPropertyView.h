// The view of a unit project or sub-item (the document's current item): the tabs 项目 (the
// item's own fields and its amounts), 子项目 (its sub-items) and 定额 (its norm rows). An item
// takes sub-items or norm rows, never both, and the tabs follow (itemTabState).
#pragma once

#include <QPointer>

#include "project/DeMxPage.h"
#include "project/DePage.h"
#include "project/ItemPage.h"
#include "project/ItemPropertyView.h"
#include "project/NormPageLink.h"
#include "project/XmListPage.h"
#include "shell/PropertyView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lumo::project {

// Page 项目: the item's number, name, formula, category, flags, fee schedule, material table
// and remark, and the amounts the calculation wrote (read only).
class XmPage : public fw::WithCommands<XmPage, shell::CPropertyViewPage> {
    Q_OBJECT
public:
    explicit XmPage(QWidget* parent = nullptr);

    static const fw::CommandTable& commands();

    bool onInitDialog() override;
    void LoadFromDocument();
    // The amounts the calculation wrote, shown again after a recalculation.
    void showAmounts();
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    // The formula editor on the item's formula (button "…").
    void onFormulaButton();

    // The item's node follows its number, name, formula, category and flag.
    std::function<void(const xm&)> nodeChanged;
    // The material table changed: the window shows the item again with the table below.
    std::function<void()> materialTableChanged;

private:
    void edited(const std::function<void(ItemPageEditor&)>& edit);
    void fillChoices();
    // The material tables were renamed, added, removed or moved: the list shows them as
    // they are now, with the item's own table chosen; nothing is stored.
    void refillMaterialTables(const ChangeHint& hint);

    ItemPageChoices choices_;
    bool loading_ = false;
    bool choicesFilled_ = false;
    QComboBox* category_;
    QComboBox* seqNumber_;
    QCheckBox* notSummed_;
    QLineEdit* name_;
    QLineEdit* formula_;
    QComboBox* feeSchedule_;
    QComboBox* materialTable_;
    QPlainTextEdit* remark_;
    std::vector<std::pair<int, QLineEdit*>> amounts_;
};

class XmPropertyView : public ItemPropertyView {
    Q_OBJECT
public:
    explicit XmPropertyView(QWidget* parent = nullptr);

    void onInitialUpdate() override;
    // Loads every page from the current item and sets the tabs by the item's content.
    void RefreshPages() override;

    XmPage& itemPage() { return itemPage_; }
    XmListPage& listPage() override { return listPage_; }
    DePage& normPage() { return normPage_; }
    // The norm page while the 定额 tab is on top; null otherwise.
    NormPageLink* activeNormPage();

private:
    void applyTabRule();

    XmPage itemPage_;
    XmListPage listPage_{ItemListMode::SubItems};
    DePage normPage_;
    // The norm detail page is held but never added as a tab: rows are edited on the norm
    // page and in the norm editor pane.
    DeMxPage detailPage_;
};

}  // namespace lumo::project
