// 打印报表 of a budget window prints amounts that agree with the budget beside them: the
// window calculates the budget first, as 计算 does, lists the formulas that failed and
// leaves the budget unmodified. The report is printed here as the report printing dialog
// prints it: the budget's own 总预算表 entry fed by the report engine.
#include <QTreeWidget>

#include <string>
#include <vector>

#include "fw/CommandIds.h"
#include "model/Numbers.h"
#include "report/ReportDataKind.h"
#include "report/ReportEventSink.h"
#include "report/ReportObject.h"
#include "res/CommandIds.h"
#include "shell/CalcFailuresDlg.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::shell::test {
namespace {

// The 总预算表 of `doc`: for each printed row its 序号 with the texts of 合计 and 单位投资.
struct SummaryRow {
    std::string number, total, perUnit;
};

std::vector<SummaryRow> printSummary(CVordDoc& doc) {
    const PrintList* entry = nullptr;
    for (int i = 0; i < doc.m_aReports.count() && !entry; ++i)
        if (doc.m_aReports.at(i)->bbxh == report::RDK_SUMMARY) entry = doc.m_aReports.at(i);
    report::ReportObject engine;
    std::string message;
    engine.loadTemplateOrDefault(entry ? entry->mbwb : std::string(), report::RDK_SUMMARY, message);
    report::ReportPrintChoice choice;
    choice.kind = report::RDK_SUMMARY;
    report::ReportEventSink sink(engine, &doc, choice);
    engine.connectEvents(&sink);
    engine.generate();
    const std::vector<std::string>& columns = engine.generatedColumns();
    const auto column = [&](const char* name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name) return static_cast<int>(i);
        ADD_FAILURE() << "the 总预算表 prints no column " << name;
        return -1;
    };
    const int number = column("序号"), total = column("合计"), perUnit = column("单位投资");
    std::vector<SummaryRow> rows;
    const report::Report& printed = *engine.layout();
    for (int r = 0; r < static_cast<int>(printed.RowCount()); ++r)
        rows.push_back({printed.GetCellText(r, number), printed.GetCellText(r, total), printed.GetCellText(r, perUnit)});
    return rows;
}

xm* itemNamed(xms& items, const std::string& name) {
    for (int i = 0; i < items.GetSize(); ++i) {
        if (items.items.at(i)->mc == name) return items.items.at(i);
        if (xm* found = itemNamed(items.items.at(i)->Axm, name)) return found;
    }
    return nullptr;
}

class PrintReportTest : public SampleBudgetWindow {
protected:
    void SetUp() override {
        openSample([this] {
            registerFrameCommand(ID_REPORT_PRINT, [this](CChildFrame& f) {
                printed = printSummary(f.budget()->vordDoc());
                modifiedWhilePrinting = f.budget()->isModified();
            });
        });
    }
    void print() {
        frame->activate();
        ASSERT_TRUE(app->frame()->executeCommand(ID_REPORT_PRINT));
    }

    std::vector<SummaryRow> printed;
    bool modifiedWhilePrinting = true;
};

TEST_F(PrintReportTest, TheSummaryPrintsTheTotalsOfTheChangedLineAndQuantities) {
    // The line lengthened and the stringing norm's quantity typed to match; the length alone
    // moves no total, as the sample's norms keep their own quantities.
    const double length = 9;
    doc->m_gcInfo.xlcd = length;
    doc->m_docInfo.xlcd = length;  // as the line information form keeps both
    xm* stringing = itemNamed(doc->ZXMArray.at(0)->Axm, "导地线架设");
    ASSERT_NE(stringing, nullptr);
    ASSERT_GT(stringing->Ade.count(), 0);
    stringing->Ade.at(0)->sl = length;
    const int stale = doc->ZXMArray.at(0)->hj;
    // Saved: the budget is no longer modified, and the file holds the old totals.
    frame->budget()->setModifiedFlag(true);
    app->frame()->executeCommand(fw::ID_FILE_SAVE);
    ASSERT_FALSE(modified());

    // The same budget calculated apart.
    CVordDoc recalculated;
    recalculated.LoadFile(frame->budget()->pathName().toStdString());
    ASSERT_EQ(recalculated.ZXMArray.at(0)->hj, stale);
    ASSERT_TRUE(recalculated.CalcBudget().empty());
    ASSERT_NE(recalculated.ZXMArray.at(0)->hj, stale);

    print();
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(recalculated.ZXMArray.count()));
    for (int p = 0; p < recalculated.ZXMArray.count(); ++p) {
        SCOPED_TRACE(p);
        const double total = recalculated.ZXMArray.at(p)->hj;
        // In ten thousands of yuan; a project of no amount prints none.
        EXPECT_EQ(printed[static_cast<std::size_t>(p)].total, total != 0 ? formatFixed(total * 0.0001, 4) : "");
        EXPECT_EQ(printed[static_cast<std::size_t>(p)].perUnit, formatFixed(total / length, 0));
    }
    // The calculation marks nothing modified, and the views show the new amounts.
    EXPECT_FALSE(modifiedWhilePrinting);
    EXPECT_FALSE(modified());
    EXPECT_EQ(doc->ZXMArray.at(0)->hj, recalculated.ZXMArray.at(0)->hj);
    EXPECT_EQ(frame->calcFailures(), nullptr);
}

TEST_F(PrintReportTest, FailuresAreListedAndTheReportStillPrints) {
    xm* stringing = itemNamed(doc->ZXMArray.at(0)->Axm, "导地线架设");
    ASSERT_NE(stringing, nullptr);
    stringing->gs = "没有的名字*2";
    print();
    EXPECT_FALSE(printed.empty());
    CalcFailuresDlg* list = frame->calcFailures();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->list()->topLevelItemCount(), 1);
    EXPECT_EQ(list->list()->topLevelItem(0)->text(3), QStringLiteral("没有的名字*2"));
    EXPECT_FALSE(modified());
}

}  // namespace
}  // namespace lumo::shell::test
