// Rows dragged within a grid and between grids, through the framework's drag runner: the
// drop row and effect the owner is told, refused drops, drag groups, and no drag state
// left behind however a drag ends; rows from another running copy of the program.
#include <QMimeData>
#include <QMouseEvent>

#include "fw/CommandIds.h"
#include "fw/Transfer.h"
#include "fw/tests/ForeignDrag.h"
#include "fw/tests/ShowFocused.h"
#include "grid/tests/GridWidgetFixture.h"

namespace lumo::grid::test {
namespace {

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint centre(CVirtualGridCtrl* grid, GridCell cell) {
    const GridRect r = grid->control().GetCellRect(cell);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A drag that ends nowhere: the rows were let go outside every grid.
class NowhereRunner : public fw::DragRunner {
public:
    fw::DropEffect run(QWidget*, const fw::TransferData&, fw::DropEffects) override {
        EXPECT_NE(CVirtualGridCtrl::dragSource(), nullptr);
        return fw::DropEffect::None;
    }
};

// A form whose grid drags its selected rows under "Lumo_test" and takes drops.
struct DragForm : RecordingForm {
    int dropRow = -99;
    std::string dropEffect;
    std::string dropped;
    int dragFirst = -1;
    int dragLast = -1;
    fw::DropEffect result = fw::DropEffect::None;

    DragForm() {
        answer = [this](NM_VGRID& nm) {
            if (nm.hdr.code == VGN_BEGINDRAG) {
                dragFirst = nm.row;
                dragLast = nm.col;
                fw::TransferData data;
                data.set("Lumo_test", join("rows ", std::to_string(nm.row), "-", std::to_string(nm.col)));
                result = fw::startDrag(grid, data, fw::DropEffect::Copy | fw::DropEffect::Move);
            }
            if (nm.hdr.code == VGN_DROP) {
                dropRow = nm.row;
                dropEffect = nm.text;
                dropped = nm.pDataObject ? nm.pDataObject->get("Lumo_test") : std::string();
            }
        };
        build(4, 6);
        grid->SetFixedCount(1);
        grid->SetCurrentCell({1, 0});
    }

    // Selects rows 1 and 2 by their fixed cells, presses on them again and moves: the drag
    // starts.
    void dragRows() {
        QWidget* v = grid->viewport();
        sendMouse(v, QEvent::MouseButtonPress, centre(grid, {0, 1}), Qt::LeftButton);
        sendMouse(v, QEvent::MouseMove, centre(grid, {0, 2}), Qt::LeftButton);
        sendMouse(v, QEvent::MouseButtonRelease, centre(grid, {0, 2}), Qt::NoButton);
        sendMouse(v, QEvent::MouseButtonPress, centre(grid, {0, 1}), Qt::LeftButton);
        sendMouse(v, QEvent::MouseMove, centre(grid, {0, 3}), Qt::LeftButton);
        sendMouse(v, QEvent::MouseButtonRelease, centre(grid, {0, 3}), Qt::NoButton);
    }
};

class GridDragTest : public ::testing::Test {
protected:
    void TearDown() override { fw::setDragRunner(nullptr); }
};

TEST_F(GridDragTest, RowsDroppedBelowTheLastRowArriveAtRowMinusTwo) {
    DragForm form;
    const GridRect last = form.grid->control().GetRowRect(5);
    fw::DirectDragRunner runner(form.grid->dropTarget(), QPoint(100, last.bottom + 10));
    fw::setDragRunner(&runner);
    form.dragRows();
    EXPECT_EQ(form.dragFirst, 1);
    EXPECT_EQ(form.dragLast, 2);
    EXPECT_EQ(form.dropRow, -2);
    EXPECT_EQ(form.dropEffect, "DROPEFFECT_MOVE");
    EXPECT_EQ(form.dropped, "rows 1-2");
    EXPECT_EQ(form.result, fw::DropEffect::Move);
    EXPECT_EQ(CVirtualGridCtrl::dragSource(), nullptr);
    EXPECT_FALSE(form.grid->control().IsDragging());
}

TEST_F(GridDragTest, RowsDroppedOnTheirOwnSelectionWithoutCtrlAreRefused) {
    DragForm form;
    fw::DirectDragRunner onThemselves(form.grid->dropTarget(), centre(form.grid, {2, 2}));
    fw::setDragRunner(&onThemselves);
    form.dragRows();
    EXPECT_EQ(form.dragFirst, 1);
    EXPECT_EQ(form.dropRow, -99);
    EXPECT_EQ(form.result, fw::DropEffect::None);
    EXPECT_TRUE(form.grid->control().GetDropMarkRect().isEmpty());
    // With Ctrl onto their first row they are copied.
    fw::DirectDragRunner copy(form.grid->dropTarget(), centre(form.grid, {2, 1}), Qt::ControlModifier);
    fw::setDragRunner(&copy);
    form.dragRows();
    EXPECT_EQ(form.dropRow, 1);
    EXPECT_EQ(form.dropEffect, "DROPEFFECT_COPY");
}

TEST_F(GridDragTest, ADragThatEndsOutsideEveryGridLeavesNoDragStateBehind) {
    DragForm form;
    NowhereRunner nowhere;
    fw::setDragRunner(&nowhere);
    form.dragRows();
    EXPECT_EQ(form.dragFirst, 1);
    EXPECT_EQ(form.dropRow, -99);
    EXPECT_EQ(CVirtualGridCtrl::dragSource(), nullptr);
    EXPECT_FALSE(form.grid->control().IsDragging());
    // A later drag over the grid from elsewhere is not taken for one of its rows.
    fw::TransferData data;
    EXPECT_EQ(form.grid->dropTarget().dragOver(data, centre(form.grid, {1, 1}), Qt::NoModifier, fw::DropEffect::Copy),
              fw::DropEffect::None);
}

TEST_F(GridDragTest, RowsGoOnlyToAGridOfTheSameDragGroup) {
    DragForm source;
    RecordingForm other;
    int dropRow = -99;
    other.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_DROP) dropRow = nm.row;
    };
    other.build(3, 4);
    ASSERT_TRUE(fw::test::showFocused(source, source.grid));
    source.grid->SetDragGroup("Lumo_dearray");
    other.grid->SetDragGroup("Lumo_qfbarray");
    fw::DirectDragRunner runner(other.grid->dropTarget(), centre(other.grid, {1, 2}));
    fw::setDragRunner(&runner);
    source.dragRows();
    EXPECT_EQ(source.dragFirst, 1);
    EXPECT_EQ(dropRow, -99);
    other.grid->SetDragGroup("Lumo_dearray");
    source.dragRows();
    EXPECT_EQ(dropRow, 2);
    EXPECT_EQ(source.result, fw::DropEffect::Copy);  // another grid copies
}

// Rows dragged from another running copy of the program: no grid of this process is their
// source, and the window system may carry a move.
TEST_F(GridDragTest, RowsFromAnotherProcessAreCopiedOnlyOntoAGridOfTheirFormat) {
    const QString format = QStringLiteral("application/x-lumo-Lumo_test");
    DragForm form;
    form.grid->SetDragFormat("Lumo_test");
    QMimeData rows;
    rows.setData(format, QByteArray("rows 0-1"));
    EXPECT_TRUE(fw::test::deliverForeignDrag(form.grid->viewport(), rows, centre(form.grid, {2, 3}), Qt::MoveAction));
    EXPECT_EQ(form.dropRow, 3);
    EXPECT_EQ(form.dropEffect, "DROPEFFECT_COPY");
    EXPECT_EQ(form.dropped, "rows 0-1");
    EXPECT_TRUE(form.grid->control().GetDropMarkRect().isEmpty());

    // Rows of another kind, and rows over a grid that names no format, are refused.
    struct Case {
        const char* gridFormat;
        QString offered;
    };
    for (const Case& c : {Case{"Lumo_test", QStringLiteral("application/x-lumo-Lumo_other")}, Case{"", format}}) {
        DragForm other;
        other.grid->SetDragFormat(c.gridFormat);
        QMimeData data;
        data.setData(c.offered, QByteArray("rows 0-1"));
        EXPECT_FALSE(fw::test::deliverForeignDrag(other.grid->viewport(), data, centre(other.grid, {2, 3}),
                                                  Qt::CopyAction))
            << c.gridFormat;
        EXPECT_EQ(other.dropRow, -99);
        EXPECT_TRUE(other.grid->control().GetDropMarkRect().isEmpty());
    }
}

TEST_F(GridDragTest, ASelectionCopiedFromOneGridPastesIntoAnother) {
    RecordingForm from;
    from.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = join("数", std::to_string(nm.row * 10 + nm.col));
    };
    from.build(3, 4);
    from.grid->SetSelection({1, 1}, {2, 2});
    EXPECT_TRUE(from.grid->sendCommand(fw::ID_EDIT_COPY));
    RecordingForm to;
    std::vector<std::string> stored;
    to.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_SETEDITTEXT) stored.push_back(join(std::to_string(nm.col), ",", std::to_string(nm.row), "=", nm.text));
    };
    to.build(3, 4);
    to.grid->SetAllowEdit(true);
    to.grid->SetCurrentCell({0, 2});
    EXPECT_TRUE(to.grid->sendCommand(fw::ID_EDIT_PASTE));
    EXPECT_EQ(stored, (std::vector<std::string>{"0,2=数11", "1,2=数12", "0,3=数21", "1,3=数22"}));
}

}  // namespace
}  // namespace lumo::grid::test
