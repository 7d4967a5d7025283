// The in-place editor offscreen: opening it by typing (Chinese input included), Enter,
// Esc and Tab, what is committed and what is not, an owner that refuses an edit, the
// "..." button, the drop list, and the focus leaving the editor.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fw/ScriptedUiService.h"
#include "grid/GridEdit.h"
#include "grid/tests/GridWidgetFixture.h"

namespace lumo::grid::test {
namespace {

void sendKey(QWidget* to, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(to, &press);
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint centre(CVirtualGridCtrl* grid, GridCell cell) {
    const GridRect r = grid->control().GetCellRect(cell);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A key pressed and let go on the widget that has the keyboard, as the keyboard sends it.
void pressKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
}

// An editable grid whose owner keeps the texts and records what it is given.
struct EditForm : RecordingForm {
    std::map<std::pair<int, int>, std::string> texts;
    bool refuse = false;
    std::vector<std::pair<GridCell, std::string>> stored;
    int buttonClicks = 0;
    std::function<void(NM_VGRID&)> extra;

    EditForm() {
        answer = [this](NM_VGRID& nm) {
            const std::pair<int, int> key{nm.col, nm.row};
            if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = texts.count(key) ? texts[key] : "旧";
            if (nm.hdr.code == VGN_SETEDITTEXT) {
                stored.push_back({{nm.col, nm.row}, nm.text});
                if (refuse)
                    nm.refused = true;
                else
                    texts[key] = nm.text;
            }
            if (nm.hdr.code == VGN_EDITBUTTONCLICK) ++buttonClicks;
            if (extra) extra(nm);
        };
        build(4, 6);
        grid->SetAllowEdit(true);
        grid->SetCurrentCell({1, 1});
        grid->setFocus();
    }
    CGridEdit* editor() const { return grid->editor(); }
    bool editing() const { return editor() && editor()->isVisible(); }
};

TEST(GridEditTest, TypingOpensTheEditorAndEnterCommitsAndStays) {
    EditForm form;
    sendKey(form.grid, Qt::Key_A, QStringLiteral("a"));
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("a"));  // the letter replaced the text
    EXPECT_TRUE(form.editor()->hasFocus());
    sendKey(form.editor(), Qt::Key_B, QStringLiteral("b"));
    sendKey(form.editor(), Qt::Key_Return);
    ASSERT_EQ(form.stored.size(), 1u);
    EXPECT_EQ(form.stored[0].first, (GridCell{1, 1}));
    EXPECT_EQ(form.stored[0].second, "ab");
    EXPECT_FALSE(form.editing());
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
    EXPECT_TRUE(form.grid->hasFocus());
}

TEST(GridEditTest, EscSendsNothingAndAnUnchangedTextCommitsNothing) {
    EditForm form;
    sendKey(form.grid, Qt::Key_X, QStringLiteral("x"));
    sendKey(form.editor(), Qt::Key_Escape);
    EXPECT_FALSE(form.editing());
    // A double click on the cursor's cell opens the editor with the cell's text.
    const QPoint at = centre(form.grid, {1, 1});
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(form.grid->viewport()->mapToGlobal(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.grid->viewport(), &dbl);
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("旧"));
    sendKey(form.editor(), Qt::Key_Return);
    EXPECT_TRUE(form.stored.empty());
    EXPECT_FALSE(form.editing());
}

// A cell copied from a spreadsheet comes with a line break, a block with tabs and lines:
// pasted into the open editor it stays one line, so no line break is stored in a name.
TEST(GridEditTest, TextPastedIntoTheEditorIsOneLine) {
    struct Case {
        const char* clip;
        const char* before;  // the editor's text, the caret at its end ("|" marks it otherwise)
        const char* shown;
        int caret;
    };
    const Case cases[] = {
        {"12\r\n", "", "12", 2},
        {"12\n", "", "12", 2},
        {"塔材\r\n", "ab|cd", "ab塔材cd", 4},
        {"1\t2\r\n3\t4\r\n", "", "1 2 3 4", 7},
        {"x\n\ny", "", "x  y", 4},
    };
    for (const Case& c : cases) {
        EditForm form;
        sendKey(form.grid, Qt::Key_A, QStringLiteral("a"));
        ASSERT_TRUE(form.editing());
        QString before = QString::fromUtf8(c.before);
        const int bar = before.indexOf(u'|');
        before.remove(u'|');
        form.editor()->setText(before);
        form.editor()->setCursorPosition(bar < 0 ? int(before.size()) : bar);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clip));
        sendKey(form.editor(), Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(form.editor()->text(), QString::fromUtf8(c.shown)) << c.clip;
        EXPECT_EQ(form.editor()->cursorPosition(), c.caret) << c.clip;
        sendKey(form.editor(), Qt::Key_Return);
        ASSERT_EQ(form.stored.size(), 1u) << c.clip;
        EXPECT_EQ(form.stored[0].second, c.shown) << c.clip;
    }
    // A text the grid puts in the editor is shown as the cell holds it.
    EditForm form;
    form.texts[{1, 1}] = "甲\t乙";
    form.grid->control().SetEditing(true);
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("甲\t乙"));
}

// Before a command runs or a document closes, the text typed into an open editor is
// committed (the grid is the pending input of the frame); a refused one keeps the editor.
TEST(GridEditTest, APendingEditIsCommittedWhenTheFrameAsksForIt) {
    EditForm form;
    sendKey(form.grid, Qt::Key_9, QStringLiteral("9"));
    ASSERT_TRUE(form.editing());
    form.refuse = true;
    EXPECT_FALSE(fw::commitFocusedInput());
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("9"));
    form.refuse = false;
    EXPECT_TRUE(fw::commitFocusedInput());
    EXPECT_FALSE(form.editing());
    ASSERT_EQ(form.stored.size(), 2u);
    EXPECT_EQ(form.stored[1].second, "9");
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
    EXPECT_TRUE(fw::commitFocusedInput());  // nothing open: nothing to do
    EXPECT_EQ(form.stored.size(), 2u);
}

TEST(GridEditTest, ARefusedEditKeepsTheEditorTheTextAndTheCursor) {
    EditForm form;
    form.refuse = true;
    sendKey(form.grid, Qt::Key_9, QStringLiteral("9"));
    sendKey(form.editor(), Qt::Key_Return);
    EXPECT_EQ(form.stored.size(), 1u);
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("9"));
    // Neither a click on another cell nor the owner's own move takes the cursor away.
    sendMouse(form.grid->viewport(), QEvent::MouseButtonPress, centre(form.grid, {2, 4}));
    sendMouse(form.grid->viewport(), QEvent::MouseButtonRelease, centre(form.grid, {2, 4}));
    form.grid->SetCurrentCell({3, 5});
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("9"));
    // Accepted at last.
    form.refuse = false;
    sendKey(form.editor(), Qt::Key_Return);
    EXPECT_EQ(form.texts[(std::pair{1, 1})], "9");
    EXPECT_FALSE(form.editing());
}

TEST(GridEditTest, EndingAnEditBeforeTheRowsChangeCommitsItOrDropsARefusedText) {
    EditForm form;
    sendKey(form.grid, Qt::Key_7, QStringLiteral("7"));
    form.grid->EndEditing();
    EXPECT_EQ(form.texts[(std::pair{1, 1})], "7");
    EXPECT_FALSE(form.editing());
    // A refused text was told to the estimator by the owner; it must not stay open over
    // rows that are about to be replaced.
    form.refuse = true;
    sendKey(form.grid, Qt::Key_8, QStringLiteral("8"));
    form.grid->EndEditing();
    EXPECT_FALSE(form.editing());
    EXPECT_EQ(form.texts[(std::pair{1, 1})], "7");
    EXPECT_EQ(form.stored.size(), 2u);
}

// A click elsewhere (the tree, which shows another record on the same page) ends an edit the
// owner refuses: the owner has said why, and the editor stays open with the text. The page
// then ends the edit before it shows the other record's rows: the owner is not asked about
// that text again, on a row that is now the other record's; a text changed since is.
TEST(GridEditTest, ATextRefusedAsTheFocusLeftIsDroppedUnaskedBeforeTheRowsChange) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed since" : "as refused");
        EditForm form;
        auto* other = new QLineEdit(&form);
        other->setGeometry(0, 230, 50, 10);
        other->show();
        form.refuse = true;
        sendKey(form.grid, Qt::Key_8, QStringLiteral("8"));
        other->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(form.stored.size(), 1u);
        ASSERT_TRUE(form.editing());
        if (changed) form.editor()->setText(QStringLiteral("89"));
        form.refuse = false;
        form.grid->EndEditing();
        EXPECT_FALSE(form.editing());
        if (changed) {
            ASSERT_EQ(form.stored.size(), 2u);
            EXPECT_EQ(form.stored[1].second, "89");
        } else {
            EXPECT_EQ(form.stored.size(), 1u);
            EXPECT_EQ(form.texts.count({1, 1}), 0u);
        }
    }
}

TEST(GridEditTest, AnOwnerThatFailsToStoreAnEditDoesNotLoseTheEditor) {
    EditForm form;
    form.extra = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_SETEDITTEXT) throw std::runtime_error("the record is locked");
    };
    sendKey(form.grid, Qt::Key_5, QStringLiteral("5"));
    sendKey(form.editor(), Qt::Key_Return);
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("5"));
    EXPECT_TRUE(form.editor()->hasFocus());
}

TEST(GridEditTest, ChineseInputOpensTheEditor) {
    EditForm form;
    QInputMethodEvent preedit(QStringLiteral("gan"), {});
    QApplication::sendEvent(form.grid, &preedit);
    EXPECT_TRUE(form.editing());  // the composition shows in the editor
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("杆塔"));
    QApplication::sendEvent(form.grid, &commit);
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("杆塔"));
    sendKey(form.editor(), Qt::Key_Enter);
    ASSERT_EQ(form.stored.size(), 1u);
    EXPECT_EQ(form.stored[0].second, "杆塔");
}

// What the budget's files cannot keep (characters outside GBK) is refused at the commit with
// the characters named; the editor keeps the text, and the owner never hears of it.
TEST(GridEditTest, TextTheFilesCannotKeepIsRefusedAndStaysInTheEditor) {
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    EditForm form;
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("王䶮€𠮷㎡"));
    QApplication::sendEvent(form.grid, &commit);
    ASSERT_TRUE(form.editing());
    sendKey(form.editor(), Qt::Key_Return);
    EXPECT_TRUE(form.stored.empty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("“䶮”“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。")});
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("王䶮€𠮷㎡"));
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
    form.editor()->setText(QStringLiteral("王€㎡"));
    sendKey(form.editor(), Qt::Key_Return);
    EXPECT_EQ(form.texts[(std::pair{1, 1})], "王€㎡");
}

TEST(GridEditTest, SpaceOpensTheEditorOfATextCellWithASpace) {
    EditForm form;
    sendKey(form.grid, Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral(" "));
}

TEST(GridEditTest, TabIsInertByDefaultAndCommitsInTheEditor) {
    EditForm form;
    sendKey(form.grid, Qt::Key_Tab);
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
    sendKey(form.grid, Qt::Key_Q, QStringLiteral("q"));
    sendKey(form.editor(), Qt::Key_Tab);
    EXPECT_EQ(form.stored.size(), 1u);
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
    // With the option Tab goes on to the next cell.
    form.grid->control().m_nOptions |= VGO_TAB;
    sendKey(form.grid, Qt::Key_W, QStringLiteral("w"));
    sendKey(form.editor(), Qt::Key_Tab);
    EXPECT_EQ(form.stored.size(), 2u);
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{2, 1}));
}

TEST(GridEditTest, TheRowChangeIsToldWhileTheOldRowIsCurrent) {
    EditForm form;
    int rowDuring = -9;
    form.extra = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_ROWCHANGED) rowDuring = form.grid->GetCurrentRow();
    };
    sendKey(form.grid, Qt::Key_Down);
    EXPECT_EQ(rowDuring, 1);
    EXPECT_EQ(form.grid->GetCurrentRow(), 2);
}

TEST(GridEditTest, TheEllipsisButtonTellsTheOwnerOnceOnItsRelease) {
    EditForm form;
    form.grid->GetColumn(1)->SetEditStyle(VGES_ELLIPSIS);
    sendKey(form.grid, Qt::Key_A, QStringLiteral("a"));
    ASSERT_TRUE(form.editing());
    CGridButton* button = form.editor()->button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->kind(), EditorButton::Ellipsis);
    sendMouse(button, QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_EQ(form.buttonClicks, 0);
    sendMouse(button, QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_EQ(form.buttonClicks, 1);
    EXPECT_TRUE(form.editor()->hasFocus());  // the button never takes the focus
}

TEST(GridEditTest, AListColumnCommitsOnlyAPickedItem) {
    EditForm form;
    CGridColumn& column = *form.grid->GetColumn(1);
    column.SetEditStyle(VGES_PICKLIST);
    column.SetReadOnly(true);  // "list": values come only from the list
    column.SetPickList({"甲", "乙", "丙"});
    form.texts[{1, 1}] = "乙";
    sendKey(form.grid, Qt::Key_Z, QStringLiteral("z"));
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("乙"));  // typing is dropped
    sendKey(form.editor(), Qt::Key_Return);
    EXPECT_TRUE(form.stored.empty());
    // The drop button shows the list; Down picks the item after the cell's one.
    sendKey(form.grid, Qt::Key_Z, QStringLiteral("z"));
    sendMouse(form.editor()->button(), QEvent::MouseButtonPress, QPoint(3, 3));
    QApplication::processEvents();  // the list's window shows without taking the focus
    ASSERT_TRUE(form.editing());
    ASSERT_TRUE(form.editor()->hasFocus());
    ASSERT_TRUE(form.editor()->isDropped());
    CGridListBox* list = form.editor()->dropList();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);  // opening highlights the first item
    sendKey(form.editor(), Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(form.editor()->text(), QStringLiteral("丙"));
    sendKey(form.editor(), Qt::Key_Return);
    ASSERT_EQ(form.stored.size(), 1u);
    EXPECT_EQ(form.stored[0].second, "丙");
    EXPECT_FALSE(list->isVisible());
}

// Alt+Down and Alt+Up open and close a list on the value the cell holds; neither picks an
// item, not even one the pointer has highlighted meanwhile, so Enter afterwards keeps the
// value (a list whose last entry is the empty "none" and a value missing from the list
// included). In a text cell they neither commit nor move.
TEST(GridEditTest, AltDownAndAltUpOpenAndCloseTheListAndKeepTheValue) {
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::string value;
        int highlighted;  // the list item shown when the list opens
    };
    for (const Case& c : {Case{"in the middle", {"甲", "乙", "丙"}, "乙", 1},
                          Case{"before the empty entry", {"(1) 取费", ""}, "(1) 取费", 0},
                          Case{"not in the list", {"甲", "乙"}, "旧", -1}}) {
        SCOPED_TRACE(c.name);
        EditForm form;
        CGridColumn& column = *form.grid->GetColumn(1);
        column.SetEditStyle(VGES_PICKLIST);
        column.SetReadOnly(true);
        column.SetPickList(c.items);
        form.texts[{1, 1}] = c.value;
        sendKey(form.grid, Qt::Key_Space, QStringLiteral(" "));
        ASSERT_TRUE(form.editing());
        CGridEdit* editor = form.editor();
        const QString value = QString::fromStdString(c.value);
        for (int key : {Qt::Key_Down, Qt::Key_Up}) {
            sendKey(editor, key, QString(), Qt::AltModifier);
            ASSERT_TRUE(editor->isDropped());
            CGridListBox* list = editor->dropList();
            EXPECT_EQ(list->currentRow(), c.highlighted);
            EXPECT_EQ(editor->text(), value);
            // The pointer passes over another item, which it highlights.
            const int other = (c.highlighted + 1) % list->count();
            const QPoint over = list->visualItemRect(list->item(other)).center();
            QMouseEvent move(QEvent::MouseMove, over, list->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &move);
            ASSERT_EQ(list->currentRow(), other);
            sendKey(editor, key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down, QString(), Qt::AltModifier);
            EXPECT_FALSE(editor->isDropped());
            EXPECT_EQ(editor->text(), value);
        }
        sendKey(editor, Qt::Key_Down, QString(), Qt::AltModifier);
        sendKey(editor, Qt::Key_Return);
        EXPECT_FALSE(form.editing());
        EXPECT_EQ(form.texts.at({1, 1}), c.value);
        EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
    }
    EditForm form;
    sendKey(form.grid, Qt::Key_X, QStringLiteral("x"));
    for (int key : {Qt::Key_Down, Qt::Key_Up}) sendKey(form.editor(), key, QString(), Qt::AltModifier);
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("x"));
    EXPECT_TRUE(form.stored.empty());
    EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 1}));
}

TEST(GridEditTest, TheDropListHangsBelowTheCellOrAboveItAtTheScreensFoot) {
    EditForm form;
    form.grid->GetColumn(1)->SetEditStyle(VGES_PICKLIST);
    form.grid->GetColumn(1)->SetPickList({"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"});
    const QRect screen = form.screen()->availableGeometry();
    for (bool atFoot : {false, true}) {
        form.move(screen.left() + 10, atFoot ? screen.bottom() - form.height() + 1 : screen.top() + 10);
        QApplication::processEvents();
        form.grid->SetCurrentCell({1, 4});
        sendKey(form.grid, Qt::Key_A, QStringLiteral("a"));
        form.editor()->DropDown();
        CGridListBox* list = form.editor()->dropList();
        ASSERT_TRUE(list && list->isVisible());
        const GridRect cell = form.grid->control().GetCellRect({1, 4});
        const QPoint cellTop = form.grid->viewport()->mapToGlobal(QPoint(cell.left, cell.top));
        const QPoint cellBottom = form.grid->viewport()->mapToGlobal(QPoint(cell.left, cell.bottom));
        if (atFoot)
            EXPECT_LE(list->geometry().bottom(), cellTop.y()) << "the list should open upwards";
        else
            EXPECT_EQ(list->geometry().top(), cellBottom.y() - 1);
        EXPECT_LE(list->geometry().bottom(), screen.bottom());
        sendKey(form.editor(), Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
    }
}

// The list shows every item whole, beside its scroll bar when it has more items than rows,
// and never wider than the screen.
TEST(GridEditTest, TheDropListIsAsWideAsItsWidestItemWithinTheScreen) {
    const std::vector<std::string> few = {"(1) 架空输电线路工程（35kV～500kV）", "坚土"};
    std::vector<std::string> many = {"三联杆法兰（Q345，带加劲肋）M24×100", "一", "二"};
    for (int i = 0; i < 12; ++i) many.push_back(std::to_string(i));
    const std::vector<std::string> beyond = {std::string(400, 'W')};
    struct Case {
        const char* name;
        const std::vector<std::string>& items;
        bool scrolls;
    };
    for (const Case& c : {Case{"few", few, false}, Case{"many", many, true}, Case{"beyond the screen", beyond, false}}) {
        SCOPED_TRACE(c.name);
        EditForm form;
        form.grid->GetColumn(1)->SetEditStyle(VGES_PICKLIST);
        form.grid->GetColumn(1)->SetPickList(c.items);
        form.grid->SetCurrentCell({1, 1});
        sendKey(form.grid, Qt::Key_A, QStringLiteral("a"));
        form.editor()->DropDown();
        CGridListBox* list = form.editor()->dropList();
        ASSERT_TRUE(list && list->isVisible());
        QApplication::processEvents();
        const int screen = form.screen()->availableGeometry().width();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.scrolls);
        for (int i = 0; i < list->count(); ++i) {
            const int needs = list->sizeHintForIndex(list->model()->index(i, 0)).width();
            if (needs + 2 * list->frameWidth() <= screen) {
                EXPECT_LE(needs, list->viewport()->width()) << list->item(i)->text().toStdString();
            }
        }
        EXPECT_LE(list->width(), screen);
        sendKey(form.editor(), Qt::Key_Escape);
    }
}

TEST(GridEditTest, AnOwnerMayGiveACellItsOwnListAndMakeItReadOnly) {
    EditForm form;
    form.extra = [](NM_VGRID& nm) {
        if (nm.row != 3) return;
        if (nm.hdr.code == VGN_GETEDITSTYLE) {
            nm.editStyle = VGES_PICKLIST;
            nm.list = {"普通土", "坚土"};
        }
        if (nm.hdr.code == VGN_ISREADONLY) nm.readOnly = true;
    };
    form.grid->SetCurrentCell({2, 3});
    sendKey(form.grid, Qt::Key_K, QStringLiteral("k"));
    ASSERT_TRUE(form.editing());
    EXPECT_EQ(form.editor()->text(), QStringLiteral("旧"));
    form.editor()->DropDown();
    ASSERT_EQ(form.editor()->dropList()->count(), 2);
    EXPECT_EQ(form.editor()->dropList()->item(1)->text(), QStringLiteral("坚土"));
    form.editor()->dropList()->setCurrentRow(1);
    form.editor()->CloseUp(true);
    sendKey(form.editor(), Qt::Key_Return);
    ASSERT_EQ(form.stored.size(), 1u);
    EXPECT_EQ(form.stored[0].second, "坚土");
    // The other rows keep the column's plain editor.
    form.grid->SetCurrentCell({2, 2});
    sendKey(form.grid, Qt::Key_K, QStringLiteral("k"));
    EXPECT_EQ(form.editor()->button(), nullptr);
    EXPECT_EQ(form.editor()->text(), QStringLiteral("k"));
}

TEST(GridEditTest, TheFocusLeavingTheEditorEndsTheEdit) {
    EditForm form;
    auto* other = new QLineEdit(&form);
    other->setGeometry(0, 230, 50, 10);
    other->show();
    sendKey(form.grid, Qt::Key_7, QStringLiteral("7"));
    ASSERT_TRUE(form.editing());
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(form.stored.size(), 1u);
    EXPECT_EQ(form.stored[0].second, "7");
    EXPECT_FALSE(form.editing());
    EXPECT_TRUE(other->hasFocus());
}

// Alt (or F10) hands the keyboard to the menu bar in the middle of an edit, and Esc hands
// it back to the control that had it: the editor, which the edit ending as it lost the
// keyboard has hidden. The keyboard must come back to the grid, where the arrows move on,
// and never stay with the menu bar once it has let go. A text the owner refuses as the
// menu bar takes the keyboard keeps it in the editor, where the person corrects it.
TEST(GridEditTest, TheMenuBarGivesTheKeyboardBackToTheGridOrToARefusedEdit) {
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "taken");
        EditForm form;
        auto* bar = new QMenuBar(&form);
        bar->addMenu(QStringLiteral("文件"))->addAction(QStringLiteral("保存"));
        bar->setGeometry(0, 0, 100, 20);
        bar->show();
        form.refuse = refuse;
        sendKey(form.grid, Qt::Key_7, QStringLiteral("7"));
        ASSERT_TRUE(form.editing());
        pressKey(Qt::Key_Alt, Qt::AltModifier);
        ASSERT_EQ(form.stored.size(), 1u);
        EXPECT_EQ(form.stored[0].second, "7");
        if (refuse) {
            ASSERT_TRUE(form.editing());
            EXPECT_EQ(QApplication::focusWidget(), form.editor());
            EXPECT_EQ(form.editor()->text(), QStringLiteral("7"));
            continue;
        }
        EXPECT_FALSE(form.editing());
        EXPECT_EQ(QApplication::focusWidget(), bar);
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), form.grid);
        pressKey(Qt::Key_Down);
        EXPECT_EQ(form.grid->GetCurrentCell(), (GridCell{1, 2}));
    }
}

// A menu opened in the middle of an edit, by its key (Alt+E) or a click on the menu bar,
// leaves the edit open while Qt opens it. Ended there, the refusal of the text ran its
// message box inside Qt's opening of the menu; the box, modal over the window, closed the
// menu, and Qt went on with the menu gone and ended the program (a null read in
// QMenuBar::event). The text is refused now as the menu bar takes the keyboard (Alt+E), or
// by a command chosen from the menu; a menu opened by a click holds the edit open until it
// closes.
TEST(GridEditTest, AMenuOpenedDuringAnEditLeavesItOpenWhileTheMenuOpens) {
    struct Case {
        const char* name;
        std::function<void(QMenuBar&)> open;
        std::size_t refusedAsItOpens;  // the refusals told before the person does anything more
    };
    const Case cases[] = {
        {"Alt+E", [](QMenuBar&) { sendKey(QApplication::focusWidget(), Qt::Key_E, QStringLiteral("e"), Qt::AltModifier); }, 1},
        // What a click on 编辑 does: the menu opens, no item chosen.
        {"编辑 clicked", [](QMenuBar& bar) { bar.setActiveAction(bar.actions().at(1)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditForm form;
        auto* bar = new QMenuBar(&form);
        bar->addMenu(QStringLiteral("文件(&F)"))->addAction(QStringLiteral("保存"));
        bar->addMenu(QStringLiteral("编辑(&E)"))->addAction(QStringLiteral("复制"));
        bar->setGeometry(0, 0, 200, 20);
        bar->show();
        form.refuse = true;
        form.extra = [&form](NM_VGRID& nm) {
            if (nm.hdr.code == VGN_SETEDITTEXT) showModalMessage(form);  // the refusal's
        };
        sendKey(form.grid, Qt::Key_P, QStringLiteral("p"));
        sendKey(form.editor(), Qt::Key_D, QStringLiteral("d"));
        ASSERT_TRUE(form.editing());
        c.open(*bar);
        EXPECT_EQ(form.stored.size(), c.refusedAsItOpens);
        // Esc closes the menu that is still open (it has the keyboard while it is), then
        // leaves the menu bar; the keyboard is back in the editor, with the text typed, for
        // the person to correct it.
        if (QWidget* menu = QApplication::activePopupWidget()) sendKey(menu, Qt::Key_Escape);
        if (QApplication::focusWidget() == bar) pressKey(Qt::Key_Escape);
        ASSERT_TRUE(form.editing());
        EXPECT_EQ(QApplication::focusWidget(), form.editor());
        EXPECT_EQ(form.editor()->text(), QStringLiteral("pd"));
    }
}

}  // namespace
}  // namespace lumo::grid::test
