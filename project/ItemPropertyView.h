// What the two property views of items share: the view of an extended unit project
// (ZxmPropertyView) and the view of a unit project or sub-item (XmPropertyView). Each has a
// page of the record's own fields and the list page 子项目; 导出 and 导入 belong to the view
// on every tab and exchange what the list shows; the tree's node follows the record's fields.
#pragma once

#include <functional>
#include <string>

#include "project/XmListPage.h"
#include "shell/PropertyView.h"

class QLineEdit;

namespace lumo {
class Record;
}

namespace lumo::project {

class ItemPropertyView : public fw::WithCommands<ItemPropertyView, shell::CPropertyView> {
    Q_OBJECT
public:
    // `exchangeSource` is the view's kind for the exchange files, `listTab` the list page's tab.
    ItemPropertyView(int exchangeSource, int listTab, QWidget* parent = nullptr);

    static const fw::CommandTable& commands();
    // 导出 and 导入 belong to the view on every tab; the other row commands go to the page.
    bool onCommandMessage(fw::CommandMessage& message) override;
    void onDataExport();
    void onDataImport();

    // Loads every page from the current record.
    virtual void RefreshPages() = 0;
    virtual XmListPage& listPage() = 0;

protected:
    // The tree's selected node shows `label` and `image` when it is the node of `record`.
    void showNode(const Record* record, const std::string& label, int image);

private:
    int exchangeSource_;
    int listTab_;
};

// A page's edit of its record through `Editor`, with the tree's node following: nothing
// while the page loads its controls (values written then are no edits).
template <class Editor, class Shown>
void editOnPage(shell::CPropertyViewPage& page, bool loading, const std::function<void(const Shown&)>& nodeChanged,
                const std::function<void(Editor&)>& edit) {
    if (loading) return;
    CVordDoc* doc = budgetOfPage(page);
    if (!doc) return;
    Editor editor(*doc);
    editor.nodeChanged = nodeChanged;
    edit(editor);
    takeModified(page);
}

// The formula editor (button "…") on `formula`; what it gives goes into `box`, whose change
// stores it.
void editFormulaInto(QWidget* parent, CVordDoc& doc, const std::string& formula, QLineEdit* box);

}  // namespace lumo::project
