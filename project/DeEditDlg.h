// The norm editor pane (定额编辑器, docking pane 112): every field of the document's current
// norm row in a property grid laid out from Grid.dat, edited by the norm page's rules
// (NormEditor). An edit marks the budget modified and repaints the norm page's grid.
#pragma once

#include <QPointer>
#include <QWidget>

#include "project/NormEditor.h"

namespace lumo {
class CVordDoc;
class de;
}  // namespace lumo
namespace lumo::shell {
class CChildFrame;
class PropertyGrid;
}  // namespace lumo::shell

namespace lumo::project {

inline constexpr int IDD_DE_EDIT = 323;
inline constexpr int IDC_DE_EDIT_GRID = 107;

class DeEditDlg : public QWidget {
    Q_OBJECT
public:
    // The pane of `frame`'s budget, showing its current norm row.
    explicit DeEditDlg(shell::CChildFrame& frame, QWidget* parent = nullptr);
    ~DeEditDlg() override;

    shell::PropertyGrid* grid() const { return grid_; }
    NormEditor& editor() { return editor_; }

    void SetNormItem(de* row, CVordDoc* doc) { editor_.SetNormItem(row, doc); }
    de* normItem() const { return editor_.normItem(); }
    void RefreshAll() { editor_.RefreshAll(); }
    void RefreshField(std::string_view key, bool select) { editor_.RefreshField(key, select); }
    void setTerrainNames(std::vector<std::string> names) { editor_.setTerrainNames(std::move(names)); }
    void RefreshTerrainList() { editor_.RefreshTerrainList(); }

protected:
    // Shown again, entered or focused, the pane shows the document's current norm row as it is
    // now: another window may have changed or deleted it meanwhile.
    bool event(QEvent* event) override;

private:
    void rowEdited();

    QPointer<shell::CChildFrame> frame_;
    shell::PropertyGrid* grid_;
    NormEditor editor_;
};

// Registers the pane's dialog with the budget window (docking pane 112).
void registerNormEditorPane();

}  // namespace lumo::project
