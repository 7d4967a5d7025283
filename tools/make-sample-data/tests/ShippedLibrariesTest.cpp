// The libraries that the build writes into the program folder, found through filek.dat and
// read as the panes read them (a directly constructed document, LoadFile): the chapters,
// sections and rows the norm, material and generation panes show, with every text the panes
// look up in the system data found there.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ProgramFolder.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "tools/make-sample-data/LibrarySource.h"

namespace lumo {
namespace {

class ShippedLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        ScriptedPrompter loading;
        LoadSystemData(GetAppDir(), loading);
        ASSERT_TRUE(loading.shown.empty());
    }
    void TearDown() override { ClearSystemData(); }

    // The one library of a kind that filek.dat lists, read from the program folder.
    std::unique_ptr<CVordDoc> load(LibraryKind kind, const StringList& names) {
        EXPECT_EQ(names.size(), 1u);
        if (names.empty()) return nullptr;
        const std::string path = ListedLibraryPath(kind, names.front());
        EXPECT_TRUE(path.starts_with(GetAppDir())) << path;
        auto library = std::make_unique<CVordDoc>();
        library->LoadFile(path);
        EXPECT_EQ(library->m_docInfo.gcmc, names.front()) << "the library names itself as filek.dat does";
        return library;
    }

    // Every chapter holds sections, and every row of the library is in a section; returns the
    // rows in order.
    static std::vector<const de*> rowsOf(const CVordDoc& library) {
        std::vector<const de*> rows;
        EXPECT_GT(library.ZXMArray.count(), 0);
        library.ZXMArray.forEach([&](const zxm& chapter) { EXPECT_GT(chapter.Axm.GetSize(), 0) << chapter.mc; });
        std::set<int> ids;
        ForEachItem(library, [&](xm& section) {
            EXPECT_NE(section.mc, "");
            section.Ade.forEach([&](const de& row) {
                rows.push_back(&row);
                EXPECT_TRUE(ids.insert(row.id).second) << row.deh;
                EXPECT_LT(row.id, library.m_nNextDeId);
            });
        });
        return rows;
    }
};

std::vector<std::string> chapterNames(const CVordDoc& library) {
    std::vector<std::string> names;
    library.ZXMArray.forEach([&](const zxm& c) { names.push_back(c.mc); });
    return names;
}

TEST_F(ShippedLibrariesTest, NormLibraryHasTheChaptersAndNormsOfAnOverheadLine) {
    auto library = load(LibraryKind::Norm, g_filek_DekKeys);
    ASSERT_TRUE(library);
    EXPECT_FALSE(ListedLibraryCode(LibraryKind::Norm, g_filek_DekKeys.front()).empty());
    const std::vector<std::string> chapters = chapterNames(*library);
    for (const char* expected : {"工地运输", "土石方工程", "基础工程", "杆塔工程", "接地工程", "架线工程", "附件安装工程"})
        EXPECT_NE(std::find(chapters.begin(), chapters.end(), expected), chapters.end()) << expected;

    // The terrain references name rows of a budget made from the shipped template.
    CVordDoc budget;
    budget.LoadFile(appPath("Templet/" + g_filek_TempletValues.front()));
    std::set<std::string> numbers;
    const std::vector<const de*> norms = rowsOf(*library);
    EXPECT_GT(norms.size(), 60u);
    int commissioning = 0;
    for (const de* norm : norms) {
        SCOPED_TRACE(norm->deh + " " + norm->demc);
        EXPECT_TRUE(numbers.insert(norm->deh).second) << "norm numbers are unique";
        EXPECT_NE(norm->demc, "");
        EXPECT_NE(norm->dw, "");
        EXPECT_GT(norm->GetBasePrice(), 0);
        EXPECT_GT(norm->Arcj.count(), 0);
        EXPECT_EQ(norm->sl, 0);
        EXPECT_EQ(norm->scgs, "") << "a norm library carries no generation data";
        // The prices are what the consumption lines add up to.
        double price[4] = {}, workdays = 0;
        norm->Arcj.forEach([&](const rcj& line) {
            ASSERT_GE(line.int1, 1);
            ASSERT_LE(line.int1, 3);
            price[line.int1] += line.num1 * line.num2;
            if (line.int1 == 1) workdays += line.num1;
        });
        EXPECT_NEAR(norm->rg, price[1], 0.005);
        EXPECT_NEAR(norm->cl, price[2], 0.005);
        EXPECT_NEAR(norm->jx, price[3], 0.005);
        EXPECT_NEAR(norm->zhgr, workdays, 0.0005);
        // The pane's texts: terrain row, adjustment options, category.
        if (norm->dxtzlx > 0) {
            ASSERT_LE(norm->dxtzlx, budget.m_aDxxs.count());
            EXPECT_EQ(budget.m_aDxxs.at(norm->dxtzlx - 1)->id, norm->dxtzlx);
        }
        EXPECT_NE(GetAdjustOptionName(norm->rgdx), "");
        EXPECT_NE(GetAdjustOptionName(norm->cldx), "");
        EXPECT_NE(GetAdjustOptionName(norm->jxdx), "");
        EXPECT_NE(LookupKey(g_ysdata_NormCategoryKeys, g_ysdata_NormCategoryValues, std::to_string(norm->lb)), "");
        commissioning += norm->lb == 0;
    }
    EXPECT_GT(commissioning, 0) << "commissioning norms make the commissioning fee";
}

TEST_F(ShippedLibrariesTest, MaterialLibraryHoldsPricedMaterialsAndEquipment) {
    auto library = load(LibraryKind::Material, g_filek_ZckKeys);
    ASSERT_TRUE(library);
    EXPECT_FALSE(ListedLibraryCode(LibraryKind::Material, g_filek_ZckKeys.front()).empty());
    std::set<std::string> codes;
    int equipment = 0;
    const std::vector<const de*> rows = rowsOf(*library);
    EXPECT_GT(rows.size(), 40u);
    for (const de* row : rows) {
        SCOPED_TRACE(row->deh + " " + row->demc);
        EXPECT_TRUE(codes.insert(row->deh).second) << "material codes are unique";
        EXPECT_NE(row->demc, "");
        EXPECT_NE(row->dw, "");
        if (row->yslb < 0) {
            ++equipment;
            EXPECT_EQ(row->sbmc, row->demc);
            EXPECT_GT(row->sbdj, 0);
            EXPECT_EQ(row->zc, 0);
        } else {
            EXPECT_NE(GetTransportClassName(row->yslb), "") << "the pane shows the transport class by name";
            EXPECT_GT(row->zc, 0);
            EXPECT_GT(row->zcdz, 0) << "transport weights come from the unit weight";
        }
    }
    EXPECT_GT(equipment, 0);
    // A search of the 查询 tab finds names by what they hold.
    int insulators = 0;
    for (const de* row : rows) insulators += row->demc.find("XP-70") != std::string::npos;
    EXPECT_EQ(insulators, 1);
}

TEST_F(ShippedLibrariesTest, GenerationLibraryGeneratesTheTemplatesItemsFromTheNormLibrary) {
    auto library = load(LibraryKind::Generation, g_filek_SckKeys);
    auto norms = load(LibraryKind::Norm, g_filek_DekKeys);
    ASSERT_TRUE(library && norms);

    // Every unit project the estimator can pick is named as an item of the template, where
    // its rows are meant to go.
    CVordDoc budget;
    budget.LoadFile(appPath("Templet/" + g_filek_TempletValues.front()));
    std::set<std::string> items;
    ForEachItem(budget, [&](xm& item) { items.insert(item.mc); });
    library->ZXMArray.forEach([&](const zxm& chapter) {
        chapter.Axm.items.forEach([&](const xm& unit) {
            EXPECT_TRUE(items.count(unit.mc)) << unit.mc;
            EXPECT_GT(unit.Ade.count(), 0) << unit.mc;
            EXPECT_EQ(unit.Axm.GetSize(), 0) << "generation takes a unit project's own rows only";
        });
    });

    std::set<std::string> ranges;
    for (const de* row : rowsOf(*library)) {
        SCOPED_TRACE(row->deh + " " + row->scfw + " " + row->scgs + " | " + row->ztj + " | " + row->zitj);
        EXPECT_TRUE(IsGenerationRange(row->scfw));
        ranges.insert(row->scfw);
        const CalcFailures failures = CheckGenerationRow(*row);
        EXPECT_TRUE(failures.empty()) << failures.front().field << ": " << failures.front().message;
        // The row is the norm library's norm, prices and consumption lines included.
        const de* norm = FindLibraryRow(*norms, row->deh);
        ASSERT_NE(norm, nullptr);
        EXPECT_EQ(row->demc, norm->demc);
        EXPECT_EQ(row->dw, norm->dw);
        EXPECT_EQ(row->GetBasePrice(), norm->GetBasePrice());
        EXPECT_EQ(row->Arcj.count(), norm->Arcj.count());
    }
    EXPECT_EQ(ranges, (std::set<std::string>{"运输", "土方", "架线", "杆塔", "拉线", "基础装材", "垫层"}));
}

}  // namespace
}  // namespace lumo
