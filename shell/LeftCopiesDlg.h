// 自动存盘副本: the auto-save copies that copies of the program which ended without closing
// their budgets (killed, or the computer went down) left behind, shown at start: each
// budget's 工程名称 and file, when its copy was last written and how large it is. 打开 opens
// the chosen copies as unsaved budgets once the list has closed, 删除 deletes them after a
// question, 关闭 keeps the rest for the next start.
#pragma once

#include <vector>

#include "fw/DialogBase.h"
#include "model/AutoSaveCopies.h"

class QTreeWidget;

namespace lumo::shell {

inline constexpr int IDD_LEFT_COPIES = 361;
inline constexpr int IDC_LEFT_COPY_LIST = 3611;
inline constexpr int IDC_LEFT_COPY_OPEN = 3612;    // 打开
inline constexpr int IDC_LEFT_COPY_DELETE = 3613;  // 删除

class LeftCopiesDlg : public fw::WithCommands<LeftCopiesDlg, fw::DialogBase> {
    Q_OBJECT
public:
    explicit LeftCopiesDlg(std::vector<LeftCopy> copies, QWidget* parent = nullptr);

    static const fw::CommandTable& commands();

    QTreeWidget* list() const { return list_; }
    // The copies still listed, in the list's order.
    const std::vector<LeftCopy>& copies() const { return copies_; }
    // The copies chosen with 打开, to be opened once the list has closed.
    const std::vector<LeftCopy>& toOpen() const { return toOpen_; }

    // 打开 (also Enter and a double-click): the selected copies are to be opened; the list
    // closes.
    void onOpenCopies();
    // 删除: the selected copies go after a question; the list closes when none is left.
    void onDeleteCopies();
    void onUpdateSelected(fw::CommandState& state);
    void onOk() override { onOpenCopies(); }

private:
    std::vector<int> selectedRows() const;
    void fill();

    std::vector<LeftCopy> copies_;
    std::vector<LeftCopy> toOpen_;
    QTreeWidget* list_;
};

}  // namespace lumo::shell
