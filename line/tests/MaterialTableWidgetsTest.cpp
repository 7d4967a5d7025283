// The material table view offscreen, in the program over the sample budget: its three tabs
// for a table's tree node, the per-base columns, 计算, the row commands by page, the .zcb
// export and import, drops on the summary grid, the generation and details dialogs, and
// the material selection pane's target.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>

#include "fw/CommandIds.h"
#include "fw/RecordDrag.h"
#include "grid/GridHeader.h"
#include "grid/VirtualGridCtrl.h"
#include "line/GridSettings.h"
#include "line/LineIds.h"
#include "line/LineViews.h"
#include "line/MaterialTableDialogs.h"
#include "line/MaterialTableForms.h"
#include "model/GridSet.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/RecordTransfer.h"
#include "model/TransferPayloads.h"
#include "model/VordDoc.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/NodeViews.h"
#include "shell/PropertyView.h"
#include "shell/ShellIds.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::line {
namespace {

using grid::CVirtualGridCtrl;

// Another view of the budget: it keeps the changes it was told of.
class HintProbe : public fw::ViewBase {
public:
    // Hints are appended in arrival order and the sender is ignored, so a test can check how many
    // notices one action caused as well as what they said.
    void onUpdate(fw::ViewBase*, const ChangeHint& hint) override { hints.push_back(hint); }
    std::vector<ChangeHint> hints;
};

// Each test gets the sample budget open in the main window. The helpers below reach a table
// through its tree node, send commands straight to a view and type into a grid as the keyboard
// would.
class MaterialTableWidgets : public shell::test::SampleBudgetWindow {
protected:
    // A fatal assertion inside openSample returns from that function alone, so the failure flag is
    // tested before the tree is touched. Two tables are demanded because the drop tests need a
    // target that is not the source.
    void SetUp() override {
        openSample([] { registerLineViews(); });
        if (HasFatalFailure()) return;
        ASSERT_GE(tableNodes().size(), 2u);
    }

    // The nodes are read from the tree again at each call, so a call after an import sees the new
    // nodes, while a vector kept from before does not. Without a list node the result is empty.
    std::vector<shell::TreeNode*> tableNodes() const {
        std::vector<shell::TreeNode*> nodes;
        shell::TreeNode* list = tree()->zcbListNode();
        for (int i = 0; list && i < list->childCount(); ++i) nodes.push_back(list->child(i));
        return nodes;
    }
    // The node of the first table with per-base columns and rows.
    shell::TreeNode* perBaseTableNode() const {
        // A table qualifies with at least one per-base column and one row, so callers may use
        // index 0 of both. With no such table the result is null, which is why the tests assert it
        // first.
        for (shell::TreeNode* node : tableNodes())
            if (const Zcb* t = node->recordAs<Zcb>(); t && !t->Adj.empty() && !t->Azc.empty()) return node;
        return nullptr;
    }
    // Selecting the node is what brings up the view; the frame is then asked for whatever it shows
    // on top. A view of another class gives null and a non-fatal failure, so callers still assert
    // the pointer before using it.
    ZcbView* showTable(shell::TreeNode* node) {
        tree()->SelectNode(node);
        auto* view = qobject_cast<ZcbView*>(frame->GetUpperView());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The result tells whether the view handled the command, not whether the command succeeded: an
    // import of a bad file still returns true here.
    static bool run(fw::CommandTarget& view, int id) {
        fw::CommandMessage message{fw::CommandMessage::Kind::Execute, id, nullptr};
        return view.onCommandMessage(message);
    }
    // The handler answers through the state object that the message points to; its return value is
    // dropped. An id that no handler touches therefore reports whatever a new CommandState starts
    // with.
    static bool enabled(fw::CommandTarget& view, int id) {
        fw::CommandState state(id);
        fw::CommandMessage update{fw::CommandMessage::Kind::Update, id, &state};
        view.onCommandMessage(update);
        return state.isEnabled();
    }
    // Columns are found by their key in the document's layout, so the tests do not depend on the
    // order of the columns. A missing key records a failure and gives -1, which is no valid
    // column.
    int column(int gridId, const char* key) const {
        const GridSet* set = gridSetting(*doc, gridId);
        for (int i = 0; i < set->Alayout.count(); ++i)
            if (set->Alayout.at(i)->sjl == key) return i;
        ADD_FAILURE() << "no column " << key;
        return -1;
    }
    // The order matters: the cell is made current and the grid focused before the text arrives,
    // since the text goes to the current cell. Ending the edit then commits it, and the
    // expectation fails if the grid refuses the value.
    static void type(CVirtualGridCtrl* grid, int col, int row, const std::string& text) {
        grid->SetCurrentCell({col, row});
        grid->setFocus();
        grid->control().Char(text);
        EXPECT_TRUE(grid->control().SetEditing(false));
    }
    // The captions of the top header sections and of their sub-sections ("upper/lower").
    static std::vector<std::string> headerCaptions(CVirtualGridCtrl* grid, int from) {
        // One entry is made per sub-section, so an upper section shared by two columns appears
        // twice with the same first half, as in "直线塔/6基" and "直线塔/2基". Sections before the given
        // index are skipped.
        std::vector<std::string> captions;
        grid::CGridHeaderSections* top = grid->control().GetHeader()->GetSections();
        for (int i = from; i < top->GetCount(); ++i) {
            grid::CGridHeaderSection* upper = top->GetItem(i);
            for (int k = 0; k < upper->GetSections()->GetCount(); ++k)
                captions.push_back(upper->GetCaption() + "/" + upper->GetSections()->GetItem(k)->GetCaption());
        }
        return captions;
    }

};

TEST_F(MaterialTableWidgets, ShowingATableChangesNothingAndThePerBaseTabFollowsTheDocumentType) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    const Zcb* table = node->recordAs<Zcb>();
    // A fingerprint of the record is taken before any view exists: names, quantities to three
    // decimals, kind and table name. The same string is built again after all pages were shown and
    // must be equal.
    const std::string before = [&] {
        std::string bytes;
        for (int i = 0; i < table->Azc.count(); ++i) bytes += table->Azc.at(i)->mc + formatFixed(table->Azc.at(i)->sl, 3) + "|";
        return bytes + formatInt(table->lx) + table->mc;
    }();
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPageCount(), 3);
    EXPECT_EQ(view->attributes()->nameEdit()->text().toStdString(), table->mc);
    EXPECT_TRUE(view->tabStrip()->IsTabEnabled(1));
    // Page 0 comes last on purpose: the checks of disabled row commands further down need the
    // attribute page on top.
    for (int page : {1, 2, 0}) ASSERT_TRUE(view->SetActivePage(page));
    EXPECT_EQ(view->perBase()->perBaseForm()->grid()->GetRowCount(), table->Azc.count());
    EXPECT_EQ(view->summary()->summaryForm()->grid()->GetRowCount(), table->Azc.count());
    std::string after;
    for (int i = 0; i < table->Azc.count(); ++i) after += table->Azc.at(i)->mc + formatFixed(table->Azc.at(i)->sl, 3) + "|";
    EXPECT_EQ(after + formatInt(table->lx) + table->mc, before);
    EXPECT_FALSE(modified());

    // With the attribute page on top every row command is disabled; import and export not.
    for (int id : {ID_RECORD_NEW, ID_RECORD_INSERT_BEFORE, ID_RECORD_DELETE, ID_RECORD_MOVE_DOWN, ID_RECORD_LAST})
        EXPECT_FALSE(enabled(*view, id)) << id;
    EXPECT_TRUE(enabled(*view, ID_DATA_IMPORT));
    EXPECT_TRUE(enabled(*view, ID_DATA_EXPORT));
    ASSERT_TRUE(view->SetActivePage(2));
    EXPECT_TRUE(enabled(*view, ID_RECORD_NEW));
    EXPECT_TRUE(enabled(*view, ID_RECORD_DELETE_ALL));

    // Another kind of budget: the tab is grey and cannot be chosen; the others work.
    tree()->SelectNode(tree()->towersNode());
    // The type changes while the towers node is selected, so choosing a table afterwards is a real
    // change of selection and the tabs are set up for the new type.
    doc->m_nDocType = 1;
    view = showTable(tableNodes().back());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->tabStrip()->IsTabEnabled(1));
    // The callback has to be present before it is called on the next line, hence the fatal
    // assertion.
    ASSERT_TRUE(view->tabStrip()->canSelect);
    EXPECT_FALSE(view->tabStrip()->canSelect(1));
    EXPECT_NE(view->GetActiveIndex(), 1);
    EXPECT_TRUE(view->tabStrip()->canSelect(2));
    // Page 2 was on top before the towers node was selected, and the table view comes back on it.
    EXPECT_EQ(view->GetActiveIndex(), 2);
}

TEST_F(MaterialTableWidgets, PerBaseColumnsFollowTheTableAndTheirWidthsAreNotKept) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    // Two columns of one name side by side share the upper header; a third name its own.
    while (table->Adj.size() < 3) {
        // A per-base column keeps one quantity per material row in djsl, so a new column is filled
        // to the row count before it is added; a shorter vector would be indexed past its end.
        auto column = std::make_unique<Dj>();
        column->djsl.assign(table->Azc.size(), 0.0f);
        table->Adj.add(std::move(column));
    }
    table->Adj.at(0)->mc = "直线塔";
    table->Adj.at(0)->js = 6;
    table->Adj.at(0)->dw = "基";
    table->Adj.at(1)->mc = "直线塔";
    table->Adj.at(1)->js = 2;
    table->Adj.at(1)->dw = "基";
    table->Adj.at(2)->mc = "耐张塔";
    table->Adj.at(2)->js = 3;
    table->Adj.at(2)->dw = "基";
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(1));
    ZcbDjForm* form = view->perBase()->perBaseForm();
    CVirtualGridCtrl* grid = form->grid();
    const int layouts = gridSetting(*doc, kPerBaseGridId)->Alayout.count();
    // The grid shows the layout's columns first and one column per base after them, so per-base
    // column j sits at grid index layouts + j.
    ASSERT_EQ(grid->GetColumns()->GetCount(), layouts + static_cast<int>(table->Adj.size()));
    const std::vector<std::string> captions = headerCaptions(grid, layouts);
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[0], "直线塔/6基");
    EXPECT_EQ(captions[1], "直线塔/2基");
    EXPECT_EQ(captions[2], "耐张塔/3基");
    // The first three per-base columns give two upper sections, because the neighbours of one name
    // share theirs. Each further column adds one: with four columns the count is layouts + 2 + 4 -
    // 3 = layouts + 3.
    EXPECT_EQ(grid->control().GetHeader()->GetSections()->GetCount(),
              layouts + 2 + static_cast<int>(table->Adj.size()) - 3);
    EXPECT_EQ(grid->GetFrozenCount(), PerBaseTable::kFrozenColumns);

    // A per-base cell: typing 1.5 sets the quantity per base and the row's quantity follows:
    // 2 typed by hand + 3 bases x 1.5 = 6.5.
    table->Azc.at(0)->sgsl = 2;
    // Row 0 is cleared in all per-base columns, so the sample's own quantities and base counts add
    // nothing to the expected 6.5.
    for (std::size_t j = 0; j < table->Adj.size(); ++j) table->Adj.at(j)->djsl[0] = 0.0f;
    // Grid index layouts + 2 is the third per-base column, the one with 3 bases.
    type(grid, layouts + 2, 0, "1.5");
    EXPECT_FLOAT_EQ(table->Adj.at(2)->djsl[0], 1.5f);
    EXPECT_EQ(table->Azc.at(0)->sl, 6.5);
    // The cell text is checked beside the record, since the edit of one column has to refresh the
    // quantity shown in another.
    EXPECT_EQ(form->table()->cellText("数量", 0), "6.500");
    EXPECT_TRUE(modified());

    // Widths: a layout column's is stored, a per-base column's is 60 again at the next load.
    const int name = column(kPerBaseGridId, "名称");
    grid->control().GetColumn(name)->SetWidth(200);
    grid->control().GetColumn(layouts)->SetWidth(150);
    // In a resize notice the row member carries the new width, not a row. Setting the width on the
    // control above and sending the notice by hand together stand for a drag of the header border.
    grid::NM_VGRID resized;
    resized.hdr.code = grid::VGN_COLUMNRESIZED;
    resized.col = name;
    resized.row = 200;
    form->onGridNotify(resized);
    resized.col = layouts;
    resized.row = 150;
    form->onGridNotify(resized);
    // Leaving the page and coming back loads the grid again, which is when stored widths are
    // applied and per-base columns get their fixed one.
    ASSERT_TRUE(view->SetActivePage(2));
    ASSERT_TRUE(view->SetActivePage(1));
    EXPECT_EQ(grid->control().GetColumn(name)->GetWidth(), 200);
    EXPECT_EQ(grid->control().GetColumn(layouts)->GetWidth(), PerBaseTable::kBaseColumnWidth);
    // The width is kept in the document's grid setting, in the layout entry with the same index as
    // the grid column.
    EXPECT_EQ(gridSetting(*doc, kPerBaseGridId)->Alayout.at(name)->kd, 200);
}

TEST_F(MaterialTableWidgets, CalculateRefreshesTheTotalsAndTheRows) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(2));
    ZcbHzForm* form = view->summary()->summaryForm();
    // Before any calculation the form shows the total stored in the record, so opening the page
    // does not need 计算 first.
    EXPECT_EQ(form->totalText(IDC_ZCBHZ_PRICE).toStdString(), formatInt(table->zcje));

    // Quantities and prices changed behind the rows: 计算 brings the quantities and the totals.
    // Only rows 0 and 1 carry prices and weights, and only the first per-base column counts.
    ASSERT_GE(table->Azc.count(), 2);
    // Prices, weights and the ccbj and jg marks are cleared in all rows. Rows from 2 on may still
    // have quantities, but multiplied by zero they add nothing to the totals.
    table->Azc.forEach([](Zc& row) { row.ysdj = 0, row.dz = 0, row.ccbj = 0, row.jg = 0; });
    // With no bases in any column the per-base quantities count for nothing; the first column gets
    // its 4 bases back below.
    table->Adj.forEach([](Dj& column) { column.js = 0; });
    Dj* column = table->Adj.at(0);
    ASSERT_GE(column->djsl.size(), 2u);
    column->js = 4;
    column->djsl[0] = 2.5f;
    column->djsl[1] = 1.0f;
    // The record is written directly, past the form, so the grid and the totals are stale until
    // the command runs. This is the state the refresh is tested from.
    Zc* first = table->Azc.at(0);
    first->yslb = 0, first->sgsl = 3, first->sh = 2, first->ysdj = 50, first->zcxs = 1;
    first->yj = 40, first->scj = 45, first->ccbj = 1, first->jg = 1, first->dz = 7.5;
    Zc* second = table->Azc.at(1);
    // This row keeps ccbj and jg at 0 from the clearing above. Its amount of 100 thus enters the
    // price total but neither the owner's total nor the difference.
    second->yslb = 0, second->sgsl = 0, second->sh = 0, second->ysdj = 12.5, second->zcxs = 2, second->dz = 0.25;
    ASSERT_TRUE(form->router().execute(IDC_ZCBHZ_CALCULATE));
    // Row 0: quantity 3 + 4 x 2.5 = 13, with 2 % loss 13.26; amount 13.26 x 50 = 663 (owner-
    // supplied too), difference 13.26 x (45 - 40) = 66.3 -> 66, weight 13.26 x 7.5 = 99.45 -> 99.
    // Row 1: quantity 4 x 1 = 4; amount 4 x 12.5 x 2 = 100, weight 4 x 0.25 = 1.
    EXPECT_EQ(first->sl, 13);
    EXPECT_EQ(second->sl, 4);
    EXPECT_EQ(form->table()->cellText("数量", 0), "13.000");
    EXPECT_EQ(form->table()->cellText("数量", 1), "4.000");
    // The price is 663 + 100 = 763 and the weight 99.45 + 1 = 100.45, shown as 100. Difference and
    // owner's total come from row 0 alone.
    for (auto [id, text] : {std::pair{IDC_ZCBHZ_PRICE, "763"}, std::pair{IDC_ZCBHZ_DIFFERENCE, "66"},
                            std::pair{IDC_ZCBHZ_OWNER, "663"}, std::pair{IDC_ZCBHZ_WEIGHT, "100"}})
        EXPECT_EQ(form->totalText(id).toStdString(), text) << id;
    // The calculated total is also written back to the record, where the next opening of the page
    // takes it from.
    EXPECT_EQ(table->zcje, 763);
    EXPECT_TRUE(modified());

    // 全部删除 empties the table with its per-base columns; 计算 then gives 0.
    ui.answer(fw::IDOK);
    // Answers are queued before the command, because the question is asked and answered while the
    // command runs. The OK given above is the one used here.
    ASSERT_TRUE(run(*view, ID_RECORD_DELETE_ALL));
    EXPECT_EQ(table->Azc.count(), 0);
    EXPECT_TRUE(table->Adj.empty());
    // With no rows left there is nothing to delete, and the command turns itself off.
    EXPECT_FALSE(enabled(*view, ID_RECORD_DELETE_ALL));
    ASSERT_TRUE(form->router().execute(IDC_ZCBHZ_CALCULATE));
    EXPECT_EQ(form->totalText(IDC_ZCBHZ_PRICE), QStringLiteral("0"));
    EXPECT_EQ(form->grid()->GetRowCount(), 0);
}

TEST_F(MaterialTableWidgets, ExportThenImportAddsAnUnselectedNodeAndKeepsTheShownTable) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    // Blanks around the name show that it passes through the file unchanged: the imported copy is
    // compared with this exact text below.
    table->mc = "  " + table->mc + " ";
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    const QString file = dir.filePath(QStringLiteral("导出.zcb"));
    // The path is scripted before the command opens its file dialog; each export or import takes
    // one such answer.
    ui.answerFile(file);
    ASSERT_TRUE(run(*view, ID_DATA_EXPORT));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().kind, fw::ScriptedUiService::Kind::SaveFile);
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("导出"));
    ASSERT_TRUE(QFile::exists(file));
    // Writing a table to its own file does not mark the budget as changed. The name set above went
    // straight into the record, which raises no flag either.
    EXPECT_FALSE(modified());

    const int tables = doc->m_aZcb.count();
    const std::size_t nodes = tableNodes().size();
    // The same file is read twice so that the two copies can be compared: each must become a table
    // of its own with a fresh id.
    for (int i = 0; i < 2; ++i) {
        ui.answerFile(file);
        ASSERT_TRUE(run(*view, ID_DATA_IMPORT));
    }
    ASSERT_EQ(doc->m_aZcb.count(), tables + 2);
    const Zcb* first = doc->m_aZcb.at(tables);
    const Zcb* second = doc->m_aZcb.at(tables + 1);
    // Ids have to differ between the copies and from the exported table, although the file holds
    // the same table both times.
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->id, table->id);
    EXPECT_EQ(first->mc, table->mc);
    EXPECT_EQ(first->Azc.count(), table->Azc.count());
    EXPECT_EQ(first->Adj.size(), table->Adj.size());
    ASSERT_EQ(tableNodes().size(), nodes + 2);
    // New tables are appended, so the last node belongs to the last import. The checks after it
    // show that the selection and the current table stay where they were.
    EXPECT_EQ(tableNodes().back()->recordAs<Zcb>(), second);
    EXPECT_EQ(tree()->selected(), node);
    EXPECT_EQ(doc->m_pCurZcb, table);
    EXPECT_TRUE(modified());

    // A file that is not a table changes nothing and says so.
    const QString junk = dir.filePath(QStringLiteral("坏.zcb"));
    QFile out(junk);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a table");
    // Closing writes the buffered bytes out; the import opens the file by its path and would
    // otherwise find it empty.
    out.close();
    ui.answerFile(junk);
    // Messages pile up over the test, so the count before the command is kept and the import has
    // to add exactly one.
    const int messages = ui.messages().size();
    ASSERT_TRUE(run(*view, ID_DATA_IMPORT));
    EXPECT_EQ(doc->m_aZcb.count(), tables + 2);
    EXPECT_EQ(ui.messages().size(), messages + 1);
}

TEST_F(MaterialTableWidgets, RowsDroppedOnTheSummaryGridAreInsertedAndSelected) {
    std::vector<shell::TreeNode*> nodes = tableNodes();
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    const Zcb* source = node->recordAs<Zcb>();
    ASSERT_GE(source->Azc.count(), 3);
    // Rows 1 and 2 of the source are carried, which is why at least three rows are required above.
    // Not starting at row 0 makes a wrong offset show up in the names.
    std::unique_ptr<Zcb> payload = materialRowsPayload(*source, 1, 2);
    ASSERT_NE(payload, nullptr);
    // The first or the last node is taken, whichever is not the source; the two are different
    // because the fixture demands at least two tables.
    shell::TreeNode* other = nodes.front() == node ? nodes.back() : nodes.front();
    Zcb* target = other->recordAs<Zcb>();
    ZcbView* view = showTable(other);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(2));
    ZcbHzForm* form = view->summary()->summaryForm();
    const int rows = target->Azc.count();

    // The payload is first put into the model's transfer form and then turned into the window's
    // data, so the drop decodes the rows from it and does not share records with the source table.
    const std::optional<lumo::TransferData> carried = lumo::DataTransfer::PutTransferObject(TransferFormats::kMaterialRows, *payload);
    ASSERT_TRUE(carried.has_value());
    const fw::TransferData data = fw::toWindowData(*carried);
    // The notice only points at the data, so the data object has to live until the form has
    // handled the drop.
    grid::NM_VGRID drop;
    drop.hdr.code = grid::VGN_DROP;
    drop.row = 0;
    drop.text = "DROPEFFECT_COPY";
    drop.pDataObject = &data;
    form->onGridNotify(drop);
    // Dropped on row 0, the two rows go in before the old first row and take the indexes 0 and 1.
    ASSERT_EQ(target->Azc.count(), rows + 2);
    EXPECT_EQ(target->Azc.at(0)->mc, source->Azc.at(1)->mc);
    EXPECT_EQ(target->Azc.at(1)->mc, source->Azc.at(2)->mc);
    EXPECT_EQ(form->grid()->GetRowCount(), rows + 2);
    // The selection starts at the first inserted row and ends at the last, so the new rows can be
    // worked on at once.
    EXPECT_EQ(form->grid()->GetCurrentRow(), 0);
    EXPECT_EQ(form->grid()->GetSelEnd().row, 1);
    // Each per-base column has to grow together with the rows; otherwise its quantities would no
    // longer line up with the materials.
    target->Adj.forEach([&](const Dj& d) { EXPECT_EQ(d.djsl.size(), static_cast<std::size_t>(rows + 2)); });
    EXPECT_TRUE(modified());

    // Damaged data is refused with its message and changes nothing.
    fw::TransferData damaged;
    // The length is given explicitly, and two bytes are too few for a list of rows. The format
    // name is right, so the refusal comes from reading the content, not from the format being
    // unknown.
    damaged.set(std::string(TransferFormats::kMaterialRows), std::string("\x01\x02", 2));
    drop.pDataObject = &damaged;
    // This row value means a drop in the space under the rows, so a valid payload would be
    // accepted here as well.
    drop.row = kDropBelowLastRow;
    form->onGridNotify(drop);
    EXPECT_EQ(target->Azc.count(), rows + 2);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().back(), QStringLiteral("Drop MY_ZCARRAY failed"));
}

// A drag of the summary grid's rows that the runner drops back on the same grid.
struct DropBack : fw::DragRunner {
    // Must be set before the drag starts, since run uses it without a check.
    ZcbHzForm* form = nullptr;
    int dropRow = 0;
    bool dragging = false;
    // The drop is delivered from inside the drag, before the effect is returned. The form
    // therefore sees it while it is still the source, and that is how it can tell a move of its
    // own rows from rows coming from elsewhere.
    fw::DropEffect run(QWidget*, const fw::TransferData& carried, fw::DropEffects) override {
        dragging = form->isDragging();
        grid::NM_VGRID drop;
        drop.hdr.code = grid::VGN_DROP;
        drop.row = dropRow;
        drop.text = "DROPEFFECT_MOVE";
        drop.pDataObject = &carried;
        form->onGridNotify(drop);
        return fw::DropEffect::Move;
    }
};

TEST_F(MaterialTableWidgets, RowsMovedWithinTheSummaryGridLandWhereTheyWereDropped) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    // The rows are dropped on row 8, so nine are needed for that row to exist.
    ASSERT_GE(table->Azc.count(), 9);
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(2));
    ZcbHzForm* form = view->summary()->summaryForm();
    // Names and per-base quantities are copied before the drag, since the move reorders the very
    // lists they come from.
    std::vector<std::string> names;
    table->Azc.forEach([&](const Zc& z) { names.push_back(z.mc); });
    std::vector<float> perBase;
    for (int row = 0; row < table->Azc.count(); ++row) perBase.push_back(table->Adj.at(0)->djsl[std::size_t(row)]);

    DropBack drag;
    drag.form = form;
    drag.dropRow = 8;
    // The runner is a local object registered globally, so it is taken out again right after the
    // drag, before it goes out of scope.
    fw::setDragRunner(&drag);
    // Cells are given as column, then row: this selects rows 5 and 6.
    form->grid()->control().SetSelection({1, 5}, {1, 6});
    form->grid()->control().BeginDrag();
    fw::setDragRunner(nullptr);

    EXPECT_TRUE(drag.dragging);
    EXPECT_FALSE(form->isDragging());
    ASSERT_EQ(table->Azc.count(), static_cast<int>(names.size()));
    std::vector<std::string> expected = names;
    // The rows land in front of the old row 8, so of rows 5, 6, 7 the order becomes 7, 5, 6. The
    // moved pair ends at 6 and 7, not at 8 and 9, because taking it out moves row 7 up by two.
    std::rotate(expected.begin() + 5, expected.begin() + 7, expected.begin() + 8);
    std::vector<std::string> now;
    table->Azc.forEach([&](const Zc& z) { now.push_back(z.mc); });
    EXPECT_EQ(now, expected);
    // The quantities per base move with their material: what stood in rows 5 and 6 is now in rows
    // 6 and 7.
    EXPECT_FLOAT_EQ(table->Adj.at(0)->djsl[6], perBase[5]);
    EXPECT_FLOAT_EQ(table->Adj.at(0)->djsl[7], perBase[6]);
    // The first of the moved rows is current at its new place.
    EXPECT_EQ(form->grid()->GetCurrentRow(), 6);
    // The shared drag state must be cleared when the drag ends, or a later drop could take this
    // grid for its source.
    EXPECT_EQ(shell::TreeDragState::current().sourceTree(), nullptr);
    EXPECT_TRUE(modified());
}

// A drag of the summary grid's rows that the runner drops on a node of the tree.
struct DropOnNode : fw::DragRunner {
    shell::HTreeView* tree = nullptr;
    shell::TreeNode* target = nullptr;
    // The tree is called as if the mouse were released over the node. Its refusal becomes the
    // effect None, so the source would not take a failed drop for a copy.
    fw::DropEffect run(QWidget*, const fw::TransferData& carried, fw::DropEffects) override {
        return tree->DropData(carried, target) ? fw::DropEffect::Copy : fw::DropEffect::None;
    }
};

TEST_F(MaterialTableWidgets, RowsDraggedOntoAnotherTablesNodeAreCopiedThereAndShown) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    const Zcb* source = node->recordAs<Zcb>();
    shell::TreeNode* other = nullptr;
    // The last table that is not the source becomes the target.
    for (shell::TreeNode* n : tableNodes())
        if (n != node) other = n;
    ASSERT_NE(other, nullptr);
    const Zcb* target = other->recordAs<Zcb>();
    const int sourceRows = source->Azc.count();
    const int targetRows = target->Azc.count();
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(2));

    DropOnNode drag;
    drag.tree = tree();
    drag.target = other;
    fw::setDragRunner(&drag);
    view->summary()->summaryForm()->grid()->control().SetSelection({1, 0}, {1, 1});
    view->summary()->summaryForm()->grid()->control().BeginDrag();
    fw::setDragRunner(nullptr);

    EXPECT_EQ(source->Azc.count(), sourceRows);  // the source keeps its rows
    ASSERT_EQ(target->Azc.count(), targetRows + 2);
    // Rows dropped on a node are appended, so the first copied one has the index that was the row
    // count before.
    EXPECT_EQ(target->Azc.at(targetRows)->mc, source->Azc.at(0)->mc);
    EXPECT_EQ(tree()->selected(), other);
    EXPECT_EQ(doc->m_pCurZcb, target);
    // The drop changes the selected node during the drag, so the view on top is asked for again
    // and the earlier pointer is not relied on.
    auto* shown = qobject_cast<ZcbView*>(frame->GetUpperView());
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->summary()->isDraggingRows());
    EXPECT_EQ(shown->summary()->summaryForm()->grid()->GetRowCount(), targetRows + 2);
    // The first of the appended rows is current, which shows the user where the copies went.
    EXPECT_EQ(shown->summary()->summaryForm()->grid()->GetCurrentRow(), targetRows);
    EXPECT_TRUE(modified());
}

TEST_F(MaterialTableWidgets, GenerationDialogPreselectsTheKindAndDetailsConvertConcrete) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    table->lx = 4;  // a stringing table
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(1));
    ZcbDjForm* form = view->perBase()->perBaseForm();

    // 生成材料表: the stringing kind is chosen, with an empty list; the fitting kind lists
    // every fitting ticked. Cancel generates nothing.
    int listed = -1;
    bool stringing = false;
    // The dialog's controls exist only while it runs, so the values are read inside the callback
    // and carried out through captured variables.
    ui.answerDialog([&](fw::DialogBase& d) {
        stringing = d.controlAs<QRadioButton>(IDC_CLBSET_STRINGING)->isChecked();
        // Clicking the kind refills the list, so the count is taken after the click.
        d.clickButton(IDC_CLBSET_FITTING);
        listed = d.controlAs<QListWidget>(IDC_CLBSET_LIST)->count();
        return fw::IDCANCEL;
    });
    const int rows = table->Azc.count();
    ASSERT_TRUE(form->router().execute(IDC_ZCBDJ_GENERATE));
    EXPECT_TRUE(stringing);
    EXPECT_EQ(listed, doc->m_jjList.Ajj.count());
    EXPECT_EQ(table->Azc.count(), rows);
    // The table's kind was set directly in the record above, so the flag would be raised here only
    // by the dialog, and cancelling it must not do that.
    EXPECT_FALSE(modified());

    // 设置单基名称及数量: a new column named in the dialog with a concrete volume, then 生成基础;
    // the conversion dialog is cancelled and its choices count all the same.
    const std::size_t columns = table->Adj.size();
    // Two dialogs are scripted before the command: this callback serves the details dialog, and
    // the one queued after it serves the conversion dialog, which opens from within this one at
    // the 生成基础 click.
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& details = static_cast<ZcbMxDlg&>(d);
        d.show();  // the grid edits in place only on screen
        d.activateWindow();
        d.clickButton(IDC_ZCBMX_ADD);
        // A new entry is added at the end. Each row of this grid stands for one per-base column,
        // so its index equals the number of columns before.
        const int row = details.grid()->GetRowCount() - 1;
        EXPECT_EQ(row, static_cast<int>(columns));
        // The cells are found by their keys in the layout, so the typing follows the layout's
        // order of columns whatever it is.
        const GridSet* set = gridSetting(*doc, kBaseDetailsGridId);
        for (int i = 0; i < set->Alayout.count(); ++i) {
            const std::string key = set->Alayout.at(i)->sjl;
            if (key == "名称") type(details.grid(), i, row, "试验基础");
            if (key == "数量") type(details.grid(), i, row, "2");
            if (key == "混凝土方量") type(details.grid(), i, row, "1.5");
        }
        d.clickButton(IDC_ZCBMX_GENERATE);
        return d.endResult();
    });
    ui.answerDialog([](fw::DialogBase&) { return fw::IDCANCEL; });
    ASSERT_TRUE(form->router().execute(IDC_ZCBDJ_DETAILS));
    // True only if the scripted answers were taken, which proves that the conversion dialog really
    // opened.
    EXPECT_TRUE(ui.scriptUsed());
    ASSERT_EQ(table->Adj.size(), columns + 1);
    const Dj* added = table->Adj.at(static_cast<int>(columns));
    EXPECT_EQ(added->mc, "试验基础");
    EXPECT_EQ(added->js, 2);
    // A separator row and at least one concrete row must have been added, so the index rows + 1
    // used below is valid.
    ASSERT_GT(table->Azc.count(), rows + 1);
    EXPECT_EQ(table->Azc.at(rows)->mc, kBaseConcreteSeparator);
    EXPECT_EQ(table->Azc.at(rows + 1)->mc, "  基础混凝土");
    EXPECT_NEAR(table->Azc.at(rows + 1)->sl, 3.0, 1e-6);  // 1.5 m3 per base, 2 bases
    // The form reloads its grid after the dialog: one more per-base column stands after the
    // layout's columns, and the generated rows are shown.
    EXPECT_EQ(form->grid()->GetColumns()->GetCount(),
              gridSetting(*doc, kPerBaseGridId)->Alayout.count() + static_cast<int>(columns) + 1);
    EXPECT_EQ(form->grid()->GetRowCount(), table->Azc.count());
    EXPECT_TRUE(modified());
}

TEST_F(MaterialTableWidgets, RegeneratingATableAsksFirstAndCancelKeepsItsRows) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    table->lx = 3;  // tower materials: no conversion dialog comes before the question
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(1));
    ZcbDjForm* form = view->perBase()->perBaseForm();
    const int rows = table->Azc.count();
    ASSERT_GT(rows, 0);

    bool regenerate = false;
    // The settings dialog comes first and is confirmed; the question about the existing rows
    // follows and gets the Cancel queued below.
    ui.answerDialog([&](fw::DialogBase& d) {
        regenerate = d.controlAs<QRadioButton>(IDC_CLBSET_REGENERATE)->isChecked();
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    ui.answer(fw::IDCANCEL);
    ASSERT_TRUE(form->router().execute(IDC_ZCBDJ_GENERATE));
    EXPECT_TRUE(regenerate);  // preselected
    EXPECT_TRUE(ui.scriptUsed());
    ASSERT_FALSE(ui.messages().isEmpty());
    // Just the start of the message is compared: it has to name the table and the number of rows
    // that would be lost.
    EXPECT_TRUE(ui.messages().last().startsWith(QStringLiteral("重新生成将删除装材表“%1”现有的 %2 行，")
                                                    .arg(QString::fromStdString(table->mc))
                                                    .arg(rows)));
    EXPECT_EQ(table->Azc.count(), rows);  // Cancel: the rows stay
    EXPECT_EQ(form->grid()->GetRowCount(), rows);
}

TEST_F(MaterialTableWidgets, EnterInTheDetailsDialogIsItsOkAndAddsNoRow) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(1));
    ZcbDjForm* form = view->perBase()->perBaseForm();

    // Enter on the grid, no cell being edited: the dialog ends as with 确定; no row button
    // (增加 stands first) is pressed by it.
    const std::size_t columns = table->Adj.size();
    int rowsAfterEnter = -1;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& details = static_cast<ZcbMxDlg&>(d);
        d.show();
        d.activateWindow();
        details.grid()->setFocus();
        // Qt gives the main Enter key and the one on the number pad different codes, and both are
        // tried. sendEvent delivers at once and does not take ownership, so an event on the stack
        // will do.
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(details.grid(), &press);
        }
        rowsAfterEnter = details.grid()->GetRowCount();
        return d.endResult();
    });
    ASSERT_TRUE(form->router().execute(IDC_ZCBDJ_DETAILS));
    EXPECT_TRUE(ui.scriptUsed());
    // One row per existing column means that neither key press reached the 增加 button.
    EXPECT_EQ(rowsAfterEnter, static_cast<int>(columns));
    EXPECT_EQ(table->Adj.size(), columns);
    EXPECT_TRUE(modified());  // 确定 applies the columns
}

TEST_F(MaterialTableWidgets, TheNameRenamesTheNodeAndThePaneAppendsToTheGridPageOnTop) {
    shell::TreeNode* node = perBaseTableNode();
    ASSERT_NE(node, nullptr);
    Zcb* table = node->recordAs<Zcb>();
    ZcbView* view = showTable(node);
    ASSERT_NE(view, nullptr);
    QLineEdit* name = view->attributes()->nameEdit();
    EXPECT_FALSE(name->isReadOnly());
    HintProbe other;
    // The probe joins the document's views here, after the table is shown, so the hints of opening
    // the view are not counted.
    other.setDocument(frame->budget());
    name->setFocus();
    name->selectAll();
    // Inserting over the whole selection replaces the name in one step. That is one change and so
    // one hint; typing character by character would give more.
    name->insert(QStringLiteral("新名称"));
    EXPECT_EQ(table->mc, "新名称");
    EXPECT_EQ(node->text(), "新名称");
    EXPECT_TRUE(modified());
    // The other views hear of it (the item page lists the tables by name).
    ASSERT_EQ(other.hints.size(), 1u);
    EXPECT_EQ(other.hints[0].kind, ChangeKind::RecordChanged);
    EXPECT_TRUE(other.hints[0].concerns(table));
    // Under a unit project (the same-screen pane) the name is the project's business.
    doc->m_bItemNodeSelected = true;
    // The flag is set directly in the document, which tells no view, so the pages are refreshed by
    // hand to take it up.
    view->RefreshPages();
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_FALSE(view->attributes()->remarksEdit()->isReadOnly());
    // The flag is put back and the pages refreshed, so the rest of the test runs on a table that
    // can be renamed again.
    doc->m_bItemNodeSelected = false;
    view->RefreshPages();

    // The pane appends to the table shown whichever tab is on top; a grid page on top
    // shows the row as its current one, the others show it when they come on top.
    for (int page : {0, 1, 2}) {
        ASSERT_TRUE(view->SetActivePage(page));
        const std::optional<MaterialTarget> target = materialTarget(view);
        ASSERT_TRUE(target.has_value()) << page;
        // The count is read anew in each pass, since each pass leaves the table one row longer.
        const int rows = table->Azc.count();
        auto material = std::make_unique<Zc>();
        material->mc = "拉线盘";
        // Earlier steps have already marked the budget as changed. Clearing the flag makes the
        // check below prove that this append raises it.
        frame->budget()->setModifiedFlag(false);
        // The target takes ownership of the material and returns the index of its new row, which
        // for an append is the former row count.
        EXPECT_EQ(target->append(std::move(material)), rows);
        EXPECT_TRUE(modified()) << page;
        EXPECT_EQ(table->Azc.at(rows)->mc, "拉线盘");
        table->Adj.forEach([&](const Dj& d) { EXPECT_EQ(d.djsl.size(), static_cast<std::size_t>(rows + 1)); });
        // The attribute page has no grid, so the new row is looked for by going to page 2, which
        // has to load it when it comes on top.
        if (page == 0) {
            ASSERT_TRUE(view->SetActivePage(2));
            EXPECT_EQ(view->activeGridForm()->grid()->GetRowCount(), rows + 1);
            continue;
        }
        CVirtualGridCtrl* grid = view->activeGridForm()->grid();
        EXPECT_EQ(grid->GetRowCount(), rows + 1);
        EXPECT_EQ(grid->GetCurrentRow(), rows);
    }
}

// A click into a grid page makes its form the active view; 导出 from the menu still
// exports the table the view shows, from every tab.
TEST_F(MaterialTableWidgets, ExportRunsFromEveryTabOfTheTableView) {
    ZcbView* view = showTable(perBaseTableNode());
    ASSERT_NE(view, nullptr);
    // Focus changes take effect in an active window, and the active view follows the focus, so the
    // frame is activated before the loop.
    frame->activate();
    for (int page : {0, 1, 2}) {
        ASSERT_TRUE(view->SetActivePage(page));
        // The cast gives both branches a common pointer type, as the conditional operator
        // requires.
        QWidget* control = page == 0 ? static_cast<QWidget*>(view->attributes()->remarksEdit())
                                     : view->activeGridForm()->grid();
        control->setFocus();
        // Pending focus events are worked off first, so the frame has settled on its active view
        // before the command is sent.
        QApplication::processEvents();
        if (page > 0) {
            EXPECT_EQ(frame->activeView(), view->activeGridForm()) << page;
        }
        // Each page gets a file name of its own; with a shared one the existence check would be
        // satisfied by the file of an earlier pass.
        const QString file = dir.filePath(QStringLiteral("导出%1.zcb").arg(page));
        ui.answerFile(file);
        // The command goes through the main frame, as from the menu, and not straight to the view
        // as in the other tests. It must find the table view even when a grid form is the active
        // view.
        EXPECT_TRUE(shell::CMainFrame::instance()->router().query(ID_DATA_EXPORT).isEnabled()) << page;
        EXPECT_TRUE(shell::CMainFrame::instance()->executeCommand(ID_DATA_EXPORT)) << page;
        EXPECT_TRUE(QFile::exists(file)) << page;
    }
}

// The table's name and remarks take no character the budget's file cannot keep: composed
// into either, it is refused with the character named, and the table keeps its name.
TEST_F(MaterialTableWidgets, TheNameAndRemarksRefuseTextTheFileCannotKeep) {
    ZcbView* view = showTable(tableNodes().front());
    ASSERT_NE(view, nullptr);
    const Zcb* table = tableNodes().front()->recordAs<Zcb>();
    const std::string name = table->mc;
    for (QLineEdit* box : {view->attributes()->nameEdit(), view->attributes()->remarksEdit()}) {
        const QString before = box->text();
        box->setFocus();
        // The text arrives as an input method commits it, in one piece. This character takes two
        // UTF-16 units, so both have to be refused together, leaving no half behind.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("𠮷"));
        QApplication::sendEvent(box, &commit);
        // Events posted while the text was refused are worked off before the box is compared with
        // its former content.
        QApplication::processEvents();
        EXPECT_EQ(box->text(), before);
    }
    EXPECT_EQ(table->mc, name);
    // The whole list is compared: one message for each of the two boxes and no others.
    EXPECT_EQ(ui.messages(), QStringList(2, QStringLiteral("“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。")));
    // A refused entry must leave no trace, so the budget does not count as changed either.
    EXPECT_FALSE(modified());
}

}  // namespace
}  // namespace lumo::line
