/*
 * Runs the export and import dialogs for a view and passes the answers on to the file functions
 * and the record lists. Both functions first run a modal dialog, then read the current record and
 * row afresh, and only then touch a file or the document. A choice of 1 means the row in the list
 * page, another choice the record the view stands on. An ExchangeError thrown on the way becomes a
 * message box. Import marks the view modified on its last line, which refusals and errors leave
 * before reaching.
 */
#include "project/ViewExchange.h"

#include "fw/CommandIds.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/ExchangeDialogs.h"
#include "project/ExchangeFiles.h"
#include "project/SummaryTable.h"
#include "project/TreeItemNodes.h"
#include "project/XmListPage.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/NodeTypes.h"

namespace lumo::project {

namespace {

// Gives null when the view's window is not a CChildFrame, so the result has to be tested before it
// is used.
shell::HTreeView* treeOf(shell::CPropertyView& view) {
    auto* frame = qobject_cast<shell::CChildFrame*>(view.documentWindow());
    return frame ? frame->GetTreeView() : nullptr;
}

}  // namespace

void exportFromView(shell::CPropertyView& view, CVordDoc& doc, int source, XmListPage& list, int listTab) {
    UiProjectQuestions questions(&view);
    // The list's tab must be the one showing: a cursor left on a hidden page does not make the row
    // choice available. The controller is tested before it is asked for the row.
    const bool rowChosen =
        view.GetActiveIndex() == listTab && list.controller() && list.controller()->itemAt(list.currentRow());
    ExportDlg dialog(&view);
    dialog.m_nSource = source;
    dialog.m_bAllowChoice1 = rowChosen;
    // The file is proposed under the name of what it holds.
    if (source == EXCHANGE_PROJECT_VIEW && doc.m_pCurZxm) dialog.proposedNames[0] = doc.m_pCurZxm->mc;
    // Name 0 goes with the whole record and name 1 with the chosen row, matching the values of
    // m_nChoice tested below.
    if (source != EXCHANGE_PROJECT_VIEW && doc.m_pCurXm) dialog.proposedNames[0] = doc.m_pCurXm->mc;
    if (rowChosen) dialog.proposedNames[1] = list.controller()->itemAt(list.currentRow())->mc;
    if (dialog.doModal() != fw::IDOK) return;
    // The dialog was a modal step: what to write is read now.
    try {
        if (dialog.m_nChoice == 1) {
            // The row is looked up again instead of trusting rowChosen, which was worked out
            // before the dialog opened.
            const xm* row = list.controller() ? list.controller()->itemAt(list.currentRow()) : nullptr;
            if (!row) {
                questions.showMessage("请先在表格中选定要导出的一行。", "");
                return;
            }
            writeUnitFile(dialog.m_strFileName, *row);
        } else if (source == EXCHANGE_PROJECT_VIEW) {
            // Without a current project the export ends silently and no file is written.
            if (!doc.m_pCurZxm) return;
            writeSummaryFile(dialog.m_strFileName, {doc.m_pCurZxm});
        } else {
            if (!doc.m_pCurXm) return;
            writeUnitFile(dialog.m_strFileName, *doc.m_pCurXm);
        }
    } catch (const ExchangeError& e) {
        questions.showMessage(e.what(), "");
    }
}

void importIntoView(shell::CPropertyView& view, CVordDoc& doc, int source, XmListPage& list) {
    UiProjectQuestions questions(&view);
    DataImportDlg dialog(&view);
    dialog.m_nSource = source;
    if (dialog.doModal() != fw::IDOK) return;
    // The file kind depends on both source and choice, so it is settled first; the test for choice
    // 1 below then concerns unit files only.
    const bool summary = usesSummaryFile(source, dialog.m_nChoice);
    try {
        shell::HTreeView* tree = treeOf(view);
        if (summary) {
            // Projects beside the current one, under 工程概预算.
            const std::vector<std::unique_ptr<zxm>> read = readSummaryFile(dialog.m_strFileName);
            // A file that was read but holds no projects counts as a refusal, and the view is not
            // marked modified.
            if (read.empty()) {
                questions.showMessage("文件中没有可导入的扩大单位工程。", "");
                return;
            }
            TreeProjectNodes nodes(tree);
            SummaryTable table(doc, nodes, questions);
            table.importProjects(read, doc.ZXMArray.indexOf(doc.m_pCurZxm));
        } else if (dialog.m_nChoice == 1) {
            const std::unique_ptr<xm> read = readUnitFile(dialog.m_strFileName);
            // The file has been read by now, so an unreadable file is reported before a missing
            // list is.
            if (!list.controller() || !list.controller()->items()) {
                questions.showMessage("没有可以接收导入数据的项目，未导入任何数据。", "");
                return;
            }
            const ItemRowResult result = list.controller()->importItem(*read, list.currentRow());
            if (!result.rowsChanged) return;  // refused, and said why
            list.applyResult(result);
        } else {
            // An item beside the current unit project, in its extended unit project.
            shell::TreeNode* selected = tree ? tree->selected() : nullptr;
            shell::TreeNode* parent = selected ? selected->parent() : nullptr;
            // The parent's image tells which type of record it carries, so it is compared with
            // NODE_ZXM before recordAs casts to zxm.
            zxm* project = parent && parent->image() == shell::NODE_ZXM ? parent->recordAs<zxm>() : nullptr;
            if (!project || !doc.m_pCurXm) {
                questions.showMessage("只能在计算的扩大单位工程下的单位工程旁导入同级目录，未导入任何数据。", "");
                return;
            }
            // The whole file is read into an object of its own before the project's list is
            // touched; if reading throws, no half-imported item is left behind.
            const std::unique_ptr<xm> read = readUnitFile(dialog.m_strFileName);
            const int current = project->Axm.items.indexOf(doc.m_pCurXm);
            xm* item = importItem(doc, project->Axm, *read, importPosition(current, project->Axm.GetSize()));
            // The index is taken after the insertion, so the size already includes the new item.
            // At index 3 of 4 it is last and its node is appended under the parent; at index 2 of
            // 4 its node is placed beside the selected one.
            const bool last = project->Axm.items.indexOf(item) == project->Axm.GetSize() - 1;
            shell::TreeNode* node =
                last ? tree->AddChildNode(item, shell::itemLabel(*item), shell::itemImage(*item), parent)
                     : tree->InsertSiblingNode(item, shell::itemLabel(*item), shell::itemImage(*item), selected, true, parent);
            // The item's own node comes first, because its sub-items' nodes are hung below it.
            if (node) tree->AddXmNodes(node, *item);
        }
    } catch (const ExchangeError& e) {
        questions.showMessage(e.what(), "");
        return;
    }
    view.SetModified(true);
}

}  // namespace lumo::project
