// Arbitrary text loaded as a report template: a text the engine refuses leaves the report
// object as it was; one it accepts writes back to a template that loads to the same text,
// generates and expands its expressions without failing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "fuzz/NullCanvas.h"
#include "report/ReportObject.h"
#include "report/ReportTemplate.h"

// Inputs of real size: a designed template with many boxes and rich text.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 256 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    report::ReportObject r;
    const std::string before = r.templateText();
    std::string error;
    if (!r.loadTemplateText(text, &error)) {
        if (error.empty() || r.templateText() != before) std::abort();
        return 0;
    }
    const std::string written = r.templateText();
    report::ReportObject again;
    if (!again.loadTemplateText(written) || again.templateText() != written) std::abort();
    if (report::DetailGrid* grid = r.detailGrid()) {
        report::Recordset& rs = grid->recordset();
        rs.append();
        for (int i = 1; i <= rs.fieldCount(); ++i) rs.field(i)->setText("1");
        rs.post();
    }
    r.generate();
    if (report::Report* layout = r.layout()) {
        for (std::size_t row = 0; row < layout->RowCount(); ++row)
            for (int c = 0; c < layout->GetTotalLeafCount(); ++c) layout->GetCellText(static_cast<int>(row), c);
        lumo::fuzz::NullCanvas canvas;
        report::PrintInfo info;
        layout->BeginPrinting(canvas, info);
        if (info.maxPage < 1) std::abort();
        info.currentPage = info.maxPage;
        layout->DrawPage(canvas, info);
    }
    return 0;
}
