// The program on a dense screen: the test script runs this program on an X server at
// QT_SCALE_FACTOR=2, where every pixel of a window is two device pixels each way and the
// screen (1280 x 1024) is 640 x 512 pixels. The tower list's row lines are whole, the report
// printing window is held to the screen with its buttons on it, and its preview and the report
// designer draw the page at the screen's own resolution.
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

#include "fw/CommandIds.h"
#include "grid/GridPainter.h"
#include "grid/VirtualGridCtrl.h"
#include "line/LineViews.h"
#include "project/ProjectViews.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportPrintDlg.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo {
namespace {

class DenseScreen : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        if (qApp->devicePixelRatio() < 2) GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2 (see app/tests/CMakeLists.txt)";
        openSample([] {
            line::registerLineViews();
            project::registerProjectViews();
        });
        if (HasFatalFailure()) return;
        fw::MainFrameBase* main = app->frame();
        // The whole screen, as maximised (xvfb-run has no window manager to maximise it).
        main->setGeometry(main->screen()->availableGeometry());
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // What the screen shows of `widget`, in device pixels.
    static QImage onScreen(QWidget* widget) {
        QApplication::processEvents();
        const QPoint at = widget->mapToGlobal(QPoint(0, 0)) - widget->screen()->geometry().topLeft();
        return widget->screen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
    }
};

// Every row line of the tower list, at every column in view, is the lines' colour on both
// of its device pixel rows: nothing the window held before shows through.
TEST_F(DenseScreen, TheTowerListDrawsItsRowLinesWhole) {
    shell::TreeNode* towers = tree()->towersNode();
    ASSERT_NE(towers, nullptr);
    tree()->SelectNode(towers);
    QTest::mouseClick(tree()->treeWidget()->viewport(), Qt::LeftButton, {}, tree()->nodeRect(towers).center());
    grid::CVirtualGridCtrl* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (auto* g : frame->findChildren<grid::CVirtualGridCtrl*>())
            if (g->isVisible() && g->GetRowCount() >= 5 && (!list || g->mapTo(frame, QPoint()).y() < list->mapTo(frame, QPoint()).y()))
                list = g;
        return list != nullptr;
    }));
    const grid::GridControl& grid = list->control();
    QWidget* viewport = list->viewport();
    const QImage image = onScreen(viewport);
    ASSERT_EQ(image.width(), 2 * viewport->width());
    const QColor line = grid::qcolor(grid.m_palette.gridLine);
    const int fixedRight = grid.GetClientRect().left + grid.GetFixedWidth();
    // The cells left of the grid's scroll bar (on a screen this small the bar may stand over
    // the grid's right edge).
    const int barLeft = viewport->mapFromGlobal(list->verticalScrollBar()->mapToGlobal(QPoint())).x();
    const QRect shown(0, 0, std::min(viewport->width(), barLeft), viewport->height());
    int checked = 0;
    const int current = grid.GetCurrentCell().row;
    int rows = 0;
    for (int r = grid.GetScrollPosV(); r < grid.GetRowCount() && grid.GetRowRect(r).bottom <= shown.bottom() + 1; ++r) {
        if (r == current || r + 1 == current) continue;  // the current cell's frame may stand on its lines
        ++rows;
        const int y = grid.GetRowRect(r).bottom - 1;
        // Along each cell, between the column lines.
        for (int c = 0; c < grid.GetColumns()->GetCount(); ++c) {
            const grid::GridRect cell = grid.GetCellRect({c, r});
            for (int x = std::max(cell.left, fixedRight) + 1; x < std::min(cell.right - 2, shown.right()); ++x)
                for (int d : {2 * y, 2 * y + 1}) {
                    ASSERT_EQ(image.pixelColor(2 * x, d), line) << "row " << r << " at " << x << ", device row " << d;
                    ++checked;
                }
        }
    }
    EXPECT_GE(rows, 2);
    EXPECT_GT(checked, 1000);
}

// The report printing window asks for more than 640 x 512 pixels: it fits the screen, and
// 连续打印 is on it. The page of its preview, and of the report designer opened from it, is
// drawn at two device pixels a pixel.
TEST_F(DenseScreen, TheReportPrintingWindowFitsTheScreenAndDrawsItsPageSharp) {
    report::ReportPrintDlg dialog(*doc, app->frame());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect available = dialog.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(dialog.frameGeometry()));
    EXPECT_LE(dialog.minimumWidth(), available.width());
    EXPECT_LE(dialog.minimumHeight(), available.height());
    QWidget* batch = dialog.control(report::ReportPrintDlg::kBatchPrint);
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(available.contains(QRect(batch->mapToGlobal(QPoint(0, 0)), batch->size())));

    // 总预算表 opened with a double click, as a person opens it.
    QListWidget* reports = dialog.reportList();
    const QList<QListWidgetItem*> found = reports->findItems(QStringLiteral("总预算表"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    reports->scrollToItem(found.front());
    const QPoint at = reports->visualItemRect(found.front()).center();
    QTest::mouseClick(reports->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(reports->viewport(), Qt::LeftButton, {}, at);
    report::PageView* page = dialog.printViewer()->pageView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.printViewer()->pageCount() > 0 && !page->pageImage().isNull(); }));
    const QImage& image = page->pageImage();
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_NEAR(image.width(), 2 * page->width(), 2);
    EXPECT_NEAR(image.height(), 2 * page->height(), 2);

    // The report designer draws its page as sharp.
    bool designed = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& designer = dynamic_cast<report::ReportDesignerDialog&>(d);
        const QImage& drawn = designer.pageView()->image();
        EXPECT_EQ(drawn.devicePixelRatio(), 2.0);
        EXPECT_NEAR(drawn.width(), 2 * designer.pageView()->width(), 2);
        EXPECT_NEAR(drawn.height(), 2 * designer.pageView()->height(), 2);
        designed = true;
        return fw::IDCANCEL;
    });
    dialog.clickButton(report::ReportPrintDlg::kDesigner);
    EXPECT_TRUE(designed);
}

}  // namespace
}  // namespace lumo
