// The installed-material table view (ZcbView): the document's current material table in
// three tabs,
//   - ZcbAttrPage 名称及属性: the name, the remarks and the type (归属) of the table;
//   - ZcbDjPage   单基材料量 (grid 13): the rows with one column per per-base column, 生成材料表
//     and 设置单基名称及数量; offered only in a line budget;
//   - ZcbHzPage   装材量汇总 (grid 12): the rows with prices and weights, the four totals,
//     计算, and rows dragged to other tables or dropped from them ("Lumo_zcarray").
// The view shows the table alone for a table's tree node, or under the item view for the
// unit project's table (同屏显示[装材], where the name cannot be edited). It exports the table
// as a .zcb file and imports one as a new table of the budget.
//
// Every page reads the current table whenever it loads (RefreshPages, and when its tab is
// chosen), so what one tab changed the other shows. Showing never changes the table.
#pragma once

#include <QPointer>

#include "line/LineGridForm.h"
#include "line/MaterialSummaryTable.h"
#include "line/PerBaseTable.h"
#include "line/TableAttributes.h"
#include "line/TowerForms.h"
#include "shell/PropertyView.h"
#include "shell/TreeDrop.h"

class QComboBox;
class QLineEdit;

namespace lumo::line {

class ZcbAttrPage : public shell::CPropertyViewPage {
    Q_OBJECT
public:
    ZcbAttrPage();

    bool onInitDialog() override;
    void OnInitialUpdate() override;
    void LoadFromDocument();

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* remarksEdit() const { return remarks_; }
    QComboBox* typeList() const { return type_; }

private:
    // One entry per [构件类型] entry, in file order.
    void fillTypeList();
    void OnNameChange(const QString& text);
    void OnTypeChange(int entry);
    void OnRemarkChange(const QString& text);
    // After a change: the window's modified flag follows the budget's.
    void changed();

    QLineEdit* name_;
    QLineEdit* remarks_;
    QComboBox* type_;
    std::unique_ptr<TableAttributes> attributes_;
};

// The grid of 单基材料量: the layout's columns, then one column (width 60, right-aligned)
// per per-base column under a header "name" over "count unit"; consecutive columns of one
// name share the upper header. Three columns are always frozen.
class ZcbDjForm : public fw::WithCommands<ZcbDjForm, TableGridForm> {
    Q_OBJECT
public:
    ZcbDjForm();

    PerBaseTable* perBase() const { return static_cast<PerBaseTable*>(table()); }

    void BuildGridColumns() override;
    void onGridNotify(grid::NM_VGRID& nm) override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;

    // 生成材料表 and 设置单基名称及数量.
    void OnGenerateMaterialTable();
    void OnSetBaseDetails();

    static const fw::CommandTable& commands();
};

class ZcbDjPage : public LineGridPage {
    Q_OBJECT
public:
    ZcbDjPage();

    ZcbDjForm* perBaseForm() const { return static_cast<ZcbDjForm*>(form()); }
    // The columns follow the table's per-base columns, then the rows are shown again.
    void LoadFromDocument();
    bool OnSetActive() override;
};

// The grid of 装材量汇总 with the four totals and 计算 under it; it drags its selected rows
// and takes rows dropped on it.
class ZcbHzForm : public fw::WithCommands<ZcbHzForm, TableGridForm> {
    Q_OBJECT
public:
    ZcbHzForm();

    MaterialSummaryTable* summary() const { return static_cast<MaterialSummaryTable*>(table()); }
    // The totals as the four edits show them (装材总价, 材差, 甲供, 重量).
    QString totalText(int editId) const;
    // The rows being dragged (-1 while no drag runs).
    int dragFirst() const { return dragFirst_; }
    int dragLast() const { return dragLast_; }
    bool isDragging() const { return dragging_; }
    void clearDragging() { dragging_ = false; }

    void BuildGridColumns() override;
    void onGridNotify(grid::NM_VGRID& nm) override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    // The totals from the table's stored sums.
    void showTotals();
    // 计算.
    void OnCalculate();

    static const fw::CommandTable& commands();

protected:
    void beginRowDrag(int first, int last) override;

private:
    void onDrop(const grid::NM_VGRID& nm);

    int dragFirst_ = -1;
    int dragLast_ = -1;
    bool dragging_ = false;
};

class ZcbHzPage : public LineGridPage, public shell::TreeRowDropReceiver {
    Q_OBJECT
public:
    ZcbHzPage();

    ZcbHzForm* summaryForm() const { return static_cast<ZcbHzForm*>(form()); }
    // The rows and the totals shown again.
    void LoadFromDocument();
    bool OnSetActive() override;

    std::string_view rowFormat() const override;
    bool isDraggingRows() const override { return summaryForm()->isDragging(); }
    void clearDraggingRows() override { summaryForm()->clearDragging(); }
    void reloadRows() override { LoadFromDocument(); }
    void setCurrentRow(int row) override;
};

class ZcbView : public fw::WithCommands<ZcbView, shell::CPropertyView> {
    Q_OBJECT
public:
    ZcbView();

    ZcbAttrPage* attributes() const { return attr_; }
    ZcbDjPage* perBase() const { return dj_; }
    ZcbHzPage* summary() const { return hz_; }
    // The grid page on top (单基材料量 or 装材量汇总); none while 名称及属性 is.
    LineGridForm* activeGridForm() const;

    void onInitialUpdate() override;
    // Every page shows the document's current table again.
    void RefreshPages();
    // 导入 and 导出 are the view's; the row commands go to the page on top.
    bool onCommandMessage(fw::CommandMessage& message) override;

    void OnDataExport();
    void OnDataImport();
    void onUpdateDataExchange(fw::CommandState& state) { state.enable(true); }

    static const fw::CommandTable& commands();

private:
    ZcbAttrPage* attr_;
    ZcbDjPage* dj_;
    ZcbHzPage* hz_;
};

}  // namespace lumo::line
