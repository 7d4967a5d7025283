/*
 * Checks the conversion between the rich text model and QTextDocument in both directions, and the
 * format records worked out for a selection. Documents are built in memory, put into a Qt document
 * with toTextDocument, then read back or queried through a cursor. A record's mask tells which
 * attributes agree over the whole selection, so a value means something where its mask bit is set.
 */
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "controls/RichTextFormat.h"
#include "controls/RtfTextDocument.h"

namespace lumo::rtf {
namespace {

Paragraph para(std::vector<Run> runs, Align align = Align::Left, bool bullet = false) {
    return Paragraph{align, bullet, std::move(runs)};
}

TEST(RtfTextDocumentTest, DocumentsSurviveAQtDocument) {
    CharFormat bold;
    bold.bold = true;
    bold.font = "Noto Sans CJK SC";
    bold.halfPoints = 32;
    CharFormat red;
    red.colour = 0xCC0000;
    red.italic = red.underline = red.strike = true;
    CharFormat plain;
    // The whole document is compared, so run boundaries, line feeds inside a run and paragraphs
    // without runs must all come back unchanged.
    const Document cases[] = {
        Document{{para({})}},
        Document{{para({{"标题", bold}}, Align::Centre), para({{"正文 ", plain}, {"红色", red}}, Align::Justify),
                  para({{"右", plain}}, Align::Right)}},
        // Two bulleted runs of paragraphs with a plain one between them.
        Document{{para({{"一", plain}}, Align::Left, true), para({{"二", plain}}, Align::Left, true),
                  para({{"中间", plain}}), para({{"三", plain}}, Align::Left, true)}},
        Document{{para({{"第一行\n第二行\t制表", plain}}), para({})}},
    };
    for (const Document& doc : cases) {
        QTextDocument qt;
        toTextDocument(doc, qt);
        EXPECT_EQ(fromTextDocument(qt), doc) << write(doc);
    }
}

TEST(RtfTextDocumentTest, AnEmptyEditorIsOneEmptyParagraph) {
    QTextDocument qt;
    const Document doc = fromTextDocument(qt);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_TRUE(doc.paragraphs[0].runs.empty());
    // A QTextDocument has at least one block, so a Document without paragraphs would read back as
    // one empty paragraph. That is why it is not among the round-trip cases.
    toTextDocument(Document{}, qt);
    EXPECT_EQ(qt.blockCount(), 1);
}

TEST(RtfTextDocumentTest, SelectionFormatsSayWhereTheSelectionAgrees) {
    QTextDocument qt;
    CharFormat plain;
    CharFormat bold;
    bold.bold = true;
    bold.font = "Arial";
    toTextDocument(Document{{para({{"ab", bold}, {"cd", plain}}), para({{"ef", plain}}, Align::Centre)}}, qt);
    // The paragraph break takes a position of its own: abcd spans 0 to 4 and ef spans 5 to 7.
    QTextCursor c(&qt);
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    CharFormatRecord f = selectionCharFormat(c);
    EXPECT_TRUE(f.has(CFM_BOLD | CFM_FACE | CFM_SIZE | CFM_COLOR));
    EXPECT_TRUE(f.on(CFE_BOLD));
    EXPECT_TRUE(f.on(CFE_AUTOCOLOR));
    EXPECT_EQ(f.faceName, "Arial");
    // The run sets no size, so this is the default: 240 twips at 20 to the point are 12 points.
    EXPECT_EQ(f.heightTwips, 240);

    c.setPosition(1);
    c.setPosition(4, QTextCursor::KeepAnchor);  // b bold, cd plain
    f = selectionCharFormat(c);
    EXPECT_FALSE(f.has(CFM_BOLD));
    EXPECT_FALSE(f.has(CFM_FACE));
    EXPECT_TRUE(f.has(CFM_ITALIC));

    ParaFormatRecord p = selectionParaFormat(c);
    EXPECT_TRUE(p.has(PFM_ALIGNMENT));
    EXPECT_EQ(p.alignment, PFA_LEFT);
    // The anchor stays at 1, so the selection now covers a left-aligned and a centred paragraph.
    c.setPosition(7, QTextCursor::KeepAnchor);  // into the centred paragraph
    p = selectionParaFormat(c);
    EXPECT_FALSE(p.has(PFM_ALIGNMENT));
}

}  // namespace
}  // namespace lumo::rtf
