// Arbitrary bytes read as a report format file (*.rep): the reader must refuse what it
// cannot read with an archive error, and a report it accepts must write back to bytes that
// read again to the same report; its pages must lay out and draw.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "fuzz/NullCanvas.h"
#include "model/Archive.h"
#include "report/RepFile.h"

// Inputs of real size: a report with its rows; the hostile reports of the corpus (up to
// 1.8 MB) are read whole.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 2 * 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<report::Report> r;
    try {
        r = report::readRepBytes(bytes);
    } catch (const lumo::ArchiveError&) {
        return 0;
    }
    const std::string written = report::repFileBytes(*r);
    if (report::repFileBytes(*report::readRepBytes(written)) != written) std::abort();
    r->dataRows = {{"a", "b"}, {"c"}};
    lumo::fuzz::NullCanvas canvas;
    report::PrintInfo info;
    r->BeginPrinting(canvas, info);
    if (info.maxPage < 1 || r->rowsPerPage < 1) std::abort();
    info.currentPage = info.maxPage;
    r->DrawPage(canvas, info);
    return 0;
}
