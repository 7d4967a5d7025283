// Small libraries in a program folder of their own, listed in filek.dat's lists, for the
// tests of the library panes and of budget generation.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/LineRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "model/tests/TempFolder.h"

namespace lumo::project::test {

// Builds the whole folder anew for each test, since gtest makes a fresh fixture object every time.
// SetUp points LUMO_HOME at it, fills the global library lists and writes the files they name.
// TearDown undoes the global part.
class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept for TearDown. An empty string means the variable was not set, so a variable that
        // was set but empty ends up unset.
        if (const char* old = std::getenv("LUMO_HOME")) oldHome_ = old;
        ::setenv("LUMO_HOME", home.path().c_str(), 1);
        // Drops whatever an earlier test left in the lists before they are filled below.
        ClearSystemData();
        for (const char* folder : {"dek", "zck", "sck"}) std::filesystem::create_directories(home.path() / folder);

        // The three lists run in parallel: name, code, file. So 线路定额 has the code XL and the file
        // xl.dek. The file of 缺文件 is not written, and 无路径 has no file name at all.
        g_filek_DekKeys = {"线路定额", "第二定额", "缺文件", "坏文件", "无路径"};
        g_filek_DekField1 = {"XL", "DE2", "QW", "HW", "WL"};
        g_filek_DekField2 = {"xl.dek", "second.dek", "missing.dek", "bad.dek", ""};
        g_filek_ZckKeys = {"线路装材", "坏装材"};
        g_filek_ZckField1 = {"ZC", "HZ"};
        g_filek_ZckField2 = {"xl.zck", "bad.zck"};
        // These libraries have no code, so the file name is the value itself.
        g_filek_SckKeys = {"线路生成", "坏生成", "空"};
        g_filek_SckValues = {"xl.sck", "bad.sck", ""};

        writeNormLibrary("dek/xl.dek", "人工挖坑");
        writeNormLibrary("dek/second.dek", "机械挖坑");
        // Cut from a complete library, so it has to come after the file it is made from.
        writeDamaged("dek/xl.dek", "dek/bad.dek");
        writeMaterialLibrary();
        writeDamaged("zck/xl.zck", "zck/bad.zck");
        writeGenerationLibrary();
        writeDamaged("sck/xl.sck", "sck/bad.sck");
    }
    void TearDown() override {
        ClearSystemData();
        if (oldHome_.empty()) ::unsetenv("LUMO_HOME");
        else ::setenv("LUMO_HOME", oldHome_.c_str(), 1);
    }

    // Chapter 一、土石方工程 with section 1 坑挖方 (two norms); chapter × 二、[∑]基础工程
    // (left out, with a formula) with section 2 基础 and its sub-item 2.1 浇制 (one norm).
    void writeNormLibrary(const std::string& file, const std::string& firstName) {
        // A library is an ordinary document stored to bytes. The two norm libraries differ in
        // firstName alone, which tells a test which of them is open.
        CVordDoc lib;
        auto& earth = *lib.ZXMArray.add(std::make_unique<zxm>(1, "一", "土石方工程", 0, ""));
        earth.sm = "土石方章说明";
        auto& pits = *earth.Axm.items.add(std::make_unique<xm>(1, "坑挖方"));
        pits.xh = "1";
        pits.sm = "坑挖方节说明";
        // This row has its fields filled in, while the second has just id, code and name.
        auto first = std::make_unique<de>(501, "YX1-1", firstName);
        first->dw = "m3";
        first->rg = 10.5;
        first->cl = 2;
        first->jx = 0.25;
        first->dxtzlx = 2;  // the second terrain row of the budget
        first->rgdx = 1;
        first->jxdx = 0;
        first->cldx = 0;
        first->tzsm = "坑深超过3米乘1.1";
        // Two rows under the norm, so that a test can see whether a copy takes them along.
        first->Arcj.add(std::make_unique<rcj>());
        first->Arcj.add(std::make_unique<rcj>());
        pits.Ade.add(std::move(first));
        pits.Ade.add(std::make_unique<de>(502, "YX1-2", "人工挖沟"));
        auto& base = *lib.ZXMArray.add(std::make_unique<zxm>(2, "二", "基础工程", 0, "JZ*2"));
        base.bjs = 1;
        auto& found = *base.Axm.items.add(std::make_unique<xm>(2, "基础"));
        found.xh = "2";
        // The norm hangs on the sub-item, so the item 基础 itself has no rows to list.
        auto& cast = *found.Axm.items.add(std::make_unique<xm>(3, "浇制"));
        cast.xh = "2.1";
        cast.gs = "A+B";
        cast.Ade.add(std::make_unique<de>(503, "YX2-1", "基础浇制"));
        lumo::testing::writeFile(home.file(file), lib.StoreBytes());
    }

    // Chapter 一、金具 with 1 螺栓 (abc螺栓, ABC线夹, Abc垫片) and its sub-item 1.1 设备
    // (an equipment row without a name), and chapter 二、导线 with 2 导线 (abcd导线).
    void writeMaterialLibrary() {
        CVordDoc lib;
        auto& fittings = *lib.ZXMArray.add(std::make_unique<zxm>(1, "一", "金具", 0, ""));
        auto& bolts = *fittings.Axm.items.add(std::make_unique<xm>(1, "螺栓"));
        bolts.xh = "1";
        // Hands back the stored row, so that a caller can go on to fill fields the others leave
        // empty. Prices and unit are the same for all rows.
        auto add = [](xm& item, int id, const char* code, const char* name, int yslb) -> de& {
            auto row = std::make_unique<de>(id, code, name);
            row->dw = "个";
            row->zc = 1.5;
            row->zcsh = 1;
            row->zcdz = 0.125;
            row->yj = 1.25;
            row->scj = 1.75;
            row->yslb = yslb;
            return *item.Ade.add(std::move(row));
        };
        // The same three letters in lower, upper and mixed case. A search for abc finds the first
        // two but not the mixed one.
        add(bolts, 601, "ZC-1", "abc螺栓", 440);
        add(bolts, 602, "ZC-2", "ABC线夹", 440);
        add(bolts, 603, "ZC-3", "Abc垫片", 440);
        auto& equipment = *bolts.Axm.items.add(std::make_unique<xm>(2, "设备"));
        equipment.xh = "1.1";
        // The name is empty and sbmc holds the equipment name, which has to take its place when
        // the row is applied.
        add(equipment, 604, "SB-1", "", -1).sbmc = "在线监测装置";
        auto& wires = *lib.ZXMArray.add(std::make_unique<zxm>(2, "二", "导线", 0, ""));
        auto& wire = *wires.Axm.items.add(std::make_unique<xm>(3, "导线"));
        wire.xh = "2";
        add(wire, 605, "DX-1", "abcd导线", 430);
        lumo::testing::writeFile(home.file("zck/xl.zck"), lib.StoreBytes());
    }

    // Chapter 一、架空线路 with the unit project 1 运输 of three rows over the transport
    // weight: 重量 (∑重量), 两倍 (∑重量*2) and 未定义 (a formula that fails).
    void writeGenerationLibrary() {
        CVordDoc lib;
        auto& line = *lib.ZXMArray.add(std::make_unique<zxm>(1, "一", "架空线路", 0, ""));
        auto& transport = *line.Axm.items.add(std::make_unique<xm>(1, "运输"));
        transport.xh = "1";
        // The number serves as code and as name. All rows share the id 700, so a generated row
        // needs a new id from the budget.
        auto add = [&](const char* number, const char* formula) {
            auto row = std::make_unique<de>(700, number, number);
            row->scfw = "运输";
            row->scgs = formula;
            transport.Ade.add(std::move(row));
        };
        add("重量", "∑重量");
        add("两倍", "∑重量*2");
        // Nothing defines this name, so the formula fails and the row must be reported instead of
        // added.
        add("未定义", "∑未定义");
        lumo::testing::writeFile(home.file("sck/xl.sck"), lib.StoreBytes());
    }

    // Keeps the first half of the bytes, so the file exists and begins properly but ends too
    // early.
    void writeDamaged(const std::string& from, const std::string& to) {
        const std::string bytes = lumo::testing::readFile(home.file(from));
        lumo::testing::writeFile(home.file(to), bytes.substr(0, bytes.size() / 2));
    }

    lumo::testing::TempFolder home;

private:
    std::string oldHome_;
};

}  // namespace lumo::project::test
