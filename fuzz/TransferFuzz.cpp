// Arbitrary bytes offered as a dropped record: the input is a format name, a NUL byte and the
// payload. Every refusal must be an ArchiveError or TransferError with nothing leaked, and a
// payload that is accepted must write itself again and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "model/Archive.h"
#include "model/RecordTransfer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 512 * 1024);  // a copied unit project with its norm rows
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    std::string_view name = input.substr(0, nul);
    std::string_view payload = input.substr(nul + 1);

    lumo::DataTransfer tree;
    for (std::string_view format : lumo::treeTransferFormats()) tree.AddFormat(format);
    lumo::TransferData offered;
    offered.set(name, std::string(payload));
    (void)tree.GetAvailableFormat(offered);

    const lumo::TransferFormat* format = lumo::findTransferFormat(name);
    if (!format || !format->payload) return 0;
    try {
        auto record = lumo::DataTransfer::decode(*format, payload);
        std::string again = lumo::DataTransfer::encode(*record);
        auto reread = lumo::DataTransfer::decode(*format, again);
        if (lumo::DataTransfer::encode(*reread) != again) std::abort();
    } catch (const lumo::ArchiveError&) {
    } catch (const lumo::TransferError&) {
    }
    return 0;
}
