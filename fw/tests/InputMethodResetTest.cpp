// A composition dropped in a box of a form (Esc) stays dropped: the input method, which keeps
// it and would commit it when the focus moves, is reset. What is composed and not dropped
// still arrives. A composition typed over selected text takes its place, and gives it back
// when it is dropped.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

#include "fw/Application.h"
#include "fw/tests/FakeInputMethod.h"
#include "fw/tests/ShowFocused.h"

namespace fw::test {
namespace {

QString textOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

// The program's application, with a profile of its own.
class InputMethodReset : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Application app{QStringLiteral("LUMO"), 4,
                    std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat)};
};

TEST_F(InputMethodReset, ACompositionDroppedInABoxDoesNotComeBack) {
    struct Case {
        const char* name;
        std::function<void(FakeInputMethod&)> type;
        QString after;  // the box's text once the focus has gone elsewhere and come back
    };
    const Case cases[] = {
        {"dropped",
         [](FakeInputMethod& ime) {
             ime.compose(QStringLiteral("kuaijie"));
             ime.compose(QStringLiteral("快捷"));
             ime.drop();
         },
         QStringLiteral("架线材料表")},
        {"dropped, then another word chosen",
         [](FakeInputMethod& ime) {
             ime.compose(QStringLiteral("快捷"));
             ime.drop();
             ime.compose(QStringLiteral("你好"));
             ime.commit(QStringLiteral("你好"));
         },
         QStringLiteral("架线材料表你好")},
        {"composed when the focus moves", [](FakeInputMethod& ime) { ime.compose(QStringLiteral("快捷")); },
         QStringLiteral("架线材料表快捷")},
    };
    for (const Case& c : cases) {
        for (const bool lines : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (lines ? ", a multi-line box" : ", a line edit"));
            QWidget form;
            auto* layout = new QVBoxLayout(&form);
            QWidget* box = lines ? static_cast<QWidget*>(new QPlainTextEdit(QStringLiteral("架线材料表")))
                                 : new QLineEdit(QStringLiteral("架线材料表"));
            auto* other = new QLineEdit;
            layout->addWidget(box);
            layout->addWidget(other);
            ASSERT_TRUE(showFocused(form, box));
            ASSERT_EQ(QGuiApplication::focusObject(), box);
            if (lines) static_cast<QPlainTextEdit*>(box)->moveCursor(QTextCursor::End);
            FakeInputMethod ime;
            c.type(ime);
            other->setFocus();
            box->setFocus();
            other->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(textOf(box), c.after);
        }
    }
}

// A box whose text is all selected, as Tab, a double click on a grid's cell or the property
// grid's editor leave it, or partly selected by the person: a composition takes the
// selection's place as it begins, as a typed letter does. Dropped (Esc), it leaves the box
// as it was, the text selected again; then the focus moves and the box is stored, so a
// selection lost here would be a value lost. A word chosen replaces the selection.
TEST_F(InputMethodReset, ACompositionDroppedOverSelectedTextGivesItBack) {
    struct Box {
        const char* name;
        std::function<QWidget*()> make;             // showing 架线材料表
        std::function<void(QWidget*)> select;       // 材料 or all of it
        std::function<QString(QWidget*)> text;      // what it shows
        std::function<QString(QWidget*)> selected;  // what is selected
    };
    const auto lineOf = [](QWidget* box) {
        if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
        return static_cast<QLineEdit*>(box);
    };
    const Box boxes[] = {
        {"a line edit, all selected", [] { return new QLineEdit(QStringLiteral("架线材料表")); },
         [&](QWidget* box) { lineOf(box)->selectAll(); }, [&](QWidget* box) { return lineOf(box)->text(); },
         [&](QWidget* box) { return lineOf(box)->selectedText(); }},
        {"a line edit, partly selected", [] { return new QLineEdit(QStringLiteral("架线材料表")); },
         [&](QWidget* box) { lineOf(box)->setSelection(2, 2); }, [&](QWidget* box) { return lineOf(box)->text(); },
         [&](QWidget* box) { return lineOf(box)->selectedText(); }},
        {"an editable list",
         [] {
             auto* combo = new QComboBox;
             combo->setEditable(true);
             combo->addItems({QStringLiteral("架线材料表"), QStringLiteral("基础材料表")});
             return combo;
         },
         [&](QWidget* box) { lineOf(box)->selectAll(); }, [&](QWidget* box) { return lineOf(box)->text(); },
         [&](QWidget* box) { return lineOf(box)->selectedText(); }},
        {"a multi-line box",
         [] { return new QPlainTextEdit(QStringLiteral("架线材料表")); },
         [](QWidget* box) {
             auto* edit = static_cast<QPlainTextEdit*>(box);
             QTextCursor cursor(edit->document());
             cursor.setPosition(2);
             cursor.setPosition(4, QTextCursor::KeepAnchor);
             edit->setTextCursor(cursor);
         },
         [](QWidget* box) { return static_cast<QPlainTextEdit*>(box)->toPlainText(); },
         [](QWidget* box) { return static_cast<QPlainTextEdit*>(box)->textCursor().selectedText(); }},
        {"a rich text box, the selection bold",
         [] {
             auto* edit = new QTextEdit;
             edit->setHtml(QStringLiteral("架线<b>材料</b>表"));
             return edit;
         },
         [](QWidget* box) {
             auto* edit = static_cast<QTextEdit*>(box);
             QTextCursor cursor(edit->document());
             cursor.setPosition(2);
             cursor.setPosition(4, QTextCursor::KeepAnchor);
             edit->setTextCursor(cursor);
         },
         [](QWidget* box) {
             auto* edit = static_cast<QTextEdit*>(box);
             QTextCursor bold(edit->document());
             bold.setPosition(3);  // inside 材料
             return edit->toPlainText() + (bold.charFormat().fontWeight() == QFont::Bold ? QStringLiteral("+粗") : QString());
         },
         [](QWidget* box) { return static_cast<QTextEdit*>(box)->textCursor().selectedText(); }},
    };
    for (const Box& b : boxes) {
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(testing::Message() << b.name << (drop ? ", dropped" : ", chosen"));
            QWidget form;
            auto* layout = new QVBoxLayout(&form);
            QWidget* box = b.make();
            auto* other = new QLineEdit;
            layout->addWidget(box);
            layout->addWidget(other);
            ASSERT_TRUE(showFocused(form, box));
            b.select(box);
            const QString before = b.text(box);
            const QString selected = b.selected(box);
            ASSERT_FALSE(selected.isEmpty());
            FakeInputMethod ime;
            ime.compose(QStringLiteral("kuaijie"));
            EXPECT_FALSE(b.text(box).contains(selected));  // the composition took its place
            ime.compose(QStringLiteral("快捷"));
            if (drop) {
                ime.drop();
                EXPECT_EQ(b.text(box), before);
                EXPECT_EQ(b.selected(box), selected);
            } else {
                ime.commit(QStringLiteral("快捷"));
                EXPECT_FALSE(b.text(box).contains(selected));
                EXPECT_TRUE(b.text(box).contains(QStringLiteral("快捷")));
            }
            other->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(b.text(box).contains(selected), drop);
        }
    }
}

}  // namespace
}  // namespace fw::test
