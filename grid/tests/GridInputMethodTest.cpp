// Chinese typed through an input method onto a selected cell, offscreen: the editor opens
// and shows the composition, the committed word arrives once, the focus does not move
// inside the input method's event, and the candidate window follows the current cell.
#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "grid/GridEdit.h"
#include "grid/tests/GridWidgetFixture.h"

namespace lumo::grid::test {
namespace {

// An input method as IBus's is one, seen from the program: it sends the composition and
// then the committed word to the focus object, and forgets the composition only after
// that. When the focus is about to move, Qt asks it to commit what it is still composing,
// and it sends that to the focus object, which still has the focus; this one hears of the
// move from the FocusAboutToChange that Qt sends right after asking. A widget that moves
// the focus inside the input method's event gets that text once more, inside the same
// event; a real input method goes on until the stack overflows, this one stops after a
// few rounds and counts them.
class PinyinInputMethod : public QObject {
public:
    PinyinInputMethod() { qApp->installEventFilter(this); }
    ~PinyinInputMethod() override { qApp->removeEventFilter(this); }

    void compose(const QString& pinyin) {
        pending_ = pinyin;
        QInputMethodEvent event(pinyin, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(pinyin.size()), 1)});
        deliver(event);
    }
    void commit(const QString& word) {
        QInputMethodEvent event;
        event.setCommitString(word);
        deliver(event);
        pending_.clear();
    }

    int deepest = 0;            // the most events of this input method inside one another
    int focusMovesInside = 0;   // focus moves while one of its events was handled

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusAboutToChange) {
            if (depth_ > 0) ++focusMovesInside;
            if (!pending_.isEmpty()) {
                QInputMethodEvent commit;
                commit.setCommitString(pending_);
                deliver(commit);
                pending_.clear();
            }
        }
        return false;
    }

private:
    void deliver(QInputMethodEvent& event) {
        ++depth_;
        deepest = std::max(deepest, depth_);
        if (depth_ <= 8 && qApp->focusObject()) QApplication::sendEvent(qApp->focusObject(), &event);
        --depth_;
    }

    QString pending_;
    int depth_ = 0;
};

// An editable grid (columns of 60 pixels, a header of 24, rows of 20) whose owner keeps the
// texts and records what it is given; the cursor on (1, 1), the focus on the grid.
struct TypingForm : RecordingForm {
    std::map<std::pair<int, int>, std::string> texts;
    std::vector<std::pair<GridCell, std::string>> stored;

    TypingForm() {
        answer = [this](NM_VGRID& nm) {
            const std::pair<int, int> key{nm.col, nm.row};
            if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = texts.count(key) ? texts[key] : "旧";
            if (nm.hdr.code == VGN_SETEDITTEXT) {
                stored.push_back({{nm.col, nm.row}, nm.text});
                texts[key] = nm.text;
            }
        };
        build(4, 30);
        grid->SetAllowEdit(true);
        grid->SetCurrentCell({1, 1});
        grid->setFocus();
        QApplication::processEvents();
    }
    CGridEdit* editor() const { return grid->editor(); }
    bool editing() const { return editor() && editor()->isVisible(); }
};

void sendKey(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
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
        QString committed;              // empty: the composition is dropped
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"composed, then committed", {QStringLiteral("n"), QStringLiteral("ni"), QStringLiteral("nihao")},
         QStringLiteral("你好"), "你好"},
        {"committed without a composition", {}, QStringLiteral("你好"), "你好"},
        {"composed and dropped (Esc)", {QStringLiteral("ni"), QStringLiteral("nihao"), QString()}, QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingForm form;
        PinyinInputMethod ime;
        CandidatePlaces places;
        for (const QString& pinyin : c.composed) {
            ime.compose(pinyin);
            if (pinyin.isEmpty()) continue;
            // The composition shows in the cell's editor, with the candidate window at its
            // caret, while the grid keeps the focus.
            EXPECT_TRUE(form.grid->hasFocus());
            EXPECT_TRUE(form.editing());
            if (!form.editing()) continue;
            EXPECT_TRUE(showsText(form.editor()));
            const QRect editorArea = form.editor()->geometry().translated(form.grid->viewport()->pos());
            EXPECT_TRUE(!places.told.empty() && editorArea.contains(places.told.back().center()));
        }
        if (!c.committed.isEmpty()) ime.commit(c.committed);
        EXPECT_EQ(ime.deepest, 1);
        EXPECT_EQ(ime.focusMovesInside, 0);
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
        EXPECT_EQ(form.stored, (std::vector<std::pair<GridCell, std::string>>{{{1, 1}, *c.stored}}));
    }
}

TEST(GridInputMethodTest, TheFocusLeavingDuringACompositionCommitsWhatTheInputMethodCommitted) {
    TypingForm form;
    auto* other = new QLineEdit(&form);
    other->setGeometry(0, 220, 100, 20);
    other->show();
    PinyinInputMethod ime;
    ime.compose(QStringLiteral("nihao"));
    ASSERT_TRUE(form.editing());
    // The input method hands over the composition as it stands, as it does to an editor
    // that has the focus, and the edit ends as it does there.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(form.editing());
    EXPECT_EQ(form.stored, (std::vector<std::pair<GridCell, std::string>>{{{1, 1}, "nihao"}}));
    EXPECT_EQ(ime.deepest, 1);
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
        {"scrolled by the wheel",
         [&] {
             QWheelEvent wheel(QPointF(100, 100), form.grid->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(form.grid->viewport(), &wheel);
         },
         cellAt(3, 4, form.grid->control().m_nWheelLines)},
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
