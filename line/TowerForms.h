// The tower branch of a budget window: the tower list (杆塔列表) above and the tower view
// below it, whose four tabs show what belongs to the current tower:
//   - GtListForm  杆塔列表 (grid 1): the tower types; the document's current tower follows
//     the cursor's row, and the view below is refreshed whenever it changes.
//   - GtView      the tabs 基础土方 (grid 2, the current tower's foundations), 基础装材
//     (grid 3), 杆塔拉线 (grid 4) and 杆塔装材 (grid 5). The rows of the last three are
//     shared by every tower type; their quantity columns show the current tower's.
//
// Each page holds a grid form of its own (a LineGridForm over the page's table), so the
// pages answer their grids and run the row commands exactly as the list forms do; the view
// hands the row commands to the page on top.
#pragma once

#include <functional>

#include "line/LineGridForm.h"
#include "line/TowerTable.h"
#include "shell/PropertyView.h"

namespace lumo::line {

// A grid form whose table is made by a function (the pages' forms).
class TableGridForm : public LineGridForm {
    Q_OBJECT
public:
    using TableMaker = std::function<std::unique_ptr<GridTable>(CVordDoc&)>;
    // `rowList` gives the table's row commands (null: none).
    TableGridForm(int templateId, int gridId, int gridControlId, TableMaker makeTable,
                  std::function<RowList*(GridTable*)> rowList, QWidget* parent = nullptr);

protected:
    // The pages take their commands from the toolbar, where 导入 and 导出 do nothing.
    bool hasRowMenu() const override { return false; }
    bool answersImportExport() const override { return true; }
    std::unique_ptr<GridTable> makeTable(CVordDoc& document) override { return makeTable_(document); }
    RowList* rowList() override { return rowList_(table()); }

private:
    TableMaker makeTable_;
    std::function<RowList*(GridTable*)> rowList_;
};

// A page of a property view that shows one grid form.
class LineGridPage : public shell::CPropertyViewPage {
    Q_OBJECT
public:
    LineGridPage(int templateId, const char* caption, TableGridForm* form);

    TableGridForm* form() const { return form_; }
    // Shows the records again (the current tower changed).
    void LoadFromDocument() { form_->LoadFromDocument(); }

    void OnInitialUpdate() override;
    // The row commands go to the page's form.
    bool onCommandMessage(fw::CommandMessage& message) override;

private:
    TableGridForm* form_;
};

class GtListForm : public LineGridForm {
    Q_OBJECT
public:
    GtListForm();

    TowerTable* towers() const { return static_cast<TowerTable*>(table()); }
    // The rows being dragged (-1 while no drag runs).
    int dragFirst() const { return dragFirst_; }
    int dragLast() const { return dragLast_; }
    bool isDragging() const { return dragging_; }

protected:
    std::unique_ptr<GridTable> makeTable(CVordDoc& document) override;
    RowList* rowList() override { return towers(); }
    const void* rowsContainer() const override;
    void currentRecordChanged() override;
    bool answersImportExport() const override { return true; }
    // Copies of the dragged tower types in a tower list, under "Lumo_GtArray".
    void beginRowDrag(int first, int last) override;

private:
    int dragFirst_ = -1;
    int dragLast_ = -1;
    bool dragging_ = false;
};

class GtView : public shell::CPropertyView {
    Q_OBJECT
public:
    GtView();

    LineGridPage* foundations() const { return jctf_; }
    LineGridPage* foundationMaterials() const { return jczc_; }
    LineGridPage* stayWires() const { return gtlx_; }
    LineGridPage* towerMaterials() const { return gtzc_; }
    // 基础装材 or 杆塔装材 when it is the page on top; else none.
    LineGridPage* activeMaterialPage() const;

    void onInitialUpdate() override;
    // Every page shows the current tower again.
    void RefreshPages();

private:
    LineGridPage* jctf_;
    LineGridPage* jczc_;
    LineGridPage* gtlx_;
    LineGridPage* gtzc_;
};

}  // namespace lumo::line
