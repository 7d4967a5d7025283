/*
 * Lists the auto-save copies and lets the user open or delete the selected ones. The list is
 * rebuilt from copies_ in the same order, so a row number is also an index into copies_, and the
 * handlers rely on this to get from the selection back to the copies. Opening hands the chosen
 * copies to toOpen_ and ends the dialog with IDOK. Deleting keeps the dialog up with what remains
 * and ends it with IDCANCEL once nothing is left.
 */
#include "shell/LeftCopiesDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "shell/LeftCopies.h"

namespace lumo::shell {

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

LeftCopiesDlg::LeftCopiesDlg(std::vector<LeftCopy> copies, QWidget* parent)
    : WithCommands(parent, IDD_LEFT_COPIES), copies_(std::move(copies)), list_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("自动存盘副本"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("LUMO上次没有正常结束，留下了下面这些预算的自动存盘副本。"
                                            "可以把副本打开为未保存的预算，再另存为预算文件；不需要的副本可以删除。"
                                            "没有处理的副本下次启动时还会列出。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    list_->setColumnCount(4);
    list_->setHeaderLabels({QStringLiteral("工程名称"), QStringLiteral("文件"), QStringLiteral("存盘时间"), QStringLiteral("大小")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every column stays in sight: 存盘时间 and 大小 as wide as what they show, 文件 takes what
    // is left and shows a long path cut in its middle, whole characters at a time (the tip
    // holds the whole path); nothing hides behind a scroll bar.
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = list_->header();
    header->setStretchLastSection(false);
    // Sets the mode of the whole header, so it must come before the three calls that give single
    // columns their own.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    addControl(IDC_LEFT_COPY_LIST, list_);
    layout->addWidget(list_);
    auto* open = new QPushButton(QStringLiteral("打开(&O)"), this);
    auto* remove = new QPushButton(QStringLiteral("删除(&D)"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    open->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(remove);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    addControl(IDC_LEFT_COPY_OPEN, open);
    addControl(IDC_LEFT_COPY_DELETE, remove);
    addControl(fw::IDCANCEL, close);
    // Double-clicking a row or pressing Enter on it takes the same path as the open button, for
    // the whole selection.
    connect(list_, &QTreeWidget::itemActivated, this, [this] { onOpenCopies(); });
    // The size is set before fill(), which limits the first column to a third of the width: 240 of
    // 720.
    resize(720, 280);
    fill();
}

// Both buttons share one update handler, so they are enabled together while something is selected.
const fw::CommandTable& LeftCopiesDlg::commands() {
    static const fw::CommandTable table = handlers()
                                              .on(IDC_LEFT_COPY_OPEN, &LeftCopiesDlg::onOpenCopies)
                                              .onUpdate(IDC_LEFT_COPY_OPEN, &LeftCopiesDlg::onUpdateSelected)
                                              .on(IDC_LEFT_COPY_DELETE, &LeftCopiesDlg::onDeleteCopies)
                                              .onUpdate(IDC_LEFT_COPY_DELETE, &LeftCopiesDlg::onUpdateSelected);
    return table;
}

// Adds the rows in the order of copies_. Sorting the list itself would break the match between row
// and index.
void LeftCopiesDlg::fill() {
    list_->clear();
    for (const LeftCopy& copy : copies_) {
        QStringList texts;
        for (const std::string& text : leftCopyRow(copy)) texts.append(qs(text));
        auto* item = new QTreeWidgetItem(texts);
        item->setToolTip(0, texts[0]);
        item->setToolTip(1, texts[1]);
        list_->addTopLevelItem(item);
    }
    // 工程名称 as wide as the names, up to a third of the window, so that 文件 keeps room.
    list_->resizeColumnToContents(0);
    list_->setColumnWidth(0, std::min(list_->columnWidth(0), width() / 3));
    // The latest copy first, chosen: Enter opens it.
    if (QTreeWidgetItem* first = list_->topLevelItem(0)) {
        list_->setCurrentItem(first);
        first->setSelected(true);
    }
}

std::vector<int> LeftCopiesDlg::selectedRows() const {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : list_->selectedItems()) rows.push_back(list_->indexOfTopLevelItem(item));
    // Qt does not promise the selected items in row order. onDeleteCopies() searches these numbers
    // with binary_search, which needs them sorted, and onOpenCopies() thereby keeps the order of
    // the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LeftCopiesDlg::onUpdateSelected(fw::CommandState& state) { state.enable(!list_->selectedItems().isEmpty()); }

void LeftCopiesDlg::onOpenCopies() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    // Emptied first, so that it holds just the present selection when the dialog ends.
    toOpen_.clear();
    for (int row : rows) toOpen_.push_back(copies_[static_cast<std::size_t>(row)]);
    endDialog(fw::IDOK);
}

void LeftCopiesDlg::onDeleteCopies() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    if (fw::ui().messageBox(qs(deleteLeftCopiesQuestion(rows.size())), QStringLiteral("删除自动存盘副本"),
                            fw::Buttons::YesNo, fw::Icon::Question, this) != fw::IDYES)
        return;
    std::string failures;
    std::vector<LeftCopy> kept;
    // Builds a new list instead of erasing from copies_, so the row numbers stay valid during the
    // loop: with rows 1 and 3 chosen of four, copies 0 and 2 are kept.
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const bool chosen = std::binary_search(rows.begin(), rows.end(), static_cast<int>(i));
        std::string error;
        if (!chosen) {
            kept.push_back(copies_[i]);
        } else if (!deleteLeftCopy(copies_[i], error)) {
            // Failures are gathered one to a line and shown in a single box after the loop, so one
            // failing copy does not hold up the rest.
            failures += (failures.empty() ? "" : "\n") + error;
            // One another copy of the program took over is no longer this list's to offer.
            if (isStillLeftBehind(copies_[i])) kept.push_back(copies_[i]);
        }
    }
    // copies_ is replaced before fill(), so that rows and indices match again before the warning
    // box appears.
    copies_ = std::move(kept);
    fill();
    if (!failures.empty()) fw::ui().messageBox(qs(failures), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    // Reached after a failure as well: a copy that could not be deleted but is no longer left
    // behind has gone from the list too.
    if (copies_.empty()) endDialog(fw::IDCANCEL);
}

}  // namespace lumo::shell
