// Writes DIR/calc.lmo for the lumo-dump --recalc test: project 线路 with an item of labour
// 100 and an item whose formula divides by 0, and project 合计 whose total is 线路*2. The
// stored totals are 0 until the budget is recalculated.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "model/VordDoc.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-dump-calc-sample DIR\n");
        return 1;
    }
    lumo::CVordDoc doc;
    auto line = std::make_unique<lumo::zxm>();
    line->mc = "线路";
    auto item = std::make_unique<lumo::xm>();
    item->mc = "基础";
    auto row = std::make_unique<lumo::de>();
    row->sl = 1;
    row->rg = 100;
    item->Ade.add(std::move(row));
    line->Axm.Add(std::move(item));
    auto broken = std::make_unique<lumo::xm>();
    broken->mc = "坏";
    broken->gs = "1/0";
    line->Axm.Add(std::move(broken));
    doc.ZXMArray.add(std::move(line));
    auto total = std::make_unique<lumo::zxm>();
    total->mc = "合计";
    total->gs = "线路*2";
    doc.ZXMArray.add(std::move(total));
    std::ofstream(std::string(argv[1]) + "/calc.lmo", std::ios::binary) << doc.StoreBytes();
    return 0;
}
