// A window for the grid's core without a window system, and an owner that records what
// the grid asks and fails on any question about a cell outside its rows and columns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/GridControl.h"

namespace lumo::grid::test {

// Texts joined end to end (appending, which GCC 12's optimiser does not misread as an
// overlapping copy, as it does "text" + std::to_string(n)).
template <class... Parts>
std::string join(const Parts&... parts) {
    std::string out;
    (out += ... += parts);
    return out;
}

// Every character is 7 pixels wide and a line 14 high.
class FakeView : public GridView {
public:
    GridRect client{0, 0, 400, 200};
    GridOwner* theOwner = nullptr;
    bool focus = true;
    int invalidations = 0;
    GridPoint pointer;
    struct Tip {
        GridRect rect;
        std::string text;
        GridRect hover;
    };
    std::vector<Tip> tips;
    int tipHides = 0;

    GridOwner* owner() override { return theOwner; }
    GridRect clientRect() const override { return client; }
    void invalidate(const GridRect&) override { ++invalidations; }
    void invalidateAll() override { ++invalidations; }
    int textHeight(GridFont) const override { return 14; }
    int textWidth(const std::string& text, GridFont) const override {
        int chars = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++chars;
        return 7 * chars;
    }
    bool gridHasFocus() const override { return focus; }
    void focusGrid() override { focus = true; }
    GridPoint pointerPos() const override { return pointer; }
    void showTitleTip(const GridRect& rect, const std::string& text, const GridRect& hover, GridFont, int) override {
        tips.push_back({rect, text, hover});
    }
    void hideTitleTip() override { ++tipHides; }
    std::vector<std::string> messages;
    void showMessage(const std::string& text) override { messages.push_back(text); }
};

// What one notification asked.
struct Asked {
    int code;
    int col;
    int row;
    unsigned mask;
};

class RecordingOwner : public GridOwner {
public:
    GridControl* grid = nullptr;
    std::vector<Asked> asked;
    // Answers, when set; codes without an answer keep the presets.
    std::function<void(NM_VGRID&)> answer;

    void onGridNotify(NM_VGRID& nm) override {
        if (grid && isCellQuery(nm.hdr.code)) {
            EXPECT_GE(nm.col, 0) << "code " << nm.hdr.code;
            EXPECT_GE(nm.row, 0) << "code " << nm.hdr.code;
            EXPECT_LT(nm.col, grid->GetColumns()->GetCount()) << "code " << nm.hdr.code;
            EXPECT_LT(nm.row, grid->GetRowCount()) << "code " << nm.hdr.code;
        }
        asked.push_back({nm.hdr.code, nm.col, nm.row, nm.mask});
        if (answer) answer(nm);
    }

    int count(int code) const {
        int n = 0;
        for (const Asked& a : asked) n += a.code == code;
        return n;
    }
    std::vector<Asked> of(int code) const {
        std::vector<Asked> out;
        for (const Asked& a : asked)
            if (a.code == code) out.push_back(a);
        return out;
    }

    static bool isCellQuery(int code) {
        switch (code) {
        case VGN_GETDISPINFO:
        case VGN_CANFOCUSCELL:
        case VGN_GETEDITSTYLE:
        case VGN_ISREADONLY:
        case VGN_GETEDITLIST:
        case VGN_GETTEXTINDENT:
        case VGN_DRAWCELL:
        case VGN_GETIMAGEINDENT:
        case VGN_GETCHECKKIND:
        case VGN_GETCHECKSTATE:
            return true;
        default:
            return false;
        }
    }
};

// A grid of `cols` columns of `width` pixels (captions "C0", "C1", ...) and `rows` rows
// in a 400 x 200 window, with the recording owner.
struct GridFixture {
    FakeView view;
    RecordingOwner owner;
    GridControl grid{&view};

    GridFixture(int cols, int rows, int width = 60) {
        view.theOwner = &owner;
        owner.grid = &grid;
        for (int c = 0; c < cols; ++c) grid.AddColumn(join("C", std::to_string(c)), width, kAlignLeft);
        grid.SetRowHeight(20);
        grid.GetHeader()->SetSectionHeight(20);
        grid.SetRowCount(rows);
        owner.asked.clear();
    }
};

}  // namespace lumo::grid::test
