// Every grid of the shipped sample budget, as the estimator meets it: each node of the tree
// shown, each tab of its views on top, with the norm editor pane open. A number that does
// not fit its column shows as "###"; the shipped column widths must let every number of
// the sample (and the widest an estimator types into a price), every caption of the headers
// and every text but free prose show whole, and the tree must show the labels of its upper
// branches whole.
#include <QApplication>
#include <QFontMetrics>
#include <QTreeView>

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grid/GridColumns.h"
#include "grid/GridHeader.h"
#include "grid/GridLook.h"
#include "grid/GridPainter.h"
#include "grid/VirtualGridCtrl.h"
#include "line/LineViews.h"
#include "model/NumberText.h"
#include "project/ProjectViews.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "propertygrid/PropertyGrid.h"
#include "shell/PropertyView.h"
#include "shell/ShellIds.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::project {
namespace {

// Free prose (remarks, descriptions, formulas) may be longer than its column: it is cut, with
// the whole text in the title tip. Every other text of the sample (names, classes, tower
// numbers, the choices of lists) shows whole at the shipped widths.
const std::set<std::string> kFreeTexts = {"备注", "说明", "调整说明", "计算公式"};
// Free prose that shows whole none the less, by the tree node that shows the grid and the
// column's caption.
const std::set<std::pair<std::string, std::string>> kWholeTexts = {
    {"装材列表", "备注"},  // the tables' notes
};
// The widest number an estimator types into a column, besides the sample's own: the price of
// a tonne of tower steel or of a piece of equipment.
const std::map<std::string, std::string> kWidestTyped = {
    {"预算单价", "45000.000"}, {"原价", "45000.000"}, {"市场价", "45000.000"}};

// The caption of a column's own (lowest) header section.
std::string columnCaption(const grid::CGridHeader& header, int col) {
    for (const grid::CGridHeaderSection* section : header.AllSections())
        if (section->IsLeaf() && section->GetColumnIndex() == col) return section->GetCaption();
    return {};
}

class SampleGrids : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        openSample([] {
            registerProjectViews();
            line::registerLineViews();
        });
    }

    // The numbers of every shown grid that do not fit their columns.
    void checkShownGrids(const std::string& where) {
        for (grid::CVirtualGridCtrl* g : frame->findChildren<grid::CVirtualGridCtrl*>()) {
            if (!g->isVisible() || !seen_.insert(g).second) continue;
            grid::GridControl& c = g->control();
            const QFontMetrics metrics(g->fontOf(grid::GridFont::Cells));
            for (int col = c.GetFixedCount(); col < c.GetColumns()->GetCount(); ++col) {
                const grid::CGridColumn* column = c.GetColumn(col);
                if (column->GetVisibleWidth() == 0) continue;
                const std::string caption = columnCaption(*c.GetHeader(), col);
                const bool wholeText = kFreeTexts.count(caption) == 0 || kWholeTexts.count({node_, caption}) > 0;
                const auto typed = kWidestTyped.find(caption);
                const int typedRow = typed == kWidestTyped.end() ? -1 : c.GetRowCount();
                for (int row = 0; row < c.GetRowCount() || row == typedRow; ++row) {
                    const std::string text = row == typedRow ? typed->second : c.GetCellText({col, row});
                    const int room = column->GetVisibleWidth() - c.m_nGridLineWidth -
                                     c.GetTextIndent({col, row}).x - c.m_nTextIndentRight;
                    if (!isNumberText(text)) {
                        const int needs = metrics.horizontalAdvance(QString::fromStdString(text));
                        if (wholeText && needs > room)
                            cut_.insert(where + " / " + caption + ": " + text + " needs " +
                                        std::to_string(needs + column->GetVisibleWidth() - room) + " of " +
                                        std::to_string(column->GetVisibleWidth()));
                        continue;
                    }
                    if (grid::GridPainter::fitText(QString::fromStdString(text), metrics, room,
                                                   column->GetAlignment(), true) == QStringLiteral("###"))
                        cut_.insert(where + " / " + g->parentWidget()->metaObject()->className() + " / " +
                                    "column " + std::to_string(col) + ": " + text + " needs " +
                                    std::to_string(metrics.horizontalAdvance(QString::fromStdString(text)) +
                                                   column->GetVisibleWidth() - room) +
                                    " of " + std::to_string(column->GetVisibleWidth()));
                }
            }
        }
        // The header captions, the upper level of two-level captions included, between the
        // header's text margins.
        for (grid::CVirtualGridCtrl* g : frame->findChildren<grid::CVirtualGridCtrl*>()) {
            if (!g->isVisible() || !seenHeaders_.insert(g).second) continue;
            grid::CGridHeader& header = *g->control().GetHeader();
            const QFontMetrics metrics(g->fontOf(grid::GridFont::Header));
            constexpr int kHeaderTextMargin = grid::GridPainter::kHeaderTextMargin;
            for (const grid::CGridHeaderSection* section : header.AllSections()) {
                const QString caption = QString::fromStdString(section->GetCaption());
                const int width = header.GetSectionRect(section).width();
                if (caption.isEmpty() || width <= 0 || section->GetWordWrap()) continue;
                if (metrics.horizontalAdvance(caption) > width - 2 * kHeaderTextMargin)
                    cut_.insert(where + " / " + g->parentWidget()->metaObject()->className() + " / caption " +
                                caption.toStdString() + " needs " +
                                std::to_string(metrics.horizontalAdvance(caption) + 2 * kHeaderTextMargin) + " of " +
                                std::to_string(width));
            }
        }
        for (shell::PropertyGrid* g : frame->findChildren<shell::PropertyGrid*>()) {
            if (!g->isVisible()) continue;
            for (std::size_t k = 0; k < g->model().categoryCount(); ++k) {
                shell::PropertyGridCategory& category = g->model().category(k);
                for (std::size_t i = 0; i < category.itemCount(); ++i)
                    if (g->shownValue(category.item(i)) == QStringLiteral("###"))
                        cut_.insert(where + " / property " + category.item(i).caption() + ": " +
                                    category.item(i).value());
            }
        }
    }

    void showEveryTab(const std::string& where) {
        for (fw::ViewBase* view : {frame->GetUpperView(), frame->GetLowerView()}) {
            auto* tabs = dynamic_cast<shell::CPropertyView*>(view);
            if (!tabs) continue;
            for (int page = 0; page < tabs->GetPageCount(); ++page) {
                if (!tabs->SetActivePage(page)) continue;
                QApplication::processEvents();
                seen_.clear();
                checkShownGrids(where + " [" + std::to_string(page) + "]");
            }
        }
        seen_.clear();
        checkShownGrids(where);
    }

    void visit(shell::TreeNode* node, const std::string& path) {
        tree()->SelectNode(node);
        node_ = node->text();
        QApplication::processEvents();
        showEveryTab(path);
        for (int i = 0; i < node->childCount(); ++i) visit(node->child(i), path + "/" + node->child(i)->text());
    }

    std::string node_;  // the text of the tree node shown
    std::set<QObject*> seen_;
    std::set<QObject*> seenHeaders_;
    std::set<std::string> cut_;
};

TEST_F(SampleGrids, EveryNumberAndCaptionOfTheSampleFitsItsColumn) {
    frame->resize(1400, 900);
    frame->showPane(shell::IDP_NORM_EDITOR, true);
    visit(tree()->rootNode(), tree()->rootNode()->text());
    std::string all;
    for (const std::string& c : cut_) all += c + "\n";
    EXPECT_TRUE(cut_.empty()) << cut_.size() << " numbers show as ### or captions are cut:\n" << all;
}

// The root, its groups, the extended unit projects and their unit projects; the sub-items
// below them may need the column dragged wider.
TEST_F(SampleGrids, TheTreeShowsTheLabelsOfItsUpperBranchesWhole) {
    QTreeView* view = tree()->treeWidget();
    view->expandToDepth(3);
    QApplication::processEvents();
    const int width = view->viewport()->width();
    std::vector<std::string> cut;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < view->model()->rowCount(parent); ++row) {
            const QModelIndex index = view->model()->index(row, 0, parent);
            const QString text = index.data().toString();
            // The label starts after the icon; the text needs its width and a small margin.
            const QRect r = view->visualRect(index);
            const int right = r.left() + view->iconSize().width() + 8 + view->fontMetrics().horizontalAdvance(text);
            if (right > width) cut.push_back(text.toStdString());
            if (depth < 4) walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 1);
    std::string all;
    for (const std::string& c : cut) all += c + "\n";
    EXPECT_TRUE(cut.empty()) << "cut in a tree " << width << " pixels wide:\n" << all;
}

}  // namespace
}  // namespace lumo::project
