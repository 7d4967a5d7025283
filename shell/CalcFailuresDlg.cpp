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
        hide();
        if (frame_) frame_->window()->activateWindow();
    });
    layout->addWidget(buttons);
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
    fitColumns();
    summary_->setText(QString::fromStdString(failureSummary(failures_)));
}

void CalcFailuresDlg::fitColumns() {
    enum { kKind, kPlace, kField, kFormula, kOutcome, kReason };
    // What each column needs to show whole, its caption too.
    QHeaderView* header = list_->header();
    header->setStretchLastSection(false);
    int wanted[kReason + 1];
    for (int c = kKind; c <= kReason; ++c) {
        list_->resizeColumnToContents(c);
        wanted[c] = list_->columnWidth(c);
    }
    header->setStretchLastSection(true);
    int room = list_->maximumViewportSize().width();
    if (list_->verticalScrollBar()->isVisible()) room -= list_->verticalScrollBar()->sizeHint().width();
    // The short columns and the reason show whole (the reason up to half the list); the
    // place and the formula share what is left, the shorter whole where it fits, and are
    // cut with an ellipsis past that (their tips hold them whole).
    int left = room;
    for (int c : {kKind, kField, kOutcome}) {
        list_->setColumnWidth(c, wanted[c]);
        left -= wanted[c];
    }
    left -= std::min(wanted[kReason], room / 2);
    const int place = wanted[kPlace], formula = wanted[kFormula];
    const int share = std::max(left / 2, kNarrowestCut);
    if (place + formula <= left) {
        list_->setColumnWidth(kPlace, place);
        list_->setColumnWidth(kFormula, formula);
    } else if (place <= share) {
        list_->setColumnWidth(kPlace, place);
        list_->setColumnWidth(kFormula, std::max(left - place, kNarrowestCut));
    } else if (formula <= share) {
        list_->setColumnWidth(kFormula, formula);
        list_->setColumnWidth(kPlace, std::max(left - formula, kNarrowestCut));
    } else {
        list_->setColumnWidth(kPlace, share);
        list_->setColumnWidth(kFormula, share);
    }
}

void CalcFailuresDlg::resizeEvent(QResizeEvent* event) {
    fw::DialogBase::resizeEvent(event);
    fitColumns();
}

bool CalcFailuresDlg::choose(int row) {
    if (row < 0 || row >= int(failures_.size()) || !frame_) return false;
    BudgetDocument* owner = frame_->budget();
    HTreeView* tree = frame_->GetTreeView();
    if (!owner || !tree) return false;
    TreeNode* node = tree->FindNodeByRecord(findFailureOwner(owner->vordDoc(), failures_[std::size_t(row)]));
    if (!node) {
        fw::messageBox(QStringLiteral("预算中已找不到“%1”，它可能已被改名或删除。请重新计算。")
                           .arg(QString::fromStdString(failures_[std::size_t(row)].owner)),
                       QStringLiteral("提示"), fw::Buttons::Ok, fw::Icon::Information, this);
        return false;
    }
    for (TreeNode* up = node->parent(); up; up = up->parent()) tree->Expand(up);
    tree->SelectNode(node);
    return true;
}

}  // namespace lumo::shell
