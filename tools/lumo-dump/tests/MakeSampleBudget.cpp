// Writes the budgets that the lumo-dump test reads: DIR/sample.lmo, a small budget with
// records of every family, and DIR/sample-cut.lmo, the same file cut in the middle.
#include <cstdio>
#include <fstream>
#include <string>

#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-dump-sample DIR\n");
        return 1;
    }
    std::string dir = argv[1];
    lumo::CVordDoc doc;
    lumo::testing::fillSampleBudget(doc, {60, 2});
    std::string bytes = doc.StoreBytes();
    std::ofstream(dir + "/sample.lmo", std::ios::binary) << bytes;
    std::ofstream(dir + "/sample-cut.lmo", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    return 0;
}
