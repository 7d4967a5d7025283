// A composition dropped in a box of a form (Esc) stays dropped: the input method, which keeps
// it and would commit it when the focus moves, is reset. What is composed and not dropped
// still arrives.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

#include "fw/Application.h"
#include "fw/tests/FakeInputMethod.h"

namespace fw::test {
namespace {

QString textOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

TEST(InputMethodReset, ACompositionDroppedInABoxDoesNotComeBack) {
    QTemporaryDir dir;
    Application app(QStringLiteral("LUMO"), 4,
                    std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat));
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
            form.show();
            form.activateWindow();
            QApplication::setActiveWindow(&form);
            box->setFocus();
            QApplication::processEvents();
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

}  // namespace
}  // namespace fw::test
