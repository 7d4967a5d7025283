/*
 * Shows failed formulas in a modeless table, one row per failure, and turns an activated row into
 * a selection in the budget window's tree. A row's number is also its index into failures_, so
 * setFailures replaces both together and nothing may reorder the rows alone. Column widths take
 * two steps: setFailures measures what each column needs into wanted_, then fitColumns shares out
 * the room from those figures, again after each resize. No tree node is kept; choose searches the
 * current budget on every call.
 */
#include "shell/CalcFailuresDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "fw/UiService.h"
#include "model/VordDoc.h"
#include "shell/BudgetDocument.h"
#include "shell/BudgetWindowLogic.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"

namespace lumo::shell {

CalcFailuresDlg::CalcFailuresDlg(CChildFrame& frame)
    : fw::DialogBase(&frame, IDD_CALC_FAILURES), frame_(&frame), summary_(new QLabel(this)), list_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("计算中未能求值的公式"));
    setWindowFlag(Qt::Tool);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    list_->setColumnCount(6);
    list_->setHeaderLabels({QStringLiteral("类别"), QStringLiteral("位置"), QStringLiteral("项"), QStringLiteral("公式"),
                            QStringLiteral("处理"), QStringLiteral("原因")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionResizeMode(QHeaderView::Interactive);
    addControl(IDC_CALC_FAILURE_LIST, list_);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    // Closing the list gives the keyboard back to the budget window.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        // Hidden, not deleted: CalculateBudget creates and positions a dialog only while its
        // pointer is null, so this one keeps its place and size for the next calculation.
        hide();
        if (frame_) frame_->window()->activateWindow();
    });
    layout->addWidget(buttons);
    // An item that is not at the top level gives index -1, which choose rejects.
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(list_->indexOfTopLevelItem(item)); });
    resize(760, 300);
}

void CalcFailuresDlg::setFailures(CalcFailures failures) {
    failures_ = std::move(failures);
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const CalcFailure& f : failures_) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(failureKindText(f.kind)),
                                                     QString::fromStdString(f.owner), QString::fromStdString(f.field),
                                                     QString::fromStdString(f.formula),
                                                     QString::fromStdString(f.outcome),
                                                     QString::fromStdString(f.message)});
        // A long path, formula or reason is cut to the column: the whole text on hovering.
        for (int c = 1; c < list_->columnCount(); ++c) item->setToolTip(c, item->text(c));
        items.append(item);
    }
    list_->addTopLevelItems(items);
    // What each column needs to show whole, its caption too: measured once for the failures,
    // shared out again whenever the list's width changes.
    QHeaderView* header = list_->header();
    // With stretching on, the last column's width would be the leftover space, not what its text
    // needs, and wanted_[5] would be wrong.
    header->setStretchLastSection(false);
    for (int c = 0; c < list_->columnCount(); ++c) {
        list_->resizeColumnToContents(c);
        wanted_[c] = list_->columnWidth(c);
    }
    header->setStretchLastSection(true);
    fitColumns();
    summary_->setText(QString::fromStdString(failureSummary(failures_)));
}

void CalcFailuresDlg::fitColumns() {
    // This size ignores scroll bars, so a visible one is subtracted: 740 less a 17 wide bar leaves
    // 723.
    int room = list_->maximumViewportSize().width();
    if (list_->verticalScrollBar()->isVisible()) room -= list_->verticalScrollBar()->sizeHint().width();
    const std::array<int, 5> widths = failureColumnWidths(wanted_, room, kNarrowestCut);
    // Five widths for six columns: the last one, the reason, stretches over what remains.
    for (int c = 0; c < int(widths.size()); ++c) list_->setColumnWidth(c, widths[c]);
}

void CalcFailuresDlg::resizeEvent(QResizeEvent* event) {
    fw::DialogBase::resizeEvent(event);
    fitColumns();
}

bool CalcFailuresDlg::choose(int row) {
    // A bad row or a budget window already destroyed, which empties the QPointer, ends quietly
    // without a message.
    if (row < 0 || row >= int(failures_.size()) || !frame_) return false;
    BudgetDocument* owner = frame_->budget();
    HTreeView* tree = frame_->GetTreeView();
    if (!owner || !tree) return false;
    // Searched afresh because the budget can be edited while the list stays open.
    TreeNode* node = tree->FindNodeByRecord(findFailureOwner(owner->vordDoc(), failures_[std::size_t(row)]));
    if (!node) {
        fw::messageBox(QStringLiteral("预算中已找不到“%1”，它可能已被改名或删除。请重新计算。")
                           .arg(QString::fromStdString(failures_[std::size_t(row)].owner)),
                       QString(), fw::Buttons::Ok, fw::Icon::Information, this);
        return false;
    }
    // Opens every ancestor from the nearest up, leaving the node itself as it was, so that the
    // selected row is not inside a collapsed branch.
    for (TreeNode* up = node->parent(); up; up = up->parent()) tree->Expand(up);
    tree->SelectNode(node);
    return true;
}

}  // namespace lumo::shell
