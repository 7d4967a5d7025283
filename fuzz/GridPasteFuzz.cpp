// Arbitrary bytes pasted into a grid: the text splits into lines and fields that hold no
// carriage return (tabs and line feeds only where a quoted cell held them), the fields
// written back as the grid copies them read back the same, and pasting the text never makes
// the grid ask its owner about a cell outside its rows and columns, whatever the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzerOptions.h"
#include "grid/GridClipboard.h"
#include "grid/GridControl.h"

namespace {

using namespace lumo::grid;

class Owner : public GridOwner {
public:
    GridControl* grid = nullptr;
    void onGridNotify(NM_VGRID& nm) override {
        const bool cell = nm.hdr.code == VGN_SETEDITTEXT || nm.hdr.code == VGN_CHECKCLICK ||
                          nm.hdr.code == VGN_GETCHECKSTATE || nm.hdr.code == VGN_ISREADONLY;
        if (cell && (nm.col < 0 || nm.row < 0 || nm.col >= grid->GetColumns()->GetCount() || nm.row >= grid->GetRowCount()))
            std::abort();
        if (nm.hdr.code == VGN_GETCHECKSTATE) nm.checkState = (nm.row + nm.col) % 3;
    }
};

class View : public GridView {
public:
    Owner recipient;
    GridOwner* owner() override { return &recipient; }
    GridRect clientRect() const override { return {0, 0, 400, 200}; }
    void invalidate(const GridRect&) override {}
    void invalidateAll() override {}
    int textHeight(GridFont) const override { return 14; }
    int textWidth(const std::string& text, GridFont) const override { return int(text.size()) * 7; }
    bool gridHasFocus() const override { return true; }
    void focusGrid() override {}
};

}  // namespace

// Inputs of real size: thousands of rows copied from a spreadsheet.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 256 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::vector<std::string>> lines = SplitClipboardText(text);
    std::string written;
    for (const auto& line : lines) {
        for (std::size_t f = 0; f < line.size(); ++f) {
            if (line[f].find_first_of(std::string_view("\r\0", 2)) != std::string::npos) std::abort();
            if (f > 0) written += '\t';
            written += clipboardField(line[f]);
        }
        written += '\n';  // every line ended, as spreadsheets end them
    }
    if (SplitClipboardText(written) != lines) std::abort();

    View view;
    GridControl grid(&view);
    view.recipient.grid = &grid;
    for (int c = 0; c < 5; ++c) grid.AddColumn("", 60, kAlignLeft);
    grid.GetColumn(1)->SetVisible(false);
    grid.GetColumn(2)->SetCheckKind(VGCK_CHECKBOX);
    grid.GetColumn(2)->SetReadOnly(true);
    grid.GetColumn(3)->SetCheckKind(VGCK_CHECKBOX);
    grid.GetColumn(4)->SetWantReturns(true);
    grid.SetCheckBoxes(true);
    grid.SetAllowEdit(true);
    grid.SetRowCount(6);
    grid.PasteText({int(size % 5), int(size % 7)}, text);
    return 0;
}
