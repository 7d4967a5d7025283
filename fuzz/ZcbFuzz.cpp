// Arbitrary bytes offered as a .zcb material table file. Every refusal must be a message with
// nothing leaked; a table that is accepted has one quantity per row in every column and must
// write itself again and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "line/ZcbExchange.h"
#include "model/MaterialTableRecords.h"

// Inputs of real size: the table of a long line, hundreds of materials by up to a hundred
// tower types.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::unique_ptr<lumo::Zcb> table = lumo::line::decodeZcb(bytes, &error);
    if (!table) {
        if (error.empty()) std::abort();
        return 0;
    }
    table->Adj.forEach([&](const lumo::Dj& column) {
        if (column.djsl.size() != table->Azc.size()) std::abort();
    });
    std::string again = lumo::line::encodeZcb(*table);
    std::unique_ptr<lumo::Zcb> reread = lumo::line::decodeZcb(again, &error);
    if (!reread || lumo::line::encodeZcb(*reread) != again) std::abort();
    return 0;
}
