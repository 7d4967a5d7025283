// A form that owns a grid and records what the grid asks, for the offscreen widget tests.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/tests/QtTestEnvironment.h"
#include "grid/VirtualGridCtrl.h"
#include "grid/tests/GridCoreFakes.h"

namespace lumo::grid::test {

// An owner's message, as the user-interface service shows one: a box modal over `window`,
// which the person closes. Shown, it takes the activation, and a menu that is open closes;
// closed, it gives the activation back to the window.
inline void showModalMessage(QWidget& window) {
    QDialog box(&window);
    box.setModal(true);
    QTimer::singleShot(0, &box, [&box] {
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        box.accept();
    });
    box.exec();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

struct Heard {
    int code;
    int col;
    int row;
    unsigned mask;
    std::string text;
};

// The grid's owner: answers through `answer` and records every notification. It fails
// on a cell question outside its rows and columns.
class RecordingForm : public QWidget, public GridOwner {
public:
    CVirtualGridCtrl* grid;
    std::vector<Heard> heard;
    std::function<void(NM_VGRID&)> answer;

    explicit RecordingForm(int controlId = 1105) : grid(new CVirtualGridCtrl(this, controlId)) {
        resize(420, 240);
        grid->setGeometry(0, 0, 420, 240);
    }

    void onGridNotify(NM_VGRID& nm) override {
        EXPECT_EQ(nm.hdr.hwndFrom, grid);
        EXPECT_EQ(nm.hdr.idFrom, 1105);
        switch (nm.hdr.code) {
        case VGN_GETDISPINFO:
        case VGN_CANFOCUSCELL:
        case VGN_ISREADONLY:
        case VGN_GETTEXTINDENT:
        case VGN_DRAWCELL:
        case VGN_GETCHECKKIND:
        case VGN_GETCHECKSTATE:
            EXPECT_TRUE(nm.col >= 0 && nm.col < grid->GetColumns()->GetCount() && nm.row >= 0 &&
                        nm.row < grid->GetRowCount())
                << "asked about (" << nm.col << ", " << nm.row << ") with code " << nm.hdr.code;
            break;
        default:
            break;
        }
        heard.push_back({nm.hdr.code, nm.col, nm.row, nm.mask, nm.text});
        if (answer) answer(nm);
    }

    std::vector<Heard> of(int code, unsigned mask = 0) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.code == code && (mask == 0 || h.mask == mask)) out.push_back(h);
        return out;
    }

    // Columns of `width` pixels with their captions on the header, `rows` rows, the
    // heights of the grid settings, shown and given the focus.
    void build(int cols, int rows, int width = 60) {
        for (int c = 0; c < cols; ++c) grid->AddColumn("", width, kAlignLeft);
        for (int c = 0; c < cols; ++c) grid->GetHeader()->GetSections()->GetItem(c)->SetCaption(join("列", std::to_string(c)));
        grid->GetHeader()->SetSectionHeight(24);
        grid->SetRowHeight(20);
        grid->SetRowCount(rows);
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        grid->setFocus();
        QApplication::processEvents();
        heard.clear();
    }

    // The grid's client area as it paints now.
    QImage shot() {
        heard.clear();
        return grid->viewport()->grab().toImage();
    }

    // The grid's client area as the screen shows it: what painting left in the window's
    // backing store, after the pending paints.
    QImage onScreen() {
        QApplication::processEvents();
        const QPoint at = grid->viewport()->mapTo(this, QPoint(0, 0));
        return screen()->grabWindow(winId(), at.x(), at.y(), grid->viewport()->width(), grid->viewport()->height()).toImage();
    }
};

}  // namespace lumo::grid::test
