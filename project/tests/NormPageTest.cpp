/*
 * Drives the norm page inside a whole budget window opened on sample data, and checks that page,
 * editor pane and document stay in step. A test selects an item node in the tree, which brings up
 * the item's view and sets the document's current item and row; it then acts through commands,
 * button clicks, pane edits or hand-made grid notifications. The results are read from shared
 * state: the current pointers, the row list, the pane's values and the modified flag. Answers to
 * dialogs and questions are queued before the action that asks, because they are used while that
 * action runs.
 */
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "grid/GridClipboard.h"
#include "grid/VirtualGridCtrl.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProjectInfoRecords.h"
#include "model/TransferPayloads.h"
#include "fw/RecordDrag.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/DeEditDlg.h"
#include "project/DePage.h"
#include "project/NormPageLink.h"
#include "project/ProjectIds.h"
#include "project/ProjectViews.h"
#include "project/XmPropertyView.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/NodeViews.h"
#include "propertygrid/PropertyGrid.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::project {
namespace {

class NormPage : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        openSample([] { registerProjectViews(); });
    }

    // The first item node, depth first, whose item has at least `rows` norm rows and no
    // sub-items.
    shell::TreeNode* itemWithNorms(int rows = 2, shell::TreeNode* node = nullptr) const {
        // Without a node the search starts at the estimate node. The starting node itself is not
        // tested, just what lies below it.
        if (!node) node = tree()->estimateNode();
        for (int i = 0; i < node->childCount(); ++i) {
            shell::TreeNode* child = node->child(i);
            // A node whose record is no item gives null here and is skipped, but the search still
            // goes down into its children.
            if (const xm* item = child->recordAs<xm>(); item && item->Ade.count() >= rows && item->Axm.GetSize() == 0)
                return child;
            if (shell::TreeNode* found = itemWithNorms(rows, child)) return found;
        }
        return nullptr;
    }
    // Selecting the node is what changes the upper view. The result is null when that view is of
    // another class, so callers assert on it before use.
    XmPropertyView* show(shell::TreeNode* node) {
        tree()->SelectNode(node);
        return dynamic_cast<XmPropertyView*>(frame->GetUpperView());
    }
    DeEditDlg* openPane() {
        frame->showPane(shell::IDP_NORM_EDITOR, true);
        return qobject_cast<DeEditDlg*>(frame->paneDialog(shell::IDP_NORM_EDITOR));
    }
    std::string paneValue(DeEditDlg* pane, const char* caption) {
        shell::PropertyGridItem* item = pane->grid()->model().findItemByCaption(caption);
        return item ? item->value() : "<none>";
    }
    // Fixed columns come first, so their count is also the index of the first column after them.
    void cursorTo(DePage& page, int row) { page.grid()->SetCurrentCell({page.grid()->GetFixedCount(), row}); }

};

TEST_F(NormPage, TheNormTabShowsTheRowsAndIsTheActiveNormPage) {
    shell::TreeNode* node = itemWithNorms();
    ASSERT_NE(node, nullptr);
    XmPropertyView* view = show(node);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetActiveIndex(), ITEM_TAB_NORMS);
    DePage& page = view->normPage();
    const xm* item = doc->m_pCurXm;
    EXPECT_EQ(page.grid()->GetRowCount(), item->Ade.count());
    EXPECT_EQ(activeNormPage(*frame), &page);
    EXPECT_EQ(page.normItem(), item);
    // The first row is current as soon as the item is shown, with no cursor move by the test.
    EXPECT_EQ(doc->m_pCurDe, item->Ade.at(0));
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false when
    // a parent window is not on screen.
    EXPECT_FALSE(page.controlAs<QPushButton>(IDC_DE_GENERATE)->isHidden());
    // On another tab there is no active norm page, so code that applies norms through the link
    // gets null and not a page the user cannot see. Neither showing the item nor changing tabs may
    // count as an edit.
    view->SetActivePage(ITEM_TAB_ITEM);
    EXPECT_EQ(activeNormPage(*frame), nullptr);
    EXPECT_FALSE(modified());
}

TEST_F(NormPage, ThePaneFollowsTheRowAndItsEditsReachTheRow) {
    XmPropertyView* view = show(itemWithNorms());
    ASSERT_NE(view, nullptr);
    DePage& page = view->normPage();
    DeEditDlg* pane = openPane();
    ASSERT_NE(pane, nullptr);
    const xm* item = doc->m_pCurXm;
    EXPECT_EQ(paneValue(pane, "定额编号"), item->Ade.at(0)->deh);

    // One cursor move has to reach three places: the document's current row, the pane's row and
    // the pane's displayed values. It must not mark the document as modified.
    cursorTo(page, 1);
    EXPECT_EQ(doc->m_pCurDe, item->Ade.at(1));
    EXPECT_EQ(pane->normItem(), item->Ade.at(1));
    EXPECT_EQ(paneValue(pane, "定额编号"), item->Ade.at(1)->deh);
    EXPECT_FALSE(modified());

    // A pane edit writes the row (typing into the grid: project_xvfb_tests).
    shell::PropertyGridItem* name = pane->grid()->model().findItemByCaption("定额名称");
    ASSERT_NE(name, nullptr);
    pane->grid()->model().editValue(*name, "改过的名称");
    EXPECT_EQ(item->Ade.at(1)->demc, "改过的名称");
    EXPECT_TRUE(modified());
}

TEST_F(NormPage, AnAppliedNormBecomesTheCurrentRowAndTurnsTheSubItemTabOff) {
    XmPropertyView* view = show(itemWithNorms());
    ASSERT_NE(view, nullptr);
    // The pane is opened before the norm is added, so it starts on another row and has to be moved
    // to the new one by AfterNormApplied.
    DeEditDlg* pane = openPane();
    NormPageLink* link = activeNormPage(*frame);
    ASSERT_NE(link, nullptr);
    xm* item = link->normItem();
    ASSERT_EQ(item, doc->m_pCurXm);
    // The row goes straight into the item's list, so the page knows nothing of it until the link
    // is told. Taking the id from the document's counter and advancing it keeps row ids distinct.
    de* applied = item->Ade.add(std::make_unique<de>(doc->m_nNextDeId++, "库-1", "库里的定额"));
    link->AfterNormApplied();
    DePage& page = view->normPage();
    EXPECT_EQ(page.grid()->GetRowCount(), item->Ade.count());
    // The added row is the last one, and the page finds it there: with n rows the cursor goes to n
    // - 1.
    EXPECT_EQ(page.grid()->GetCurrentRow(), item->Ade.count() - 1);
    EXPECT_EQ(doc->m_pCurDe, applied);
    EXPECT_EQ(paneValue(pane, "定额名称"), "库里的定额");
    // An item that holds norm rows takes no sub-items, hence the disabled tab; it is enabled again
    // once the rows are gone.
    EXPECT_FALSE(view->tabStrip()->IsTabEnabled(ITEM_TAB_SUBITEMS));
    EXPECT_TRUE(modified());
}

// A spreadsheet's block of three rows pasted on the first row's 定额名称: each quoted cell goes
// whole into its row, its quotes undoubled; the name with a line break is refused with the
// grid's word on why and the paste ends there, so the third row and the fourth, below the
// block, keep their names and units.
TEST_F(NormPage, ASpreadsheetsBlockPastedOnTheNamesWritesItsRowsAndNothingBelow) {
    // Four rows are needed: three for the block and one below it to show that the paste does not
    // run on.
    XmPropertyView* view = show(itemWithNorms(4));
    ASSERT_NE(view, nullptr);
    grid::CVirtualGridCtrl* grid = view->normPage().grid();
    // A column by the caption of its own header section.
    const auto column = [grid](const std::string& caption) {
        // Group headings are passed over because a leaf section is the one that stands for a
        // column. The result is -1 when no leaf has the caption.
        for (const grid::CGridHeaderSection* section : grid->GetHeader()->AllSections())
            if (section->IsLeaf() && section->GetCaption() == caption) return section->GetColumnIndex();
        return -1;
    };
    const int name = column("定额名称");
    ASSERT_GE(name, 0);
    // The tab in the pasted text moves one column to the right, so the units land properly only if
    // 单位 directly follows the names.
    ASSERT_EQ(column("单位"), name + 1);
    const xm* item = doc->m_pCurXm;
    // The texts before the paste are kept as the expected result; the two rows that should change
    // are overwritten below, and rows 2 and 3 must still match.
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < 4; ++r) rows.emplace_back(item->Ade.at(r)->demc, item->Ade.at(r)->dw);
    // Quotes inside a cell that does not begin with one are plain characters. The second name
    // begins with a quote, so its doubled quotes become single; in the third, the line break
    // belongs to the cell and does not start a new row.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("钢筋\"HRB400\"基础\tm3\r\n\"含\"\"引号\"\"名称\"\tm3\r\n\"两行\r\n名称\"\tkg\r\n"));
    grid->SetCurrentCell({name, 0});
    grid->Paste();
    rows[0] = {"钢筋\"HRB400\"基础", "m3"};
    rows[1] = {"含\"引号\"名称", "m3"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ((std::pair{item->Ade.at(r)->demc, item->Ade.at(r)->dw}), rows[std::size_t(r)]) << r;
    // The refusal quotes the name with a single "\n", although the clipboard had "\r\n".
    EXPECT_EQ(ui.messages(), QStringList{QString::fromStdString(grid::lineBreakRefusal("两行\n名称"))});
    // The cursor is left on the refused cell, in row 2, where the user can correct it.
    EXPECT_EQ(grid->GetCurrentCell(), (grid::GridCell{name, 2}));
    EXPECT_TRUE(modified());
}

TEST_F(NormPage, RowCommandsAndSetCountGoThroughThePage) {
    XmPropertyView* view = show(itemWithNorms());
    ASSERT_NE(view, nullptr);
    DePage& page = view->normPage();
    xm* item = doc->m_pCurXm;
    const int count = item->Ade.count();
    // With the cursor on row 1, inserting before it puts the new row at index 1 and pushes the old
    // one to 2; the new row becomes current.
    cursorTo(page, 1);
    EXPECT_TRUE(page.router().execute(ID_RECORD_INSERT_BEFORE));
    EXPECT_EQ(item->Ade.count(), count + 1);
    EXPECT_EQ(doc->m_pCurDe, item->Ade.at(1));
    EXPECT_EQ(item->Ade.at(1)->deh, kNewNormNumber);
    EXPECT_TRUE(modified());

    // 设置数量: a text that is no count is refused and the dialog stays; then a real count.
    ui.answerDialog([&](fw::DialogBase& d) {
        auto* edit = d.controlAs<QLineEdit>(IDC_DE_COUNT_EDIT);
        edit->setText(QStringLiteral("abc"));
        d.clickButton(fw::IDOK);
        // The refused text must not close the dialog, so the same script can correct it and press
        // OK again. The second number has to be above the present count, hence count + 3.
        EXPECT_FALSE(d.hasEnded());
        edit->setText(QString::number(count + 3));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    page.clickButton(IDC_DE_SET_COUNT);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_TRUE(ui.messages().contains(QString::fromUtf8(kCountRangeMessage)));
    EXPECT_EQ(item->Ade.count(), count + 3);
    EXPECT_EQ(page.grid()->GetRowCount(), count + 3);

    // This answers the question that deleting all rows asks; the command would otherwise have no
    // reply to go on.
    ui.answer(fw::IDOK);
    EXPECT_TRUE(page.router().execute(ID_RECORD_DELETE_ALL));
    EXPECT_EQ(item->Ade.count(), 0);
    EXPECT_EQ(doc->m_pCurDe, nullptr);
    EXPECT_TRUE(view->tabStrip()->IsTabEnabled(ITEM_TAB_SUBITEMS));
}

TEST_F(NormPage, DeletingTheShownItemElsewhereLeavesThePaneEmpty) {
    shell::TreeNode* node = itemWithNorms();
    XmPropertyView* view = show(node);
    ASSERT_NE(view, nullptr);
    DeEditDlg* pane = openPane();
    ASSERT_NE(pane->normItem(), nullptr);
    // Another window deletes the unit project that holds the shown row.
    const xm* item = doc->m_pCurXm;
    // A std::function and not auto, because the lambda calls itself for the sub-items. It returns
    // true as soon as the item is deleted, which ends the search at every level before a changed
    // list is walked further.
    std::function<bool(xms&)> deleteFrom = [&](xms& list) {
        for (int i = 0; i < list.GetSize(); ++i) {
            xm* child = list.items.at(i);
            if (child == item) {
                // The document hands its change hint to the callback, which passes it to all
                // views; this is how the page and the pane learn that their row is gone.
                return doc->DeleteRecord(list.items, i, [&](const ChangeHint& hint) {
                    frame->budget()->updateAllViews(nullptr, hint);
                });
            }
            if (child && deleteFrom(child->Axm)) return true;
        }
        return false;
    };
    bool deleted = false;
    for (int i = 0; i < doc->ZXMArray.count() && !deleted; ++i) deleted = deleteFrom(doc->ZXMArray.at(i)->Axm);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(doc->m_pCurDe, nullptr);
    EXPECT_EQ(pane->normItem(), nullptr);
    EXPECT_EQ(paneValue(pane, "定额编号"), "");
    // The pane's edits reach nothing now.
    frame->budget()->setModifiedFlag(false);
    doc->SetModifiedFlag(false);
    pane->grid()->model().editValue(*pane->grid()->model().findItemByCaption("定额名称"), "无处可写");
    EXPECT_FALSE(doc->IsModified());
    // The page shows the rows of whatever item is current now, and its commands act there.
    DePage& page = view->normPage();
    EXPECT_EQ(page.normItem(), doc->m_pCurXm);
    EXPECT_EQ(page.grid()->GetRowCount(), doc->m_pCurXm ? doc->m_pCurXm->Ade.count() : 0);
    page.clickButton(IDC_DE_REFRESH);
    // Whether a row can be added depends on which item became current after the deletion, possibly
    // none, so this part runs just when the command is enabled.
    if (page.router().query(ID_RECORD_NEW).isEnabled()) {
        EXPECT_TRUE(page.router().execute(ID_RECORD_NEW));
        EXPECT_EQ(doc->m_pCurDe, doc->m_pCurXm->Ade.at(doc->m_pCurXm->Ade.count() - 1));
        EXPECT_EQ(pane->normItem(), doc->m_pCurDe);
    }
}

TEST_F(NormPage, RefreshShowsTheNewQuantitiesAndWhatFailed) {
    XmPropertyView* view = show(itemWithNorms());
    ASSERT_NE(view, nullptr);
    DePage& page = view->normPage();
    DeEditDlg* pane = openPane();
    xm* item = doc->m_pCurXm;
    de* first = item->Ade.at(0);
    first->scgs = "线路长度*1000";
    first->scfw = "架线";
    first->ztj.clear();
    de* second = item->Ade.at(1);
    // An unclosed formula cannot be computed: its quantity becomes 0 and its text appears in the
    // message, while the first row is still calculated.
    second->scgs = "((";
    second->scfw = "架线";
    second->ztj.clear();
    // A line of 12.3456 km: 12.3456 x 1000 = 12345.6.
    doc->m_gcInfo.xlcd = 12.3456;
    page.clickButton(IDC_DE_REFRESH);
    EXPECT_DOUBLE_EQ(first->sl, 12345.6);
    EXPECT_EQ(page.rows()->cellText("数量", 0), "12345.600");
    EXPECT_EQ(paneValue(pane, "数量"), "12345.600");
    EXPECT_EQ(second->sl, 0);
    // One message also shows that no other failure was reported separately. The assertion stops
    // the test before front() is called on an empty list.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().contains(QStringLiteral("(("))) << ui.messages().front().toStdString();
    EXPECT_TRUE(modified());
}

TEST_F(NormPage, TheFormulaButtonEvaluatesTheNewFormulaWithoutVariables) {
    XmPropertyView* view = show(itemWithNorms());
    ASSERT_NE(view, nullptr);
    DePage& page = view->normPage();
    DeEditDlg* pane = openPane();
    const int column = page.columnOf("公式");
    ASSERT_GE(column, 0);
    de* row = doc->m_pCurXm->Ade.at(0);
    ui.answerDialog([&](fw::DialogBase& d) {
        d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->setText(QStringLiteral("(2+1)*4.1234"));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    // The notification is filled in by hand, as if the button in the formula cell of row 0 had
    // been clicked, and can be sent again for the second case.
    grid::NM_VGRID nm;
    nm.hdr.code = grid::VGN_EDITBUTTONCLICK;
    nm.col = column;
    nm.row = 0;
    page.onGridNotify(nm);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(row->gs, "(2+1)*4.1234");
    // 3 x 4.1234 is 12.3702, which is stored rounded to three decimals as 12.37, not just
    // displayed that way.
    EXPECT_EQ(row->sl, 12.37);
    EXPECT_EQ(paneValue(pane, "数量"), "12.370");
    EXPECT_TRUE(modified());

    // One that cannot be computed is refused with the reason; the row keeps its formula.
    ui.answerDialog([&](fw::DialogBase& d) {
        // The comma that a price accepts for grouping thousands is not allowed in a formula.
        d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->setText(QStringLiteral("1,234.5"));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    page.onGridNotify(nm);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("“1,234.5”不能计算，请检查公式（只能用数字、运算符和括号）。")});
    EXPECT_EQ(row->gs, "(2+1)*4.1234");
    EXPECT_EQ(row->sl, 12.37);
}

TEST_F(NormPage, DroppedRowsAreAppendedSelectedAndShownInThePane) {
    XmPropertyView* view = show(itemWithNorms());
    ASSERT_NE(view, nullptr);
    DePage& page = view->normPage();
    DeEditDlg* pane = openPane();
    xm* item = doc->m_pCurXm;
    const int count = item->Ade.count();
    // The range includes both ends, so rows 0 and 1 make a payload of two rows.
    std::unique_ptr<xm> payload = normRowsPayload(*item, 0, 1);
    std::optional<TransferData> data = DataTransfer::PutTransferObject(TransferFormats::kNormRows, *payload);
    ASSERT_TRUE(data);
    // The notification holds just a pointer to this object, so it has to live until onGridNotify
    // has returned.
    const fw::TransferData dropped = fw::toWindowData(*data);
    grid::NM_VGRID nm;
    nm.hdr.code = grid::VGN_DROP;
    // Row -2 stands for the space below the last row, so the dropped rows are appended.
    nm.row = -2;
    nm.text = "DROPEFFECT_COPY";
    nm.pDataObject = &dropped;
    page.onGridNotify(nm);
    ASSERT_EQ(item->Ade.count(), count + 2);
    EXPECT_EQ(page.grid()->GetRowCount(), count + 2);
    // The selection covers the dropped rows: the cursor is on the first, at count, and the
    // selection ends on the second, at count + 1.
    EXPECT_EQ(page.grid()->GetCurrentRow(), count);
    EXPECT_EQ(page.grid()->GetSelEnd().row, count + 1);
    EXPECT_EQ(item->Ade.at(count)->deh, item->Ade.at(0)->deh);
    EXPECT_NE(item->Ade.at(count)->id, item->Ade.at(0)->id);
    EXPECT_EQ(pane->normItem(), item->Ade.at(count));
    EXPECT_TRUE(modified());
}

TEST_F(NormPage, ADocumentOtherThanALineBudgetHasNoGenerateButton) {
    // The type is changed before the item is shown, so that the page sees it when it decides about
    // the button.
    doc->m_nDocType = 1;
    XmPropertyView* view = show(itemWithNorms());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->normPage().controlAs<QPushButton>(IDC_DE_GENERATE)->isHidden());
}

}  // namespace
}  // namespace lumo::project
