// The shared-row engine: rows shared by every owner, each owner's array kept index for index
// with them through insert, copy, delete and move, and short arrays from files normalised.
#include <gtest/gtest.h>

#include <functional>

#include "line/SharedRows.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/TowerRecords.h"

namespace lumo::line {
namespace {

std::unique_ptr<Zc> row(const char* name) {
    auto z = std::make_unique<Zc>();
    z->mc = name;
    return z;
}

std::unique_ptr<Gt> tower(std::vector<float> quantities) {
    auto t = std::make_unique<Gt>();
    t->Agtsl = std::move(quantities);
    return t;
}

std::vector<std::string> rowNames(const GtList& list) {
    std::vector<std::string> names;
    list.Agtzc.forEach([&](const Zc& z) { names.push_back(z.mc); });
    return names;
}

std::vector<std::vector<float>> quantities(const GtList& list) {
    std::vector<std::vector<float>> out;
    list.Agt.forEach([&](const Gt& t) { out.push_back(t.Agtsl); });
    return out;
}

// Three tower types share the tower-material rows A, B, C; the third one's array came short
// from a file.
TEST(SharedRows, EveryOwnerKeepsItsQuantityBesideItsRow) {
    GtList list;
    for (const char* name : {"A", "B", "C"}) list.Agtzc.add(row(name));
    list.Agt.add(tower({1, 2, 3}));
    list.Agt.add(tower({10, 20, 30}));
    list.Agt.add(tower({100}));

    struct Step {
        const char* what;
        std::function<void(SharedRows&)> op;
        std::vector<std::string> rows;
        std::vector<std::vector<float>> owners;
    } steps[] = {
        {"insert before B", [](SharedRows& s) { s.insertNew(1); },
         {"A", "", "B", "C"}, {{1, 0, 2, 3}, {10, 0, 20, 30}, {100, 0, 0, 0}}},
        {"copy B", [](SharedRows& s) { s.insertCopy(2); },
         {"A", "", "B", "B", "C"}, {{1, 0, 2, 2, 3}, {10, 0, 20, 20, 30}, {100, 0, 0, 0, 0}}},
        {"delete the new row", [](SharedRows& s) { s.remove(1); },
         {"A", "B", "B", "C"}, {{1, 2, 2, 3}, {10, 20, 20, 30}, {100, 0, 0, 0}}},
        {"move A down", [](SharedRows& s) { s.move(0, 1); },
         {"B", "A", "B", "C"}, {{2, 1, 2, 3}, {20, 10, 20, 30}, {0, 100, 0, 0}}},
        {"move it back up", [](SharedRows& s) { s.move(1, 0); },
         {"A", "B", "B", "C"}, {{1, 2, 2, 3}, {10, 20, 20, 30}, {100, 0, 0, 0}}},
        {"append", [](SharedRows& s) { s.insertNew(s.count()); },
         {"A", "B", "B", "C", ""}, {{1, 2, 2, 3, 0}, {10, 20, 20, 30, 0}, {100, 0, 0, 0, 0}}},
        {"delete all", [](SharedRows& s) { s.removeAll(); }, {}, {{}, {}, {}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SharedRows rows = towerMaterialRows(list);
        step.op(rows);
        EXPECT_EQ(rowNames(list), step.rows);
        EXPECT_EQ(quantities(list), step.owners);
    }
}

TEST(SharedRows, AMoveKeepsTheRowItselfAndShowingNormalisesNothing) {
    GtList list;
    list.Agtzc.add(row("A"));
    Zc* b = list.Agtzc.add(row("B"));
    list.Agt.add(tower({1}));  // short: the second entry is missing
    SharedRows rows = towerMaterialRows(list);
    EXPECT_TRUE(rows.anyOwnerUses(0));
    EXPECT_FALSE(rows.anyOwnerUses(1));  // a missing entry is 0
    EXPECT_EQ(list.Agt.at(0)->Agtsl.size(), 1u);
    rows.move(1, 0);
    EXPECT_EQ(list.Agtzc.at(0), b);
    EXPECT_EQ(list.Agt.at(0)->Agtsl, (std::vector<float>{0, 1}));
}

TEST(SharedRows, StayWireEntriesAndTableColumns) {
    GtList list;
    list.Alx.add(std::make_unique<GtLx>());
    auto t = std::make_unique<Gt>();
    auto entry = std::make_unique<GtLx>();
    entry->gs = 4;
    entry->gd = 10;
    t->Alx.add(std::move(entry));
    list.Agt.add(std::move(t));
    {
        SharedRows rows = stayWireRows(list);
        EXPECT_TRUE(rows.anyOwnerUses(0));
        rows.insertCopy(0);
        rows.insertNew(0);
    }
    const Gt& g = *list.Agt.at(0);
    ASSERT_EQ(g.Alx.size(), 3u);
    EXPECT_EQ(g.Alx.at(0)->gs, 0);
    EXPECT_EQ(g.Alx.at(1)->gs, 4);
    EXPECT_EQ(g.Alx.at(2)->gd, 10);  // the copied entry
    EXPECT_NE(g.Alx.at(1), g.Alx.at(2));

    // A table's copied row takes no per-base quantities: they belong to the original.
    Zcb table;
    table.Azc.add(row("R"));
    auto column = std::make_unique<Dj>();
    column->djsl = {2.5f, 9.0f};  // longer than the rows: the extra entry belongs to no row
    table.Adj.add(std::move(column));
    tableRows(table).insertCopy(0, false);
    EXPECT_EQ(table.Adj.at(0)->djsl, (std::vector<float>{2.5f, 0.0f}));
}

TEST(SharedRows, FittingQuantitiesAreDoubles) {
    JjList list;
    list.Ajjzc.add(row("A"));
    auto j = std::make_unique<Jj>();
    j->Azcsl = {0.125};
    list.Ajj.add(std::move(j));
    SharedRows rows = fittingMaterialRows(list);
    rows.insertNew(0);
    rows.insertCopy(1);
    EXPECT_EQ(list.Ajj.at(0)->Azcsl, (std::vector<double>{0, 0.125, 0.125}));
    rows.remove(0);
    EXPECT_EQ(list.Ajj.at(0)->Azcsl, (std::vector<double>{0.125, 0.125}));
}

}  // namespace
}  // namespace lumo::line
