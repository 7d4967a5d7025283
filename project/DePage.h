// The page 定额 of the unit project view: the norm rows of the current unit project or
// sub-item in grid 18 ("DeGrid"), answered by NormRows, with the row commands, the formula
// editor button, the drag and drop of rows ("Lumo_dearray") and the buttons 刷新工程量,
// 生成预算 and 设置数量. The row under the cursor is the document's current norm row, which
// the norm editor pane shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/DialogBase.h"
#include "grid/GridNotify.h"
#include "project/NormPageLink.h"
#include "project/NormRows.h"
#include "project/XmListPage.h"
#include "shell/PropertyView.h"
#include "shell/TreeDrop.h"

class QLineEdit;
class QPushButton;

namespace lumo::project {

class DeEditDlg;

inline constexpr int IDD_DE_PAGE = 285;
inline constexpr int IDC_DE_GRID = 1653;
inline constexpr int IDC_DE_REFRESH = 1756;   // 刷新工程量
inline constexpr int IDC_DE_GENERATE = 1767;  // 生成预算
inline constexpr int IDC_DE_SET_COUNT = 1768; // 设置数量
inline constexpr int IDD_DE_COUNT = 347;
inline constexpr int IDC_DE_COUNT_EDIT = 1769;
inline constexpr const char* kCountRangeMessage = "请输入 0 到 9999 之间的整数。";

// 设置定额条数: the number of norm rows the item should have (0 at first). OK takes a whole
// number from 0 to 9999; anything else says so and keeps the dialog open.
class DeCountDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit DeCountDlg(QWidget* parent = nullptr);
    void onOk() override;
    QLineEdit* edit() const { return edit_; }
    int m_nCount = 0;

private:
    QLineEdit* edit_;
};

class DePage : public fw::WithCommands<DePage, shell::CPropertyViewPage>,
               public grid::GridOwner,
               public NormPageLink,
               public shell::TreeRowDropReceiver {
    Q_OBJECT
public:
    explicit DePage(QWidget* parent = nullptr);
    ~DePage() override;

    static const fw::CommandTable& commands();

    grid::CVirtualGridCtrl* grid() const { return grid_.grid(); }
    NormRows* rows() const { return rows_.get(); }
    // The grid column that shows the field `key`; -1 when none does.
    int columnOf(std::string_view key) const { return grid_.columnOf(key); }

    // The item's norm rows and sub-items are exclusive: told after the rows changed.
    std::function<void()> rowsChanged;

    bool onInitDialog() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    // Shows the rows of the document's current item again, the cursor kept inside them.
    void LoadFromDocument();
    void BuildGridColumns();
    void onGridNotify(grid::NM_VGRID& nm) override;

    // NormPageLink
    xm* normItem() const override;
    void AfterNormApplied() override;

    // TreeRowDropReceiver
    std::string_view rowFormat() const override { return TransferFormats::kNormRows; }
    bool isDraggingRows() const override { return dragging_; }
    void clearDraggingRows() override { dragging_ = false; }
    void reloadRows() override { LoadFromDocument(); }
    void setCurrentRow(int row) override;

    void onRowCommand(int id);
    void onUpdateRowCommand(fw::CommandState& state);
    void onGridSetup();
    void onUpdateGridSetup(fw::CommandState& state);
    void OnRefreshQuantities();
    void OnGenerateBudget();
    void OnSetNormCount();

    // The norm editor pane of the budget window; null until it first showed.
    DeEditDlg* editorPane() const;

private:
    bool ensureRows();
    void apply(const ItemRowResult& result);
    // The document's current norm row follows the cursor, and the pane shows it.
    void followCursor();
    void followRow(int row);
    void editFormula(int row);
    void beginDrag(int first, int last);
    void modifiedNow();

    ItemGrid grid_;
    QPushButton* generate_;
    UiProjectQuestions questions_;
    CVordDoc* doc_ = nullptr;
    std::unique_ptr<NormRows> rows_;
    bool dragging_ = false;
    const ChangeHint* removing_ = nullptr;  // while a removal hint is delivered
};

}  // namespace lumo::project
