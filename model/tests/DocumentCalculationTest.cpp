#include <memory>

#include <gtest/gtest.h>

#include "model/VordDoc.h"

namespace lumo {
namespace {

// The document calculates over its own terrain rows, material tables, fee schedules and line
// data, and a calculation does not mark it modified.
TEST(DocumentCalculation, UsesTheDocumentsOwnRecords) {
    CVordDoc doc;
    auto terrain = std::make_unique<Dxxs>();
    terrain->tzxshj = 20;
    doc.m_aDxxs.add(std::move(terrain));
    auto table = std::make_unique<Zcb>();
    table->id = 2;
    auto material = std::make_unique<Zc>();
    material->sgsl = 1;
    material->ysdj = 10;
    table->Azc.add(std::move(material));
    doc.m_aZcb.add(std::move(table));
    auto scheme = std::make_unique<qfb>(1, "取费");
    auto fee = std::make_unique<qf>();
    fee->bm = "F";
    fee->gs = "DERG+DXRG+ZC";
    fee->azfl = 100;
    fee->hjx = 1;
    scheme->Aqf.add(std::move(fee));
    doc.m_aQfb.add(std::move(scheme));
    auto item = std::make_unique<xm>();
    item->qffa = 1;
    item->zcb = 2;
    auto row = std::make_unique<de>();
    row->sl = 1;
    row->rg = 50;
    row->dxtzlx = 1;
    item->Ade.add(std::move(row));
    auto project = std::make_unique<zxm>();
    project->Axm.Add(std::move(item));
    doc.ZXMArray.add(std::move(project));

    EXPECT_TRUE(doc.CalcBudget().empty());
    // DERG 50 + DXRG round(50 x 20 %) = 10 + ZC 10 (table 2) = 70, category 1: installation.
    EXPECT_EQ(doc.ZXMArray.at(0)->hj, 70);
    EXPECT_EQ(doc.ZXMArray.at(0)->az, 70);
    EXPECT_DOUBLE_EQ(doc.m_docInfo.hj, 70);
    EXPECT_FALSE(doc.IsModified());

    auto transport = std::make_unique<Ysl>();
    transport->yszl = 2.5;
    doc.m_aYsl.add(std::move(transport));
    de norm;
    norm.scfw = "运输";
    norm.scgs = "∑重量*2";
    EXPECT_TRUE(doc.CalcNormQuantity(norm).empty());
    EXPECT_DOUBLE_EQ(norm.sl, 5);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumo
