// Boxes that take only what the budget's files keep: text with characters outside GBK is
// refused however it comes in (typed, composed, pasted, dropped), the box keeps what it had
// and the person is told which characters.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "fw/GbkText.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/ShowFocused.h"

namespace fw::test {
namespace {

const QString kRefusal = QStringLiteral("“䶮”“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。");

void compose(QWidget* box, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// A key that types a character (as a keyboard layout or xdotool gives one outside the
// basic plane: one key press whose text is the whole character).
void typeKey(QWidget* box, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
}

void drop(QWidget* target, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

class GbkTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(line);
        combo->setEditable(true);
        layout->addWidget(combo);
        layout->addWidget(notes);
        keepGbkTextBelow(form);
        ASSERT_TRUE(showFocused(form, line));
    }
    // The message is told once the box has its text back, after the event that brought the
    // text in.
    QStringList told() {
        QApplication::processEvents();
        return ui.messages();
    }

    ScriptedUiService ui;
    UiScope scope{ui};
    QWidget form;
    QLineEdit* line = new QLineEdit(QStringLiteral("王"));
    QComboBox* combo = new QComboBox;
    GbkPlainTextEdit* notes = new GbkPlainTextEdit;
};

TEST_F(GbkTextTest, ALineEditRefusesWhatTheFilesCannotKeepAndKeepsItsText) {
    int changes = 0;
    QObject::connect(line, &QLineEdit::textChanged, [&] { ++changes; });
    line->setFocus();
    line->end(false);
    compose(line, QStringLiteral("䶮€𠮷㎡"));
    EXPECT_EQ(line->text(), QStringLiteral("王"));
    EXPECT_EQ(changes, 0);  // the form never hears of it
    EXPECT_EQ(told(), QStringList{kRefusal});

    QApplication::clipboard()->setText(QStringLiteral("䶮𠮷"));
    line->paste();
    EXPECT_EQ(line->text(), QStringLiteral("王"));
    drop(line, QStringLiteral("𠮷䶮"));
    EXPECT_EQ(line->text(), QStringLiteral("王"));
    typeKey(line, QStringLiteral("😀"));
    EXPECT_EQ(line->text(), QStringLiteral("王"));
    EXPECT_EQ(told().size(), 4);

    // What GBK holds goes in, € and ㎡ among it.
    compose(line, QStringLiteral("€㎡"));
    QApplication::clipboard()->setText(QStringLiteral("杆塔"));
    line->paste();
    EXPECT_EQ(line->text(), QStringLiteral("王€㎡杆塔"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(told().size(), 4);
}

TEST_F(GbkTextTest, AnEditableComboBoxRefusesItToo) {
    combo->setFocus();
    compose(combo->lineEdit(), QStringLiteral("35kV𠮷"));
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_EQ(told(), QStringList{QStringLiteral("“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。")});
}

TEST_F(GbkTextTest, AMultiLineBoxRefusesItHoweverItComesIn) {
    int changes = 0;
    QObject::connect(notes, &QPlainTextEdit::textChanged, [&] { ++changes; });
    notes->setFocus();
    compose(notes, QStringLiteral("䶮𠮷"));
    QApplication::clipboard()->setText(QStringLiteral("说明䶮\n𠮷"));
    notes->paste();
    drop(notes->viewport(), QStringLiteral("𠮷"));
    typeKey(notes, QStringLiteral("😀"));
    EXPECT_EQ(notes->toPlainText(), QString());
    EXPECT_EQ(changes, 0);  // the form never hears of it
    ASSERT_EQ(told().size(), 4);
    EXPECT_EQ(ui.messages().front(), kRefusal);

    compose(notes, QStringLiteral("王€"));
    QApplication::clipboard()->setText(QStringLiteral("说明\n㎡"));
    notes->paste();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("王€说明\n㎡"));
    EXPECT_EQ(told().size(), 4);
}

}  // namespace
}  // namespace fw::test
