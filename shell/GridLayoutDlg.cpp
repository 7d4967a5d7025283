/*
 * Runs the modal dialog that edits the column layouts of a budget's grids, one grid row per
 * column. The grid control asks for its cells through onGridNotify, which passes each question,
 * typed text, click or colour on to the GridLayoutEditor, whose working copies take the edits. The
 * command handlers change those copies and then bring the cursor and the painted rows into line
 * with them. A cell edit still open has to be ended before the rows are exchanged or the copies
 * committed. Only onOk writes the copies back, and m_bChanged carries the outcome to the caller.
 */
#include "shell/GridLayoutDlg.h"

#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "grid/GridBuild.h"
#include "grid/VirtualGridCtrl.h"
#include "model/SystemData.h"
#include "shell/BudgetDocument.h"
#include "shell/GridLayoutEditor.h"
#include "shell/ShellIds.h"

namespace lumo::shell {

namespace {

// A stored colour has red in its lowest byte, then green, then blue: 0xFF8000 gives red 0, green
// 128, blue 255.
QColor qColour(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
// The inverse of qColour; alpha is dropped, so red 0, green 128, blue 255 gives 0xFF8000 again.
int storedColour(const QColor& colour) { return colour.red() | colour.green() << 8 | colour.blue() << 16; }

}  // namespace

GridLayoutDlg::GridLayoutDlg(BudgetDocument& document, int gridId, QWidget* parent)
    : WithCommands(parent, IDD_GRID_LAYOUT),
      document_(document),
      editor_(std::make_unique<GridLayoutEditor>(document.vordDoc(), g_grid_LayoutCatalog, gridId)) {
    setWindowTitle(QStringLiteral("表格布局设置"));
    resize(760, 420);

    grid_ = new grid::CVirtualGridCtrl(this, IDC_LAYOUT_GRID);
    addControl(IDC_LAYOUT_GRID, grid_);

    auto* list = new QComboBox;
    list->setMinimumWidth(140);
    addControl(IDC_GRID_LIST, list);
    // This signal also comes when code changes the index, so filling the list has to block it.
    connect(list, &QComboBox::currentIndexChanged, this, [this] { sendCommand(IDC_GRID_LIST); });

    // The grid takes the room; the list and the buttons stay at the top right, OK and Cancel
    // at the bottom right.
    auto* side = new QVBoxLayout;
    side->addWidget(list);
    const std::pair<int, const char*> buttons[] = {{IDC_LAYOUT_MOVE_UP, "上移"},
                                                   {IDC_LAYOUT_MOVE_DOWN, "下移"},
                                                   {IDC_LAYOUT_RELOAD, "重新载入布局"},
                                                   {IDC_LAYOUT_RELOAD_ALL, "全部重新载入"}};
    for (const auto& [id, caption] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(caption));
        // In a QDialog push buttons are auto-default, so Enter could otherwise trigger a move or a
        // reload.
        button->setAutoDefault(false);
        side->addWidget(button);
        addControl(id, button);
    }
    side->addStretch(1);
    QDialogButtonBox* okCancel = createOkCancel();
    okCancel->setOrientation(Qt::Vertical);
    side->addWidget(okCancel);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(side);
}

// Defined here because the header only forward-declares GridLayoutEditor, and unique_ptr needs the
// complete type to delete it.
GridLayoutDlg::~GridLayoutDlg() = default;

const fw::CommandTable& GridLayoutDlg::commands() {
    static const fw::CommandTable table = handlers()
                                              .on(IDC_LAYOUT_MOVE_UP, &GridLayoutDlg::onMoveUp)
                                              .on(IDC_LAYOUT_MOVE_DOWN, &GridLayoutDlg::onMoveDown)
                                              .on(IDC_LAYOUT_RELOAD, &GridLayoutDlg::onReload)
                                              .on(IDC_LAYOUT_RELOAD_ALL, &GridLayoutDlg::onReloadAll)
                                              .on(IDC_GRID_LIST, &GridLayoutDlg::onGridSelected);
    return table;
}

bool GridLayoutDlg::onInitDialog() {
    // The dialog's own columns, header and settings come from the column catalogue, as a
    // list form's come from its grid settings.
    grid::BuildGridColumns(grid_->control(), editor_->catalogue(), &GridLayoutEditor::pickList);

    auto* list = controlAs<QComboBox>(IDC_GRID_LIST);
    {
        // Adding the first item to an empty combo box makes it current. Unblocked, that would send
        // IDC_GRID_LIST and could switch the editor to the first grid before the loop reaches the
        // one asked for.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const GridChoice& choice : GridLayoutEditor::gridChoices()) {
            list->addItem(QString::fromStdString(choice.name), choice.id);
            // The grid being edited is the one shown as chosen.
            if (choice.id == editor_->gridId()) list->setCurrentIndex(list->count() - 1);
        }
        // A grid missing from the list shows no choice, rather than the first entry that Qt
        // selected by itself.
        if (list->findData(editor_->gridId()) < 0) list->setCurrentIndex(-1);
    }
    refreshGrid();
    return true;
}

void GridLayoutDlg::refreshGrid() {
    // Read before the row count goes to 0, since emptying the grid can lose the cursor.
    const grid::GridCell cursor = grid_->GetCurrentCell();
    const int rows = editor_->rowCount();
    // With 8 rows, an old row 12 becomes 7 and a row of -1 becomes 0; without rows the result is
    // -1 and no cursor is set.
    const int row = GridLayoutEditor::keepRowInside(cursor.row, rows);
    // Through no rows, so that every cell is asked again.
    grid_->SetRowCount(0);
    grid_->SetRowCount(rows);
    if (row < 0) return;
    const int lastColumn = grid_->GetColumns()->GetCount() - 1;
    // The cursor stays off the fixed columns: with one fixed column, column 0 becomes 1. The inner
    // max keeps the upper bound at 0 when there are no columns, as std::clamp needs bounds in
    // order.
    const int col = std::clamp(std::max(cursor.col, grid_->GetFixedCount()), 0, std::max(lastColumn, 0));
    grid_->SetCurrentCell({col, row});
}

void GridLayoutDlg::followMove(int from, int to) {
    grid_->SetCurrentCell({std::max(grid_->GetCurrentColumn(), grid_->GetFixedCount()), to});
    grid_->InvalidateRow(from);
    grid_->InvalidateRow(to);
}

void GridLayoutDlg::onMoveUp() {
    int row = grid_->GetCurrentRow();
    // moveUp changes `row` itself, so the old place is kept: from row 3, `from` stays 3 and `row`
    // becomes 2. On the first row, or with no row, it returns false and nothing is repainted.
    const int from = row;
    if (editor_->moveUp(row)) followMove(from, row);
}

void GridLayoutDlg::onMoveDown() {
    int row = grid_->GetCurrentRow();
    const int from = row;
    if (editor_->moveDown(row)) followMove(from, row);
}

void GridLayoutDlg::reload(bool all) {
    grid_->control().CancelEdit();
    // A failed open returns before any copy is touched, so the edits made so far survive the
    // message. A successful reload changes only the copies, and Cancel still discards it.
    if (!editor_->reload(all)) {
        fw::ui().messageBox(QString::fromUtf8(GridLayoutEditor::kCannotOpenGridDat), QString(), fw::Buttons::Ok,
                            fw::Icon::Warning, this);
        return;
    }
    refreshGrid();
}

void GridLayoutDlg::onReload() { reload(false); }

void GridLayoutDlg::onReloadAll() { reload(true); }

void GridLayoutDlg::onGridSelected() {
    const auto* list = controlAs<QComboBox>(IDC_GRID_LIST);
    if (!list || list->currentIndex() < 0) return;
    // An open edit belongs to a row of the grid being left. Edits already stored stay in that
    // grid's copy, and OK commits them along with the others.
    grid_->control().CancelEdit();
    if (editor_->selectGrid(list->currentData().toInt())) refreshGrid();
}

void GridLayoutDlg::onOk() {
    // A text still in the editor counts as typed; a refused one keeps the dialog open.
    if (grid_->control().IsEditing() && !grid_->control().SetEditing(false)) return;
    // commit compares stored forms, so a column moved up and back down counts as no change.
    // Changes to the column catalogue are written too but do not set the result.
    m_bChanged = editor_->commit();
    if (m_bChanged) document_.setModifiedFlag(true);
    endDialog(fw::IDOK);
}

void GridLayoutDlg::onCancel() {
    // The text in the editor is dropped with the rest, without a refusal on the way out.
    grid_->control().CancelEdit();
    fw::DialogBase::onCancel();
}

void GridLayoutDlg::onGridNotify(grid::NM_VGRID& nm) {
    using namespace lumo::grid;
    switch (nm.hdr.code) {
    case VGN_GETDISPINFO:
        if (nm.mask & VGIF_TEXT) nm.text = editor_->cellText(nm.col, nm.row);
        // Rows past the last layout keep the grid's own colours; cellColours would still answer
        // for them from the catalogue.
        if ((nm.mask & VGIF_COLORS) && nm.pDC && nm.row < editor_->rowCount()) {
            const LayoutCellColours colours = editor_->cellColours(nm.col, nm.row);
            nm.pDC->SetTextColor(GridColor(colours.text));
            if (colours.background) nm.pDC->SetBkColor(GridColor(*colours.background));
        }
        break;
    case VGN_SETEDITTEXT: {
        const LayoutEdit edit = editor_->setCellText(nm.col, nm.row, nm.text);
        if (edit.kind == LayoutEdit::Kind::Refused) {
            fw::ui().messageBox(QString::fromStdString(edit.message), QString(), fw::Buttons::Ok,
                                fw::Icon::Warning, this);
            nm.refused = true;
        } else {
            // Reads back what the layout now holds: a width typed as "0" shows blank, and an
            // unknown alignment name gives way to the former one. "12a" as a width is refused
            // above.
            nm.text = editor_->cellText(nm.col, nm.row);
        }
        break;
    }
    case VGN_GETCHECKSTATE:
        nm.checkState = editor_->checkState(nm.col, nm.row) ? VGCS_CHECKED : VGCS_UNCHECKED;
        break;
    case VGN_CHECKCLICK:
        if (editor_->toggleCheck(nm.col, nm.row)) grid_->InvalidateCell({nm.col, nm.row});
        break;
    case VGN_EDITBUTTONCLICK: {
        grid_->control().CancelEdit();
        // Without a layout in the row, colour() would return 0 and the chooser would open on
        // black.
        if (!editor_->isColourColumn(nm.col) || nm.row >= editor_->rowCount()) break;
        QColor colour = qColour(editor_->colour(nm.col, nm.row));
        if (fw::ui().chooseColor(colour, this) && colour.isValid() &&
            editor_->setColour(nm.col, nm.row, storedColour(colour)))
            grid_->InvalidateRow(nm.row);
        break;
    }
    case VGN_COLUMNRESIZED:
        // In this notification `row` is passed on as the new width. It goes straight into the
        // catalogue as well as its copy, so it outlasts Cancel.
        editor_->storeDialogColumnWidth(nm.col, nm.row);
        break;
    case VGN_FROZENRESIZED:
        editor_->storeDialogFrozenCount(nm.col);
        break;
    default:
        break;
    }
}

bool runGridLayoutDialog(BudgetDocument& document, int gridId, QWidget* parent) {
    GridLayoutDlg dialog(document, gridId, parent);
    // The result of doModal is not needed: m_bChanged stays false after Cancel and after an OK
    // that altered no budget grid.
    dialog.doModal();
    return dialog.m_bChanged;
}

}  // namespace lumo::shell
