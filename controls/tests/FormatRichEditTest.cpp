/*
 * Tests the rich text editor for notes: formatting commands, macros, the popup menu, loading and
 * saving RTF, and the colour and font dialogs. Most tests load or set a text, select a range by
 * position, run a menu command and read the result back from the document or from
 * selectionCharFormat(). Where a command opens a dialog, a ScriptedUiService in a UiScope supplies
 * the answer, which has to be set before the command runs. Some answers are ready-made values;
 * others are callbacks that work the real font dialog with keys and clicks.
 */
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/FontDialog.h"
#include "fw/ScriptedUiService.h"
#include "controls/FormatRichEdit.h"
#include "controls/RichEditMenu.h"
#include "rtf/RtfCodec.h"

namespace lumo {
namespace {

// "plain <b>bold</b> tail"
const char* const kNote =
    "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}{\\*\\rsidtbl \\rsid1}"
    "\\pard\\f0\\fs24 plain \\b bold\\b0  tail\\par}";

// Positions count characters from 0, with a paragraph break taking one, and `to` is exclusive.
// Equal positions leave just a caret, which some tests use to have no selection.
void select(CFormatRichEdit& edit, int from, int to) {
    QTextCursor c = edit.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

// Joins the bold runs in document order with nothing between them, so separate bold runs, even in
// different paragraphs, read as one string.
std::string boldText(CFormatRichEdit& edit) {
    std::string out;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() >= QFont::DemiBold) out += it.fragment().text().toStdString();
    return out;
}

// Searches depth first, going into a submenu before comparing the entry that opens it. The whole
// label has to match, including the padding and shortcut inside it; null means there is no such
// entry.
QAction* findAction(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            if (QAction* inner = findAction(a->menu(), text)) return inner;
        if (a->text() == text) return a;
    }
    return nullptr;
}

TEST(FormatRichEditTest, BoldOnAMixedSelectionMakesAllBold) {
    CFormatRichEdit edit;
    // The load returns an error message or nothing, so false is success here.
    ASSERT_FALSE(edit.streamInFromString(kNote));
    select(edit, 0, 10);  // "plain bold"
    edit.runMenuCommand(ID_FORMAT_BOLD);
    EXPECT_EQ(boldText(edit), "plain bold");
    EXPECT_TRUE(edit.IsBold());
    // Clears the whole range, including the word that was already bold when the notes were loaded.
    edit.runMenuCommand(ID_FORMAT_BOLD);  // now uniform: bold goes
    EXPECT_EQ(boldText(edit), "");
}

TEST(FormatRichEditTest, ItalicTwiceRestoresWhateverTheTextShows) {
    CFormatRichEdit edit;
    edit.setPlainText("abc def");
    select(edit, 0, 3);
    edit.runMenuCommand(ID_FORMAT_ITALIC);
    EXPECT_TRUE(edit.IsItalic());
    edit.runMenuCommand(ID_FORMAT_ITALIC);
    EXPECT_FALSE(edit.IsItalic());
    // The switch, not the text, decides: on text that is not italic the next use sets it.
    select(edit, 4, 7);
    // The first use of underline: it sets "def" and leaves the switch on, so the second use clears
    // although a different word is selected by then.
    edit.runMenuCommand(ID_FORMAT_UNDERLINE);
    EXPECT_TRUE(edit.IsUnderline());
    select(edit, 0, 3);
    edit.runMenuCommand(ID_FORMAT_UNDERLINE);  // clears, though abc has none
    EXPECT_FALSE(edit.IsUnderline());
}

TEST(FormatRichEditTest, AMacroReplacesTheSelection) {
    CFormatRichEdit edit;
    edit.setPlainText("xabcx");
    select(edit, 1, 4);
    edit.runMenuCommand(32853);  // 宏变量 工程名称
    EXPECT_EQ(edit.toPlainText().toStdString(), "x[#工程名称#]x");
    // Nothing is selected again in between: the first macro leaves the caret behind its text, so
    // the second lands right after it and before the last x.
    edit.runMenuCommand(32897);
    EXPECT_EQ(edit.toPlainText().toStdString(), "x[#工程名称#][#单位投资(万元)#]x");
    // Pins the size of the macro table; adding or dropping a field means changing this number.
    EXPECT_EQ(macroFields().size(), 18u);
}

TEST(FormatRichEditTest, MenuFollowsTheSelection) {
    CFormatRichEdit edit;
    ASSERT_FALSE(edit.streamInFromString(kNote));
    // A bare caret between "plain " and "bold". With nothing selected there is nothing to cut,
    // copy or delete, and loading the notes must not count as a step to undo. The caret takes its
    // format from the character before it, the space, so bold is unchecked.
    select(edit, 6, 6);
    // The caller owns the menu. Its checks and greyed entries reflect the moment it was built,
    // which is why it is made anew after the selection changes.
    std::unique_ptr<QMenu> menu(edit.createPopupMenu());
    for (const char* greyed : {"剪切               Ctrl+X", "复制               Ctrl+C", "删除                  Del",
                               "撤消               Ctrl+Z"})
        EXPECT_FALSE(findAction(menu.get(), QString::fromUtf8(greyed))->isEnabled()) << greyed;
    EXPECT_TRUE(findAction(menu.get(), "左对齐")->isChecked());
    EXPECT_FALSE(findAction(menu.get(), "粗体")->isChecked());
    ASSERT_NE(findAction(menu.get(), "单位投资(万元)"), nullptr);

    select(edit, 6, 10);  // "bold"
    // Alignment belongs to the paragraph, so centring the selected word centres the whole line; it
    // also gives undo something to take back.
    edit.runMenuCommand(ID_FORMAT_ALIGN_CENTER);
    menu.reset(edit.createPopupMenu());
    EXPECT_TRUE(findAction(menu.get(), "剪切               Ctrl+X")->isEnabled());
    EXPECT_TRUE(findAction(menu.get(), "撤消               Ctrl+Z")->isEnabled());
    EXPECT_TRUE(findAction(menu.get(), "粗体")->isChecked());
    EXPECT_TRUE(findAction(menu.get(), "居中")->isChecked());
    EXPECT_FALSE(findAction(menu.get(), "左对齐")->isChecked());
}

TEST(FormatRichEditTest, BulletsToggle) {
    CFormatRichEdit edit;
    edit.setPlainText("one\ntwo");
    // Position 5 is just behind the t of "two" (the break is at 3), so the second paragraph is
    // only partly selected and must still get its bullet.
    select(edit, 0, 5);
    edit.ToggleBullet();
    EXPECT_TRUE(edit.IsBullet());
    EXPECT_NE(edit.document()->lastBlock().textList(), nullptr);
    edit.runMenuCommand(ID_FORMAT_BULLET);
    EXPECT_FALSE(edit.IsBullet());
    // Taking the bullet away must also take away its indent, or the paragraph would stay shifted.
    EXPECT_EQ(edit.document()->firstBlock().blockFormat().indent(), 0);
}

TEST(FormatRichEditTest, UnchangedNotesGoOutAsTheyCameIn) {
    CFormatRichEdit edit;
    ASSERT_FALSE(edit.streamInFromString(kNote));
    EXPECT_FALSE(edit.isModified());
    // Compares the exact characters, not the meaning: as long as nothing is edited, the notes are
    // handed back as they were loaded, with no rewriting of the RTF.
    EXPECT_EQ(edit.streamOutToString(), kNote);
    select(edit, 0, 0);
    // textCursor() returns a copy, but inserting through it edits the document itself.
    edit.textCursor().insertText("新");
    EXPECT_TRUE(edit.isModified());
    const std::string changed = edit.streamOutToString();
    EXPECT_NE(changed, kNote);
    EXPECT_EQ(rtf::plainText(rtf::read(changed)), "新plain bold tail\n");
    edit.setModified(false);  // a caller that took the notes clears the flag
    // Clearing the flag must not bring back the string first loaded, which no longer matches the
    // text.
    EXPECT_EQ(edit.streamOutToString(), changed);
    // Formatting alone is a change too.
    select(edit, 0, 1);
    edit.runMenuCommand(ID_FORMAT_BOLD);
    EXPECT_NE(edit.streamOutToString(), changed);
}

TEST(FormatRichEditTest, DamagedOrPlainNotesAreKept) {
    CFormatRichEdit edit;
    std::string deep = "{\\rtf1 ";
    // Together with the brace that opens the RTF this goes six levels past the limit, and no group
    // is closed.
    for (int i = 0; i < rtf::kMaxNesting + 5; ++i) deep += "{";
    const std::optional<std::string> error = edit.streamInFromString(deep);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("原来的内容会原样保存"), std::string::npos);
    EXPECT_TRUE(edit.toPlainText().isEmpty());
    // The editor shows nothing, yet saving gives back the string it could not read, so opening
    // damaged notes does not destroy them.
    EXPECT_EQ(edit.streamOutToString(), deep);

    // Text that is not RTF is no error here: it is read as GBK, two bytes for each of these
    // characters.
    EXPECT_FALSE(edit.streamInFromString("\xB1\xE0\xD6\xC6"));  // plain GBK text
    EXPECT_EQ(edit.toPlainText().toStdString(), "编制");
    EXPECT_FALSE(edit.streamInFromString(""));
    EXPECT_EQ(edit.streamOutToString(), "");

    // An import that is not RTF changes nothing.
    edit.setPlainText("kept");
    // Unlike streamInFromString(), this reports bad input by throwing, and it must do so before it
    // touches the text already there.
    EXPECT_THROW(edit.StreamInRtf("not rtf"), rtf::RtfError);
    EXPECT_EQ(edit.toPlainText().toStdString(), "kept");
    edit.StreamInRtf(kNote);
    EXPECT_EQ(edit.toPlainText().toStdString(), "plain bold tail");
    // An import replaces the content and counts as an edit, whereas loading with
    // streamInFromString() leaves the flag clear.
    EXPECT_TRUE(edit.isModified());
}

TEST(FormatRichEditTest, ColourAndFontGoThroughTheDialogs) {
    CFormatRichEdit edit;
    edit.setPlainText("abc");
    select(edit, 0, 3);
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    // An invalid QColor stands for a cancelled dialog, after which the text must keep its
    // automatic colour.
    ui.answerColour(QColor());  // cancelled
    edit.runMenuCommand(ID_FORMAT_COLOR);
    EXPECT_TRUE(edit.selectionCharFormat().on(CFE_AUTOCOLOR));
    ui.answerColour(QColor(0x12, 0x34, 0x56));
    edit.runMenuCommand(ID_FORMAT_COLOR);
    // Red is in the high byte. The COLORREF order of Windows would give 0x563412.
    EXPECT_EQ(edit.selectionCharFormat().colour, 0x123456u);

    // The font dialog starts from the text colour and applies the one chosen in it.
    QFont font("Arial");
    font.setPointSize(20);
    font.setBold(true);
    ui.answerFont(font, QColor(0xAA, 0x00, 0x11));
    edit.runMenuCommand(ID_FORMAT_FONT);
    // The scripted service records the colour the dialog was opened with as its title, here the
    // one set just before.
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("#123456"));
    const CharFormatRecord f = edit.selectionCharFormat();
    EXPECT_EQ(f.faceName, "Arial");
    // 20 points at 20 twips each.
    EXPECT_EQ(f.heightTwips, 400);
    EXPECT_TRUE(f.on(CFE_BOLD));
    EXPECT_EQ(f.colour, 0xAA0011u);
    // Setting a colour has to clear the automatic flag as well, as the two exclude each other.
    EXPECT_FALSE(f.on(CFE_AUTOCOLOR));
    ui.cancelFont();
    edit.runMenuCommand(ID_FORMAT_FONT);
    EXPECT_EQ(edit.selectionCharFormat().heightTwips, 400);
    EXPECT_EQ(edit.selectionCharFormat().colour, 0xAA0011u);
    EXPECT_TRUE(ui.scriptUsed());
}

TEST(FormatRichEditTest, TheFontDialogOfTextInTheAutomaticColourStartsFromTheEditorsColour) {
    CFormatRichEdit edit;
    edit.setPlainText("abc");
    select(edit, 0, 3);
    ASSERT_TRUE(edit.selectionCharFormat().on(CFE_AUTOCOLOR));
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    ui.answerFont(QFont("Arial"));  // the colour as it was offered
    edit.runMenuCommand(ID_FORMAT_FONT);
    const QColor offered = edit.palette().color(QPalette::Text);
    EXPECT_EQ(ui.shown.back().title, offered.name());
    // rgb() carries the alpha value in its top byte, and the mask removes it to leave the three
    // colour bytes the record holds.
    EXPECT_EQ(edit.selectionCharFormat().colour, offered.rgb() & 0xFFFFFFu);
}

// 字体... in the real font dialog, worked with keys and clicks. The text is 宋体 10.5 bold,
// a family this machine lacks at a size the dialog's list lacks.
TEST(FormatRichEditTest, TheFontDialogKeepsWhatIsNotChangedAndTakesEnterInTheSizeField) {
    // \fs counts half points, so \fs21 is 10.5 points or 210 twips.
    CFormatRichEdit edit;
    ASSERT_FALSE(edit.streamInFromString("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                                         "\\pard\\f0\\fs21\\b note\\b0\\par}"));
    select(edit, 0, 4);
    ASSERT_EQ(edit.selectionCharFormat().faceName, "宋体");
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    // 确定 with nothing changed.
    ui.answerFontDialog([](QDialog& dialog) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("确定")) QTest::mouseClick(b, Qt::LeftButton);
    });
    edit.runMenuCommand(ID_FORMAT_FONT);
    CharFormatRecord f = edit.selectionCharFormat();
    EXPECT_EQ(f.faceName, "宋体");
    EXPECT_EQ(f.heightTwips, 210);
    EXPECT_TRUE(f.on(CFE_BOLD));

    // 14 typed in the size field, then Enter.
    bool ended = false;
    ui.answerFontDialog([&](QDialog& dialog) {
        auto* size = dialog.findChild<QLineEdit*>(QLatin1String(fw::kFontSizeFieldName));
        // A failed ASSERT in a callback leaves only the callback; `ended` then stays false, so the
        // check after the command fails too.
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->text().toStdString(), "10.5");
        QTest::mouseClick(size, Qt::LeftButton);
        // Selects the old size first, so that the typed 14 replaces 10.5 instead of being added to
        // it.
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, QStringLiteral("14"));
        QTest::keyClick(size, Qt::Key_Return);
        ended = !dialog.isVisible();
    });
    edit.runMenuCommand(ID_FORMAT_FONT);
    EXPECT_TRUE(ended) << "Enter in the size field left the font dialog open";
    f = edit.selectionCharFormat();
    // Only the size was typed, so the family must survive even though the dialog cannot find it on
    // the machine.
    EXPECT_EQ(f.faceName, "宋体");
    EXPECT_EQ(f.heightTwips, 280);
    EXPECT_TRUE(f.on(CFE_BOLD));
    EXPECT_TRUE(ui.scriptUsed());
}

// The notes keep a size in half points: the font dialog takes 10.5 and 7.5 there, and refuses
// 7.3 with a word instead of showing a size the saved notes would not keep (7.3 came back
// as 7.5).
TEST(FormatRichEditTest, TheFontDialogTakesOnlySizesTheNotesKeep) {
    CFormatRichEdit edit;
    ASSERT_FALSE(edit.streamInFromString("{\\rtf1\\ansi\\pard\\fs24 note\\par}"));
    select(edit, 0, 4);
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    bool refused = false;
    ui.answerFontDialog([&](QDialog& dialog) {
        auto* size = dialog.findChild<QLineEdit*>(QLatin1String(fw::kFontSizeFieldName));
        ASSERT_NE(size, nullptr);
        QTest::mouseClick(size, Qt::LeftButton);
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, QStringLiteral("7.3"));
        QTest::keyClick(size, Qt::Key_Return);
        // Read right after Enter: a dialog still open means the size was not taken. The field
        // keeps the 7.3 for correction, and the same open dialog then accepts 7.5.
        refused = dialog.isVisible();
        EXPECT_EQ(size->text(), QStringLiteral("7.3"));
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, QStringLiteral("7.5"));
        QTest::keyClick(size, Qt::Key_Return);
    });
    edit.runMenuCommand(ID_FORMAT_FONT);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_TRUE(refused) << "the dialog took 7.3";
    // The list holds exactly one message, so 7.5 was taken without complaint.
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("字号应是1到400之间的整数或半磅数，如10.5。请重新输入字号。")});
    EXPECT_EQ(edit.selectionCharFormat().heightTwips, 150);
}

// 字体... on a selection of two lines in two fonts, a title of 20 points bold and a body of 12
// regular: the dialog leaves blank what they mix, and 确定 changes only what the person
// changed, each line keeping the rest of its own font.
TEST(FormatRichEditTest, TheFontDialogOnMixedTextChangesOnlyWhatThePersonChanged) {
    struct Line {
        std::string face;
        int twips;
        bool bold;
    };
    // Failed expectations print a line's font as the notes store it.
    struct Shown {
        static std::string of(const Line& l) { return l.face + " " + std::to_string(l.twips) + (l.bold ? " bold" : ""); }
    };
    const auto clickRow = [](QDialog& dialog, const char* list, const QString& text) {
        auto* view = dialog.findChild<QListView*>(QLatin1String(list));
        ASSERT_NE(view, nullptr);
        const QModelIndexList rows = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        ASSERT_FALSE(rows.isEmpty()) << text.toStdString();
        // visualRect() is relative to the viewport, so a row outside the visible part has to be
        // scrolled in before its centre can be clicked.
        view->scrollTo(rows.front());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(rows.front()).center());
    };
    struct Case {
        const char* name;
        std::function<void(QDialog&)> change;
        Line title, body;
    };
    // Each case gives what is done in the dialog and the fonts both lines must then have. Typing
    // 10.5 sets both to 210 twips while only the title stays bold; picking Bold leaves 400 and 240
    // apart. The last case needs the family it picks to be in the dialog's list.
    const Case cases[] = {
        {"nothing changed", [](QDialog&) {}, {"宋体", 400, true}, {"宋体", 240, false}},
        {"a size typed",
         [](QDialog& d) {
             auto* size = d.findChild<QLineEdit*>(QLatin1String(fw::kFontSizeFieldName));
             // The field is blank for mixed sizes, so there is no old text to select before
             // typing.
             QTest::mouseClick(size, Qt::LeftButton);
             QTest::keyClicks(size, QStringLiteral("10.5"));
         },
         {"宋体", 210, true},
         {"宋体", 210, false}},
        {"a style picked", [&](QDialog& d) { clickRow(d, fw::kFontStyleListName, QStringLiteral("Bold")); },
         {"宋体", 400, true}, {"宋体", 240, true}},
        {"a family picked", [&](QDialog& d) { clickRow(d, fw::kFontFamilyListName, QStringLiteral("Noto Sans CJK SC")); },
         {"Noto Sans CJK SC", 400, true}, {"Noto Sans CJK SC", 240, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFormatRichEdit edit;
        ASSERT_FALSE(edit.streamInFromString("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                                             "\\pard\\f0\\fs40\\b title\\b0\\par\\fs24 body\\par}"));
        edit.selectAll();
        fw::ScriptedUiService ui;
        fw::UiScope scope(ui);
        ui.answerFontDialog([&](QDialog& dialog) {
            // The family is the same; the size and the style differ.
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QLatin1String(fw::kFontFamilyFieldName))->text(), QStringLiteral("宋体"));
            // Blank stands for mixed: 20 and 12 points, bold and regular. A blank that is left
            // alone must not be applied on 确定.
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QLatin1String(fw::kFontStyleFieldName))->text(), QString());
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QLatin1String(fw::kFontSizeFieldName))->text(), QString());
            c.change(dialog);
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->isVisible() && b->text() == QStringLiteral("确定")) QTest::mouseClick(b, Qt::LeftButton);
        });
        edit.runMenuCommand(ID_FORMAT_FONT);
        EXPECT_TRUE(ui.scriptUsed());
        // Reads one line at a time, since a selection over both would again mix size and weight.
        // The mask is checked first because a value counts only when its bit is set.
        const auto line = [&edit](int from, int to) {
            select(edit, from, to);
            const CharFormatRecord f = edit.selectionCharFormat();
            EXPECT_TRUE(f.has(CFM_FACE | CFM_SIZE | CFM_BOLD));
            // No case changes the colour: the text keeps the automatic one.
            EXPECT_TRUE(f.has(CFM_COLOR) && f.on(CFE_AUTOCOLOR)) << "the colour was set";
            return Line{f.faceName, f.heightTwips, f.on(CFE_BOLD)};
        };
        // "title" takes positions 0 to 4 and the paragraph break 5, so "body" runs from 6 up to
        // 10.
        EXPECT_EQ(Shown::of(line(0, 5)), Shown::of(c.title));
        EXPECT_EQ(Shown::of(line(6, 10)), Shown::of(c.body));
    }
}

}  // namespace
}  // namespace lumo
