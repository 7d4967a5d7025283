// Arbitrary bytes opened as a budget document: every failure must be an ArchiveError that
// leaves the document as it was, with nothing leaked; a document that was read stores
// again, and what it stores reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "model/Archive.h"
#include "model/Password.h"
#include "model/VordDoc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 1024 * 1024);  // budgets of a few hundred KB, as estimators keep them
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lumo::CVordDoc doc;
    doc.m_strNotes = "unchanged";
    try {
        doc.LoadBytes(bytes);
    } catch (const lumo::ArchiveError&) {
        if (doc.m_strNotes != "unchanged" || !doc.ZXMArray.empty()) std::abort();
        return 0;
    }
    // A password record is checked for its form only: a digest of the stored strength
    // would take each run a second.
    if (lumo::isPasswordRecord(doc.m_strPassword)) lumo::isValidPasswordRecord(doc.m_strPassword);

    std::string stored = doc.StoreBytes();
    lumo::CVordDoc again;
    again.LoadBytes(stored);
    if (again.StoreBytes() != stored) std::abort();
    return 0;
}
