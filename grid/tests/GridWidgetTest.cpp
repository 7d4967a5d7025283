// The grid window offscreen: what painting asks the owner, check boxes and colours as
// they come out in pixels, title tips, nested notifications and an owner that deletes
// its form in a handler.
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

#include "grid/GridLook.h"
#include "grid/GridPainter.h"
#include "grid/TitleTipWnd.h"
#include "fw/tests/ShowFocused.h"
#include "grid/tests/GridWidgetFixture.h"

namespace lumo::grid::test {
namespace {

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, QPoint pos) {
    sendMouse(w, QEvent::MouseButtonPress, pos);
    sendMouse(w, QEvent::MouseButtonRelease, pos);
}

// The centre of a cell on the screen.
QPoint centre(CVirtualGridCtrl* grid, GridCell cell) {
    const GridRect r = grid->control().GetCellRect(cell);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST(GridWidgetTest, TheFontAndHeightsOfTheGridSettingsFitEachOther) {
    const QFont font = gridFont();
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(kGridFontFamily));
    const int line = QFontMetrics(font).height();
    // Top indent, the line and the grid line fit a row; the line fits a header level.
    EXPECT_LE(2 + line + 1, kGridRowHeight);
    EXPECT_LE(line + 4, kGridHeaderHeight);
}

TEST(GridWidgetTest, ANumberThatDoesNotFitShowsHashesAndNeverAnotherNumber) {
    const QFontMetrics metrics(gridFont());
    // 1230.000, 4800.000 and 0.000 cut to their last digits all read "…0.000".
    for (const char* number : {"1230.000", "4800.000", "-12345678", "1e5"}) {
        const QString amount = QString::fromLatin1(number);
        const int width = metrics.horizontalAdvance(amount) - 1;
        for (int alignment : {kAlignLeft, kAlignRight, kAlignCenter})
            EXPECT_EQ(GridPainter::fitText(amount, metrics, width, alignment, true), QStringLiteral("###")) << number;
        EXPECT_EQ(GridPainter::fitText(amount, metrics, width + 1, kAlignRight, true), amount);
    }
    // Text is cut as text: the end of a right-aligned one stays, a left-aligned one ends
    // with an ellipsis (or is plainly clipped without it).
    const QString unit = QStringLiteral("t·km 35kV");
    const QString right = GridPainter::fitText(unit, metrics, metrics.horizontalAdvance(unit) / 2, kAlignRight, true);
    EXPECT_TRUE(right.startsWith(QChar(0x2026))) << right.toStdString();
    const QString name = QStringLiteral("杆塔型式组立形式");
    const int width = metrics.horizontalAdvance(name) / 2;
    EXPECT_TRUE(GridPainter::fitText(name, metrics, width, kAlignLeft, true).endsWith(QChar(0x2026)));
    EXPECT_EQ(GridPainter::fitText(name, metrics, width, kAlignLeft, false), name);  // plainly clipped
}

// A logical pixel is two device pixels on a screen at 200 % (one and a half at 150 %). The
// grid paints without erasing first, so a device pixel it leaves out shows whatever the
// window held there before: every one is painted, in either style of grid lines, and each
// row line is whole in the lines' colour.
TEST(GridWidgetTest, EveryDevicePixelIsPaintedAtAnyPixelRatio) {
    RecordingForm form;
    form.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = "N8、…";
    };
    form.build(4, 30);
    form.grid->SetCurrentCell({1, 2});
    const QColor stale(255, 0, 255);
    const QColor line = qcolor(form.grid->control().m_palette.gridLine);
    for (int style : {VGGL_HORZ | VGGL_VERT, VGGL_HORZ | VGGL_VERT | VGGL_DOTTED}) {
        form.grid->control().m_nGridStyle = style;
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " at " << ratio);
            QWidget* viewport = form.grid->viewport();
            QImage image(viewport->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(stale);
            viewport->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            int left = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) left += image.pixelColor(x, y) == stale;
            EXPECT_EQ(left, 0) << "device pixels left unpainted";
            if (style & VGGL_DOTTED) continue;
            const int x = static_cast<int>(centre(form.grid, {2, 0}).x() * ratio);
            for (int r = 0; r < 5; ++r) {
                const int y = form.grid->control().GetRowRect(r).bottom - 1;  // the row's line
                for (int d = static_cast<int>(std::ceil(y * ratio)); d < static_cast<int>(std::ceil((y + 1) * ratio)); ++d)
                    EXPECT_EQ(image.pixelColor(x, d), line) << "row " << r << ", device row " << d;
            }
        }
    }
}

TEST(GridWidgetTest, ASelectedCellNeverAsksForColoursAndAnOtherAsksTwice) {
    RecordingForm form;
    form.build(4, 10);
    form.grid->SetCurrentCell({1, 2});
    const QImage image = form.shot();
    auto colourQueries = [&](GridCell cell) {
        int n = 0;
        for (const Heard& h : form.of(VGN_GETDISPINFO, VGIF_COLORS)) n += h.col == cell.col && h.row == cell.row;
        return n;
    };
    EXPECT_EQ(colourQueries({1, 2}), 0);
    EXPECT_EQ(colourQueries({0, 0}), 2);
    EXPECT_EQ(colourQueries({3, 9}), 2);
    // The selected cell is highlighted, the others are not.
    const GridPalette& pal = form.grid->control().m_palette;
    const GridRect selected = form.grid->control().GetCellRect({1, 2});
    EXPECT_EQ(image.pixelColor(selected.right - 10, selected.top + 10), qcolor(pal.highlight));
    const GridRect other = form.grid->control().GetCellRect({2, 2});
    EXPECT_EQ(image.pixelColor(other.right - 10, other.top + 10), qcolor(pal.window));
}

TEST(GridWidgetTest, OnlyTheRowsInViewOfAHundredThousandAreAsked) {
    RecordingForm form;
    form.build(5, 100000);
    form.grid->SetCurrentCell({0, 50000});
    form.shot();
    ASSERT_FALSE(form.heard.empty());
    const int first = form.grid->control().GetScrollPosV();
    const int inView = form.grid->control().m_nVisibleRows;
    for (const Heard& h : form.heard)
        if (h.code == VGN_GETDISPINFO) {
            EXPECT_GE(h.row, first);
            EXPECT_LT(h.row, first + inView);
        }
}

TEST(GridWidgetTest, AReadOnlyCheckColumnDrawsItsBoxOverTheCellAnEditableOneAtTheLeft) {
    RecordingForm form;
    const QColor yellow(255, 255, 160);
    form.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_COLORS && nm.col > 0) nm.pDC->SetBkColor(rgb(255, 255, 160));
    };
    form.build(3, 3);
    form.grid->SetCheckBoxes(true);
    form.grid->GetColumn(1)->SetCheckKind(VGCK_CHECKBOX);
    form.grid->GetColumn(1)->SetReadOnly(true);
    form.grid->GetColumn(2)->SetCheckKind(VGCK_CHECKBOX);
    form.grid->SetCurrentCell({0, 0});
    const QImage image = form.shot();
    const QColor box = qcolor(form.grid->control().m_palette.window);
    const GridRect readOnly = form.grid->control().GetCellRect({1, 1});
    const GridRect editable = form.grid->control().GetCellRect({2, 1});
    const int y = (readOnly.top + readOnly.bottom) / 2;
    EXPECT_EQ(image.pixelColor((readOnly.left + readOnly.right) / 2, y), box);
    EXPECT_EQ(image.pixelColor(readOnly.left + 8, y), yellow);
    EXPECT_EQ(image.pixelColor(editable.left + 8, y), box);
    EXPECT_EQ(image.pixelColor((editable.left + editable.right) / 2, y), yellow);
    // The owner was asked for the check states of the cells it drew.
    EXPECT_FALSE(form.of(VGN_GETCHECKSTATE).empty());
}

TEST(GridWidgetTest, ANestedNotificationLeavesTheOuterRecordIntact) {
    RecordingForm form;
    int rowSeen = -9;
    std::string textSeen = "unset";
    form.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = join("R", std::to_string(nm.row));
        if (nm.hdr.code == VGN_ROWCHANGED) {
            // The owner reads a cell of the grid while it handles the row change.
            EXPECT_EQ(form.grid->control().GetCellText({0, 7}), "R7");
            form.grid->InvalidateRow(7);
            rowSeen = nm.row;
            textSeen = nm.text;
        }
    };
    form.build(3, 10);
    form.grid->SetCurrentCell({1, 1});
    click(form.grid->viewport(), centre(form.grid, {1, 4}));
    EXPECT_EQ(rowSeen, 4);
    EXPECT_EQ(textSeen, "");
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 4}));
}

TEST(GridWidgetTest, ATitleTipShowsOnlyForACutText) {
    RecordingForm form;
    form.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT)
            nm.text = nm.col == 0 ? "短" : "架空输电线路工程杆塔明细表";
    };
    form.build(3, 5);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    sendMouse(form.grid->viewport(), QEvent::MouseMove, centre(form.grid, {0, 1}), Qt::NoButton);
    EXPECT_TRUE(!form.grid->titleTip() || !form.grid->titleTip()->isVisible());
    sendMouse(form.grid->viewport(), QEvent::MouseMove, centre(form.grid, {1, 1}), Qt::NoButton);
    ASSERT_NE(form.grid->titleTip(), nullptr);
    EXPECT_TRUE(form.grid->titleTip()->isVisible());
    EXPECT_EQ(form.grid->titleTip()->text(), QStringLiteral("架空输电线路工程杆塔明细表"));
    // It stands where the cell is, as wide as the text needs.
    const GridRect cell = form.grid->control().GetCellRect({1, 1});
    EXPECT_EQ(form.grid->titleTip()->geometry().topLeft(), form.grid->viewport()->mapToGlobal(QPoint(cell.left, cell.top)));
    EXPECT_GT(form.grid->titleTip()->width(), cell.right - cell.left);
    // Back on a text that fits, the tip goes.
    sendMouse(form.grid->viewport(), QEvent::MouseMove, centre(form.grid, {0, 2}), Qt::NoButton);
    EXPECT_FALSE(form.grid->titleTip()->isVisible());
}

TEST(GridWidgetTest, AClickOnTheTipReachesTheCellBelow) {
    RecordingForm form;
    form.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = "架空输电线路工程杆塔明细表";
    };
    form.build(3, 5);
    form.grid->SetCurrentCell({0, 0});
    const QPoint at = centre(form.grid, {1, 3});
    sendMouse(form.grid->viewport(), QEvent::MouseMove, at, Qt::NoButton);
    TitleTipWnd* tip = form.grid->titleTip();
    ASSERT_TRUE(tip && tip->isVisible());
    const QPoint onTip = tip->mapFromGlobal(form.grid->viewport()->mapToGlobal(at));
    sendMouse(tip, QEvent::MouseButtonPress, onTip);
    EXPECT_FALSE(tip->isVisible());
    QApplication::processEvents();  // the press was posted to the grid
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 3}));
}

// An owner that deletes its form (and the grid in it) when the row changes.
class SelfDeletingForm : public QWidget, public GridOwner {
public:
    CVirtualGridCtrl* grid = new CVirtualGridCtrl(this, 1105);
    void onGridNotify(NM_VGRID& nm) override {
        if (nm.hdr.code == VGN_ROWCHANGED) delete this;
    }
};

TEST(GridWidgetTest, TheGridSurvivesAnOwnerThatDeletesItsFormInAHandler) {
    QPointer<SelfDeletingForm> form = new SelfDeletingForm;
    form->resize(300, 200);
    form->grid->setGeometry(0, 0, 300, 200);
    for (int c = 0; c < 3; ++c) form->grid->AddColumn("", 60, kAlignLeft);
    form->grid->SetRowCount(5);
    ASSERT_TRUE(fw::test::showFocused(*form, form->grid));
    form->grid->SetCurrentCell({1, 0});  // the same row: no notice
    ASSERT_TRUE(form);
    // Through an operation the owner calls ...
    QPointer<CVirtualGridCtrl> grid = form->grid;
    grid->SetCurrentCell({1, 3});
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(grid.isNull());

    // ... and through a click.
    form = new SelfDeletingForm;
    form->resize(300, 200);
    form->grid->setGeometry(0, 0, 300, 200);
    for (int c = 0; c < 3; ++c) form->grid->AddColumn("", 60, kAlignLeft);
    form->grid->SetRowCount(5);
    ASSERT_TRUE(fw::test::showFocused(*form, form->grid));
    form->grid->SetCurrentCell({1, 0});
    QWidget* viewport = form->grid->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, centre(form->grid, {1, 3}));
    EXPECT_TRUE(form.isNull());
    fw::test::flushDeletes();
}

void sendKey(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(to, &press);
}

TEST(GridWidgetTest, ScrollingByMovingPixelsLeavesNoOldHighlightBehind) {
    RecordingForm form;
    form.build(4, 100);
    form.grid->SetCurrentCell({1, 0});
    const int lastInView = form.grid->control().GetScrollPageV() - 1;
    form.grid->SetCurrentCell({1, lastInView});
    form.onScreen();
    // Down from the last whole row scrolls by one row: the pixels move up and only the
    // row coming into view is painted.
    form.heard.clear();
    sendKey(form.grid, Qt::Key_Down);
    const QImage image = form.onScreen();
    EXPECT_EQ(form.grid->control().GetScrollPosV(), 1);
    int textQueries = 0;
    for (const Heard& h : form.of(VGN_GETDISPINFO, VGIF_TEXT)) textQueries += h.col == 0;
    EXPECT_LE(textQueries, 3) << "more rows were painted than came into view";
    const GridPalette& pal = form.grid->control().m_palette;
    int highlighted = 0;
    for (int r = 1; r <= lastInView + 1; ++r) {
        const GridRect cell = form.grid->control().GetCellRect({1, r});
        if (image.pixelColor(cell.right - 8, cell.top + 8) == qcolor(pal.highlight)) {
            ++highlighted;
            EXPECT_EQ(r, lastInView + 1);
        }
    }
    EXPECT_EQ(highlighted, 1);
}

// A grid without a current cell (no rows yet) that has the keyboard frames its cells' area
// in the colour of the current cell's frame, all round; the frame goes with the keyboard.
TEST(GridWidgetTest, AnEmptyGridWithTheKeyboardFramesItsCells) {
    RecordingForm form;
    form.build(3, 0);
    ASSERT_TRUE(form.grid->control().GetCurrentCell().isNone());
    ASSERT_TRUE(form.grid->hasFocus());
    const GridRect cells = form.grid->control().GetGridRect();
    const QColor frame = qcolor(form.grid->control().m_palette.windowText);
    const int midX = (cells.left + cells.right) / 2;
    const int midY = (cells.top + cells.bottom) / 2;
    const QPoint edges[] = {{cells.left, midY}, {cells.right - 1, midY}, {midX, cells.top}, {midX, cells.bottom - 1}};
    const QImage focused = form.onScreen();
    for (QPoint at : edges) EXPECT_EQ(focused.pixelColor(at), frame) << at.x() << "," << at.y();
    form.grid->clearFocus();
    const QImage unfocused = form.onScreen();
    for (QPoint at : edges) EXPECT_NE(unfocused.pixelColor(at), frame) << at.x() << "," << at.y();
}

TEST(GridWidgetTest, TheScrollBarsMoveTheRowsAndColumnsInView) {
    RecordingForm form;
    form.build(12, 1000000);
    QScrollBar* v = form.grid->verticalScrollBar();
    EXPECT_EQ(v->maximum(), 1000000 - form.grid->control().GetScrollPageV());
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form.grid->control().GetScrollPosV(), 1);
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);  // a page of the scroll bar is 100 rows
    EXPECT_EQ(form.grid->control().GetScrollPosV(), 101);
    v->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(form.grid->control().GetScrollPosV(), v->maximum());
    EXPECT_EQ(v->value(), v->maximum());
    form.shot();
    for (const Heard& h : form.heard) {
        if (h.code == VGN_GETDISPINFO) {
            EXPECT_GT(h.row, 999980);
        }
    }
    QScrollBar* h = form.grid->horizontalScrollBar();
    h->setValue(100);
    EXPECT_EQ(form.grid->control().GetScrollPosH(), 100);
}

}  // namespace
}  // namespace lumo::grid::test
