// Chinese typed through an input method onto a selected cell, offscreen: the editor opens
// and shows the composition, the committed word arrives once, the focus does not move
// inside the input method's event, a click, a command or a menu in the middle of a
// composition neither loses it nor empties the cell, a dropped composition stays dropped,
// and the candidate window follows the current cell. The input method is the fake one of
// fw/tests, which has the habits of IBus's plugin.
#include <QApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fw/InputMethodReset.h"
#include "fw/tests/FakeInputMethod.h"
#include "grid/GridEdit.h"
#include "grid/tests/GridWidgetFixture.h"

namespace lumo::grid::test {
namespace {

using fw::test::FakeInputMethod;
using Stored = std::vector<std::pair<GridCell, std::string>>;

// An editable grid (columns of 60 pixels, a header of 24, rows of 20) whose owner keeps the
// texts and records what it is given; the cursor on (1, 1), the focus on the grid, and a
// line edit below it to take the focus elsewhere. The input method is reset where a
// composition is dropped, as the program's application does for every box (the grid among
// them).
struct TypingForm : RecordingForm {
    std::map<std::pair<int, int>, std::string> texts;
    Stored stored;
    bool refuse = false;
    std::function<void()> refused;  // the owner's message, once it refused
    QLineEdit* other = new QLineEdit(this);
    fw::InputMethodReset dropsForGood;

    TypingForm() {
        qApp->installEventFilter(&dropsForGood);
        answer = [this](NM_VGRID& nm) {
            const std::pair<int, int> key{nm.col, nm.row};
            if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = texts.count(key) ? texts[key] : "旧";
            if (nm.hdr.code == VGN_SETEDITTEXT) {
                stored.push_back({{nm.col, nm.row}, nm.text});
                if (refuse)
                    nm.refused = true;
                else
                    texts[key] = nm.text;
                if (refuse && refused) refused();
            }
        };
        resize(420, 270);
        other->setGeometry(0, 245, 100, 20);
        build(4, 30);
        grid->SetAllowEdit(true);
        grid->SetCurrentCell({1, 1});
        grid->setFocus();
        QApplication::processEvents();
    }
    CGridEdit* editor() const { return grid->editor(); }
    bool editing() const { return editor() && editor()->isVisible(); }
    // The grid's client area, in the form's coordinates (the grid stands at its top left).
    QRect clientArea() const { return grid->viewport()->geometry(); }
};

void sendKey(QWidget* to, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
}

void clickCell(CVirtualGridCtrl* grid, GridCell cell) {
    const GridRect r = grid->control().GetCellRect(cell);
    const QPointF at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
    }
}

void wheelDown(CVirtualGridCtrl* grid) {
    QWheelEvent wheel(QPointF(100, 100), grid->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
}

// Whether a widget shows any dark text.
bool showsText(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) return true;
    return false;
}

// Where the input method places its candidate window each time the program tells it that
// the place moved (window coordinates).
struct CandidatePlaces {
    std::vector<QRect> told;
    QMetaObject::Connection connection = QObject::connect(
        QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged,
        [this] { told.push_back(QGuiApplication::inputMethod()->cursorRectangle().toRect()); });
    ~CandidatePlaces() { QObject::disconnect(connection); }
};

TEST(GridInputMethodTest, AWordComposedOnASelectedCellArrivesInItOnce) {
    struct Case {
        const char* name;
        std::vector<QString> composed;  // the compositions shown, one after another
        QString committed;              // empty: the composition is dropped (Esc)
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"composed, then committed", {QStringLiteral("n"), QStringLiteral("ni"), QStringLiteral("nihao")},
         QStringLiteral("你好"), "你好"},
        {"committed without a composition", {}, QStringLiteral("你好"), "你好"},
        {"composed and dropped", {QStringLiteral("ni"), QStringLiteral("nihao")}, QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingForm form;
        FakeInputMethod ime;
        CandidatePlaces places;
        for (const QString& pinyin : c.composed) {
            ime.compose(pinyin);
            // The composition shows in the cell's editor, with the candidate window at its
            // caret, while the grid keeps the focus.
            EXPECT_TRUE(form.grid->hasFocus());
            EXPECT_TRUE(form.editing());
            if (!form.editing()) continue;
            EXPECT_TRUE(showsText(form.editor()));
            const QRect editorArea = form.editor()->geometry().translated(form.grid->viewport()->pos());
            EXPECT_TRUE(!places.told.empty() && editorArea.contains(places.told.back().center()));
        }
        if (c.committed.isEmpty())
            ime.drop();
        else
            ime.commit(c.committed);
        EXPECT_EQ(ime.deepest(), 1);
        EXPECT_EQ(ime.focusMovesInside(), 0);
        QApplication::processEvents();
        if (!c.stored) {
            // Nothing was typed after all: the cell is as it was.
            EXPECT_FALSE(form.editing());
            EXPECT_TRUE(form.grid->hasFocus());
            EXPECT_TRUE(form.stored.empty());
            continue;
        }
        ASSERT_TRUE(form.editing());
        EXPECT_EQ(form.editor()->text(), QString::fromStdString(*c.stored));
        EXPECT_TRUE(form.editor()->hasFocus());
        sendKey(form.editor(), Qt::Key_Return);
        EXPECT_EQ(form.stored, (Stored{{{1, 1}, *c.stored}}));
    }
}

// The input method keeps a composition it was told to drop and hands it over when the focus
// moves, unless the program resets it: the word the person threw away must not come back
// there, in this cell or in the next one, nor as a number cell's refusal.
TEST(GridInputMethodTest, ACompositionDroppedWithEscapeDoesNotComeBack) {
    struct Case {
        const char* name;
        std::function<void(TypingForm&)> after;  // what the person does after Esc
    };
    const Case cases[] = {
        {"the focus goes to another control and comes back",
         [](TypingForm& form) {
             form.other->setFocus();
             form.grid->setFocus();
         }},
        {"a click on another cell, then the focus goes elsewhere",
         [](TypingForm& form) {
             clickCell(form.grid, {2, 3});
             form.other->setFocus();
         }},
        {"a command, then the focus goes elsewhere",
         [](TypingForm& form) {
             EXPECT_TRUE(form.grid->commitPendingInput());
             form.other->setFocus();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingForm form;
        FakeInputMethod ime;
        ime.compose(QStringLiteral("kuaijie"));
        ime.compose(QStringLiteral("快捷"));
        ime.drop();
        ASSERT_FALSE(form.editing());
        c.after(form);
        QApplication::processEvents();
        EXPECT_TRUE(form.stored.empty());
        EXPECT_FALSE(form.editing());
    }
}

// A click or a command (保存) in the middle of a composition: the input method hands over
// what it composed first, and that goes into the cell it was typed on.
TEST(GridInputMethodTest, AClickOrACommandDuringACompositionTakesItFirst) {
    struct Case {
        const char* name;
        std::function<void(TypingForm&)> interrupt;
        GridCell current;  // the current cell afterwards
    };
    const Case cases[] = {
        {"a click on another cell", [](TypingForm& form) { clickCell(form.grid, {2, 3}); }, {2, 3}},
        {"a command", [](TypingForm& form) { EXPECT_TRUE(form.grid->commitPendingInput()); }, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingForm form;
        FakeInputMethod ime;
        ime.compose(QStringLiteral("nihao"));
        ASSERT_TRUE(form.editing());
        c.interrupt(form);
        QApplication::processEvents();
        EXPECT_EQ(form.stored, (Stored{{{1, 1}, "nihao"}}));
        EXPECT_FALSE(form.editing());
        EXPECT_EQ(form.grid->GetCurrentCell(), c.current);
        EXPECT_EQ(ime.deepest(), 1);
    }
}

// A menu opened by a click in the middle of a composition (文件 in the menu bar, a context
// menu) takes the keyboard only while it is open. Whether the input method hands over the
// composition as the menu opens is the platform's (it does where the menu's window takes the
// activation, as on X11 and offscreen); either way the cell is never emptied by the editor's
// text without the composition, and the word arrives at the end.
TEST(GridInputMethodTest, AMenuOpenedDuringACompositionNeverEmptiesTheCell) {
    struct Case {
        const char* name;
        std::function<void(TypingForm&)> then;  // once the menu is closed
    };
    const Case cases[] = {
        {"a command chosen from the menu", [](TypingForm& form) { EXPECT_TRUE(form.grid->commitPendingInput()); }},
        {"the focus elsewhere", [](TypingForm& form) { form.other->setFocus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingForm form;
        FakeInputMethod ime;
        ime.compose(QStringLiteral("nihao"));
        ASSERT_TRUE(form.editing());
        QMenu menu(&form);
        menu.addAction(QStringLiteral("保存"));
        menu.popup(form.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        ASSERT_TRUE(menu.isVisible());
        EXPECT_TRUE(form.stored.empty());
        EXPECT_TRUE(form.editing());
        menu.hide();
        QApplication::processEvents();
        c.then(form);
        QApplication::processEvents();
        EXPECT_EQ(form.stored, (Stored{{{1, 1}, "nihao"}}));
        EXPECT_EQ(ime.deepest(), 1);
    }
}

// The menu bar takes the keyboard (Alt, F10) in the middle of a composition: Qt asks the input
// method for nothing, and the composition goes on when the keyboard comes back.
TEST(GridInputMethodTest, TheMenuBarTakingTheKeyboardLeavesTheCompositionOpen) {
    TypingForm form;
    FakeInputMethod ime;
    ime.compose(QStringLiteral("nihao"));
    form.other->setFocus(Qt::MenuBarFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(form.stored.empty());
    EXPECT_TRUE(form.editing());
    form.grid->setFocus(Qt::MenuBarFocusReason);
    ime.commit(QStringLiteral("你好"));
    QApplication::processEvents();
    ASSERT_TRUE(form.editing());
    sendKey(form.editor(), Qt::Key_Return);
    EXPECT_EQ(form.stored, (Stored{{{1, 1}, "你好"}}));
}

// The word arrives just as the menu bar takes the keyboard (Alt), before the editor that
// shows it has taken the keyboard from the grid: a word the owner refuses keeps the keyboard
// in the editor, where the person corrects it, as a refused edit typed there does. With a
// menu opened by its key (Alt+E) the edit stays open while Qt opens the menu, and the word
// is refused as the menu bar takes the keyboard: refused while Qt opened the menu, its
// message box closed the menu and Qt went on with it gone, and ended the program.
TEST(GridInputMethodTest, AWordRefusedAsTheMenuBarTakesTheKeyboardKeepsItInTheEditor) {
    struct Case {
        const char* name;
        Qt::Key key;
        const char* text;
    };
    for (const Case& c : {Case{"Alt", Qt::Key_Alt, ""}, Case{"Alt+E", Qt::Key_E, "e"}}) {
        SCOPED_TRACE(c.name);
        TypingForm form;
        form.refuse = true;
        form.refused = [&form] { showModalMessage(form); };
        auto* bar = new QMenuBar(&form);
        bar->addMenu(QStringLiteral("文件"))->addAction(QStringLiteral("保存"));
        bar->addMenu(QStringLiteral("编辑(&E)"))->addAction(QStringLiteral("复制"));
        bar->setGeometry(0, 0, 200, 20);
        bar->show();
        FakeInputMethod ime;
        ime.compose(QStringLiteral("ceshi"));
        ime.commit(QStringLiteral("测试"));
        ASSERT_EQ(QApplication::focusWidget(), form.grid);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::AltModifier, QString::fromUtf8(c.text));
        QApplication::sendEvent(form.grid, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, QString::fromUtf8(c.text));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        QApplication::processEvents();
        EXPECT_EQ(form.stored, (Stored{{{1, 1}, "测试"}}));
        ASSERT_TRUE(form.editing());
        EXPECT_EQ(form.editor()->text(), QStringLiteral("测试"));
        EXPECT_EQ(QApplication::focusWidget(), form.editor());
    }
}

TEST(GridInputMethodTest, TheFocusLeavingDuringACompositionCommitsWhatTheInputMethodCommitted) {
    TypingForm form;
    FakeInputMethod ime;
    ime.compose(QStringLiteral("nihao"));
    ASSERT_TRUE(form.editing());
    // The input method hands over the composition as it stands, as it does to an editor
    // that has the focus, and the edit ends as it does there.
    form.other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form.other->hasFocus());
    EXPECT_FALSE(form.editing());
    EXPECT_EQ(form.stored, (Stored{{{1, 1}, "nihao"}}));
    EXPECT_EQ(ime.deepest(), 1);
}

// The current cell scrolled out of sight by the wheel: typing onto it brings it back into
// view first, with its editor and the candidate window on it, as spreadsheets do.
TEST(GridInputMethodTest, TypingOntoACurrentCellOutOfSightBringsItIntoView) {
    struct Case {
        const char* name;
        std::function<void(TypingForm&, FakeInputMethod&)> type;
    };
    const Case cases[] = {
        {"a key", [](TypingForm& form, FakeInputMethod&) { sendKey(form.grid, Qt::Key_A, QStringLiteral("a")); }},
        {"an input method's composition",
         [](TypingForm&, FakeInputMethod& ime) { ime.compose(QStringLiteral("kuai")); }},
        {"an input method's word", [](TypingForm&, FakeInputMethod& ime) { ime.commit(QStringLiteral("快")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingForm form;
        FakeInputMethod ime;
        wheelDown(form.grid);
        wheelDown(form.grid);
        ASSERT_GT(form.grid->control().GetScrollPosV(), 1);
        CandidatePlaces places;
        c.type(form, ime);
        ASSERT_TRUE(form.editing());
        const QRect editorArea = form.editor()->geometry().translated(form.grid->viewport()->pos());
        EXPECT_TRUE(form.clientArea().contains(editorArea)) << editorArea.y();
        EXPECT_EQ(form.grid->control().GetScrollPosV(), 1);
        EXPECT_TRUE(!places.told.empty() && form.clientArea().contains(places.told.back()));
    }
}

TEST(GridInputMethodTest, TheCandidateWindowFollowsTheCurrentCell) {
    TypingForm form;
    ASSERT_EQ(qApp->focusObject(), form.grid);
    // Cells of 60 x 20 pixels below a header of 24, inside the grid's frame; the grid
    // stands at the window's top left.
    const int frame = form.grid->frameWidth();
    auto cellAt = [&](int col, int row, int firstRow = 0) {
        return QRect(frame + 60 * col, frame + 24 + 20 * (row - firstRow), 60, 20);
    };
    struct Case {
        const char* name;
        std::function<void()> move;
        QRect place;
    };
    const Case cases[] = {
        {"Down", [&] { sendKey(form.grid, Qt::Key_Down); }, cellAt(1, 2)},
        {"Right", [&] { sendKey(form.grid, Qt::Key_Right); }, cellAt(2, 2)},
        {"set by the owner", [&] { form.grid->SetCurrentCell({3, 4}); }, cellAt(3, 4)},
        {"scrolled by the wheel", [&] { wheelDown(form.grid); }, cellAt(3, 4, form.grid->control().m_nWheelLines)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CandidatePlaces places;
        c.move();
        ASSERT_FALSE(places.told.empty());
        EXPECT_EQ(places.told.back(), c.place);
    }
}

}  // namespace
}  // namespace lumo::grid::test
