/*
 * Prints the budget form as one ruled page. The command table routes print, direct print and
 * preview to the base view's handlers; onPreparePrinting fixes the page count, and onPrint lays
 * the form out for the canvas's page size and paints the resulting boxes in their order. The
 * layout is worked out afresh on each call and the view stores nothing between calls.
 */
#include "shell/VordView.h"

#include <QFont>
#include <QPainter>

#include "fw/CommandIds.h"
#include "fw/Printing.h"
#include "shell/PrintForm.h"
#include "shell/ShellIds.h"

namespace lumo::shell {

namespace {

// The font of the form's title and annex: the regular script of the printed forms when the
// system has one, else the serif CJK face.
QFont formFont(const QString& family, int height, int weight) {
    QFont font = fw::PageCanvas::font(family, height, weight);
    // setFamilies replaces the whole list, so the wanted family has to be repeated at its head; Qt
    // then tries the names from left to right.
    font.setFamilies({family, QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    return font;
}

}  // namespace

CVordView::CVordView(QWidget* parent) : WithCommands(IDD_VORD_FORM, parent) {}

const fw::CommandTable& CVordView::commands() {
    static const fw::CommandTable table = handlers()
                                              .on(fw::ID_FILE_PRINT, &fw::ViewBase::onFilePrint)
                                              .on(fw::ID_FILE_PRINT_DIRECT, &fw::ViewBase::onFilePrintDirect)
                                              .on(fw::ID_FILE_PRINT_PREVIEW, &fw::ViewBase::onFilePrintPreview);
    return table;
}

bool CVordView::onPreparePrinting(fw::PrintInfo& info) {
    // Set before the base call, which is handed the page range in info.
    info.maxPage = 1;
    return doPreparePrinting(info);
}

void CVordView::onPrint(fw::PageCanvas& canvas, fw::PrintInfo&) {
    const QRect page = canvas.pageRect();
    const FormLayout form = layoutBudgetForm(page.width(), page.height());
    QPainter& p = canvas.painter();
    // Multiplying first keeps the tenth: a row height of 70 gives 77, whereas 11 / 10 alone is 1
    // in integer arithmetic.
    const QFont title = formFont(QStringLiteral("楷体_GB2312"), form.rowHeight * 11 / 10, 600);
    const QFont annex = formFont(QStringLiteral("仿宋_GB2312"), form.rowHeight / 2, 500);
    // Copied to keep the annex's size and weight; only the families differ.
    QFont cells = annex;
    cells.setFamilies({QStringLiteral("仿宋_GB2312"), QStringLiteral("FangSong"), QStringLiteral("Noto Serif CJK SC")});
    QPen rule(Qt::black);
    rule.setWidth(3);  // 0.3 mm
    for (const FormBox& box : form.boxes) {
        const QRect r(box.x, box.y, box.width, box.height);
        const QString text = QString::fromStdString(box.text);
        switch (box.kind) {
        case FormBox::Kind::Title:
            p.setFont(title);
            // TextDontClip lets a long title run past its box, while annex and cell texts are cut
            // at theirs.
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
            break;
        case FormBox::Kind::Annex:
            p.setFont(annex);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            break;
        case FormBox::Kind::Cell:
            // This pen also colours the cell's text and stays set for later boxes.
            p.setPen(rule);
            p.drawRect(r);
            // An empty cell still gets its frame.
            if (!text.isEmpty()) {
                p.setFont(cells);
                p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
            }
            break;
        }
    }
}

}  // namespace lumo::shell
