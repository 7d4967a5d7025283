// Arbitrary bytes offered as an exchange file: the first byte picks the kind (even: a summary
// file *.zys, odd: a unit file *.dys), the rest is the file. Every refusal must be an
// ExchangeError; what is accepted must write itself again and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "model/ProjectRecords.h"
#include "project/ExchangeFiles.h"

// Inputs of real size: an exchange file carries whole unit projects with their norm rows,
// as large as a budget.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool summary = data[0] % 2 == 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (summary) {
            const auto projects = lumo::project::decodeSummaryExchange(bytes);
            std::vector<const lumo::zxm*> list;
            for (const auto& p : projects) list.push_back(p.get());
            const std::string again = lumo::project::encodeSummaryExchange(list);
            const auto reread = lumo::project::decodeSummaryExchange(again);
            std::vector<const lumo::zxm*> second;
            for (const auto& p : reread) second.push_back(p.get());
            if (lumo::project::encodeSummaryExchange(second) != again) std::abort();
        } else {
            const auto item = lumo::project::decodeUnitExchange(bytes);
            const std::string again = lumo::project::encodeUnitExchange(*item);
            if (lumo::project::encodeUnitExchange(*lumo::project::decodeUnitExchange(again)) != again) std::abort();
        }
    } catch (const lumo::project::ExchangeError&) {
    }
    return 0;
}
