// The fee schedule view (取费方案), the content view of a fee schedule node: the schedule's
// name, remarks and four adjustment percentages in edit boxes above grid 15 with its fee
// rows, the row commands, the formula editor behind the "公式" column, the drag and drop of
// fee rows ("Lumo_qfbarray"), and the export and import of a schedule as a .qfb file. It
// always shows the document's current fee schedule, which the tree set; everything it
// decides is FeeScheduleTable's.
#pragma once

#include <string>

#include "fw/PendingInput.h"
#include "line/LineGridForm.h"
#include "project/FeeScheduleTable.h"
#include "shell/TreeDrop.h"

class QLineEdit;

namespace lumo::shell {
class HTreeView;
}

namespace lumo::project {

inline constexpr int IDD_QFB_VIEW = 109;
inline constexpr int IDC_QFB_GRID = 1105;
inline constexpr int IDC_QFB_NAME = 1099;
inline constexpr int IDC_QFB_REMARKS = 1100;
inline constexpr int IDC_QFB_LABOUR = 1120;
inline constexpr int IDC_QFB_MATERIAL = 1121;
inline constexpr int IDC_QFB_MACHINERY = 1122;
inline constexpr int IDC_QFB_REGIONAL_LABOUR = 1123;

class QfbView : public fw::WithCommands<QfbView, line::LineGridForm>,
                public shell::TreeRowDropReceiver,
                public fw::PendingInput {
    Q_OBJECT
public:
    explicit QfbView(QWidget* parent = nullptr);
    ~QfbView() override;

    static const fw::CommandTable& commands();

    FeeScheduleTable* feeTable() const { return static_cast<FeeScheduleTable*>(table()); }

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    void onGridNotify(grid::NM_VGRID& nm) override;
    // Shows the document's current schedule again (the tree selected another one).
    void RefreshScheme();

    void onDataExport();
    void onDataImport();
    void onUpdateDataExport(fw::CommandState& state);
    void onUpdateDataImport(fw::CommandState& state);

    // The tree's side of a drop of fee rows on a schedule node.
    std::string_view rowFormat() const override;
    bool isDraggingRows() const override { return m_bDragging; }
    void clearDraggingRows() override { m_bDragging = false; }
    void reloadRows() override { LoadFromDocument(); }
    void setCurrentRow(int row) override;

    // A percentage box that has the keyboard is judged as when it is left, before a command
    // or the closing; false when it held no number (said, and the stored value shown again).
    bool commitPendingInput() override;

protected:
    std::unique_ptr<line::GridTable> makeTable(CVordDoc& document) override;
    line::RowList* rowList() override { return feeTable(); }
    const void* rowsContainer() const override;
    void beginRowDrag(int first, int last) override;

private:
    void loadHeader();
    void headerEdited(FeeHeaderField field, const QString& text);
    // A percentage box left holding a text that is no number says so and shows the stored
    // value again (typing stores only numbers); false when it did.
    bool headerLeft(std::size_t index);
    void editFormula(int row);
    void drop(grid::NM_VGRID& nm);
    shell::HTreeView* tree() const;
    std::string columnKey(int column) const;

    QLineEdit* edits_[6] = {};
    int m_nDragFirst = -1;
    int m_nDragLast = -1;
    bool m_bDragging = false;
    bool refusingHeader_ = false;
};

}  // namespace lumo::project
