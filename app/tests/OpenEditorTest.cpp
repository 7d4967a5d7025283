// An edit left open in the line information's property grid, as the estimator leaves it: the
// editor of 导线型号 opened by a double click, End, a few letters typed, and then a command that
// reads, writes or leaves the budget, by its key, its toolbar button or its menu. Each command
// takes the typed text first, as Enter does; lumo-dump reads the saved budget back. A text the
// owner refuses stops the command, and the editor keeps it.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/TabWorkspace.h"
#include "line/XlInfoForm.h"
#include "model/VordDoc.h"
#include "propertygrid/PropertyGrid.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "app/tests/ShownSample.h"

namespace lumo {
namespace {

class OpenEditor : public test::ShownSample {
protected:
    void SetUp() override {
        test::ShownSample::SetUp();
        if (HasFatalFailure()) return;
        path = frame->budget()->pathName();
        stored = QString::fromStdString(doc->m_gcInfo.dxxh);
        ASSERT_FALSE(stored.isEmpty());
    }

    // The line information shown, and `caption`'s editor opened by a double click on its value
    // with `typed` put at the end of its text; the grid (null, and the test failed, when not).
    shell::PropertyGrid* typeInto(const char* caption, const QString& typed) {
        frame->activate();
        tree()->SelectNode(tree()->lineInfoNode());
        auto* form = dynamic_cast<line::XlInfoForm*>(frame->GetUpperView());
        if (!form) {
            ADD_FAILURE() << "no line information";
            return nullptr;
        }
        shell::PropertyGrid* grid = form->propertyGrid();
        shell::PropertyGridItem* item = grid->model().findItemByCaption(caption);
        if (!item || !item->select()) {
            ADD_FAILURE() << "no item " << caption;
            return nullptr;
        }
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->valueRect(*item).center());
        if (!grid->isEditing() || (grid->editor() != focus() && !grid->editor()->isAncestorOf(focus()))) {
            ADD_FAILURE() << "the editor did not open with the keyboard";
            return nullptr;
        }
        QTest::keyClick(focus(), Qt::Key_End);
        QTest::keyClicks(focus(), typed);
        return grid;
    }

    // The conductor model of the budget saved at `file`, as lumo-dump reads it.
    static QString dumpedConductor(const QString& file) {
        QProcess dump;
        dump.start(QStringLiteral(LUMO_DUMP), {QStringLiteral("--kind"), QStringLiteral("budget"), file});
        if (!dump.waitForFinished(60000) || dump.exitCode() != 0) {
            ADD_FAILURE() << "lumo-dump cannot read " << file.toStdString() << ": " << dump.readAllStandardError().toStdString();
            return {};
        }
        const QRegularExpressionMatch found =
            QRegularExpression(QStringLiteral("\"dxxh\": \"([^\"]*)\"")).match(QString::fromUtf8(dump.readAllStandardOutput()));
        if (!found.hasMatch()) ADD_FAILURE() << "lumo-dump shows no conductor model";
        return found.captured(1);
    }

    // The tab of `window` in its group's tab bar, and the bar.
    std::pair<QTabBar*, int> tabOf(fw::DocumentWindow* window) const {
        for (QMdiArea* area : app->frame()->tabClient()->groupAreas()) {
            const QList<QMdiSubWindow*> windows = area->subWindowList();
            for (qsizetype i = 0; i < windows.size(); ++i)
                if (windows[i]->widget() == window || windows[i]->isAncestorOf(window))
                    return {area->findChild<QTabBar*>(), int(i)};
        }
        return {nullptr, -1};
    }

    QString path;
    QString stored;  // the sample's conductor model
};

// Each command takes the open editor's text first. The ones that save are read back from the
// file they wrote; after the others, Esc (which drops a text still in an editor) and a save
// that asks nothing of the windows show what the budget holds.
TEST_F(OpenEditor, EveryCommandTakesTheTextLeftInThePropertyGridFirst) {
    fw::DocumentWindow* other = openSecond();
    ASSERT_NE(other, nullptr);
    const QString copy = dir.filePath(QStringLiteral("副本.lmo"));
    auto toolbarButton = [&](int id) {
        QToolBar* bar = app->frame()->commandBars().toolBar(res::kStandardToolbarId);
        return bar ? bar->widgetForAction(app->frame()->commandBars().action(id)) : nullptr;
    };
    struct Case {
        const char* name;
        std::function<QString()> run;  // the file the command saved; empty when it saved none
    };
    const Case cases[] = {
        {"Ctrl+S",
         [&] {
             press(Qt::Key_S, Qt::ControlModifier);
             return path;
         }},
        {"保存 on the toolbar",
         [&] {
             QWidget* button = toolbarButton(fw::ID_FILE_SAVE);
             EXPECT_NE(button, nullptr);
             if (button) QTest::mouseClick(button, Qt::LeftButton);
             return path;
         }},
        {"文件 → 保存",
         [&] {
             press(Qt::Key_F, Qt::AltModifier);
             QWidget* menu = QApplication::activePopupWidget();
             EXPECT_NE(qobject_cast<QMenu*>(menu), nullptr) << "the 文件 menu did not open";
             if (menu) QTest::keyClick(menu, Qt::Key_S);
             return path;
         }},
        {"另存为",
         [&] {
             ui.answerFile(copy);
             app->frame()->executeCommand(fw::ID_FILE_SAVE_AS);
             return copy;
         }},
        {"计算",
         [&] {
             app->frame()->executeCommand(ID_CALCULATE);
             return QString();
         }},
        {"报表打印",
         [&] {
             ui.answerDialog([](fw::DialogBase&) { return fw::IDCANCEL; });
             app->frame()->executeCommand(ID_REPORT_PRINT);
             return QString();
         }},
        {"Ctrl+F6 to the other budget",
         [&] {
             press(Qt::Key_F6, Qt::ControlModifier);
             EXPECT_EQ(app->frame()->activeDocumentWindow(), other);
             return QString();
         }},
        {"a click on the other budget's tab",
         [&] {
             const auto [bar, index] = tabOf(other);
             EXPECT_NE(bar, nullptr);
             if (bar) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
             EXPECT_EQ(app->frame()->activeDocumentWindow(), other);
             return QString();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString typed = QStringLiteral("X%1").arg(++n);
        ASSERT_NE(typeInto("导线型号", typed), nullptr);
        QString saved = c.run();
        if (saved.isEmpty()) {
            frame->activate();
            if (focus()) QTest::keyClick(focus(), Qt::Key_Escape);
            ASSERT_TRUE(frame->budget()->doSave(path));
            saved = path;
        }
        EXPECT_EQ(dumpedConductor(saved), stored + typed);
        EXPECT_EQ(QString::fromStdString(doc->m_gcInfo.dxxh), stored + typed);
        stored += typed;
    }
    EXPECT_TRUE(ui.scriptUsed());
}

// Closing the window (Ctrl+F4) or the program asks about the budget with the typed text in it
// and saves it.
TEST_F(OpenEditor, ClosingAsksWithTheTextLeftInThePropertyGrid) {
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "the program" : "the window");
        if (program) {
            app->openDocumentFile(path);
            frame = qobject_cast<shell::CChildFrame*>(app->frame()->activeDocumentWindow());
            ASSERT_NE(frame, nullptr);
            doc = &frame->budget()->vordDoc();
        }
        const QString typed = program ? QStringLiteral("P") : QStringLiteral("W");
        ASSERT_NE(typeInto("导线型号", typed), nullptr);
        ui.answer(fw::IDYES);
        const qsizetype told = ui.messages().size();
        if (program)
            app->frame()->close();
        else
            press(Qt::Key_F4, Qt::ControlModifier);
        fw::test::flushDeletes();
        ASSERT_EQ(ui.messages().size(), told + 1);
        EXPECT_TRUE(ui.messages().last().startsWith(QStringLiteral("是否保存对"))) << ui.messages().last().toStdString();
        EXPECT_TRUE(app->frame()->documentWindows().empty());
        EXPECT_EQ(dumpedConductor(path), stored + typed);
        stored += typed;
    }
}

// A line length that is no number: refused with its message by 保存, by a click on another
// budget's tab and by Ctrl+F4 alike; the file stays as it was, the window stays open and in
// front, and the editor keeps the text with the keyboard.
TEST_F(OpenEditor, ATextTheFormRefusesStopsTheCommandAndStaysInTheEditor) {
    fw::DocumentWindow* other = openSecond();
    ASSERT_NE(other, nullptr);
    shell::PropertyGrid* grid = typeInto("线路长度(km)", QStringLiteral("km"));
    ASSERT_NE(grid, nullptr);
    const QString text = qobject_cast<QLineEdit*>(grid->editor()) ? qobject_cast<QLineEdit*>(grid->editor())->text() : QString();
    ASSERT_TRUE(text.endsWith(QStringLiteral("km")));
    const QByteArray before = fileBytes(path);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Ctrl+S", [&] { press(Qt::Key_S, Qt::ControlModifier); }},
        {"a click on the other budget's tab",
         [&] {
             const auto [bar, index] = tabOf(other);
             ASSERT_NE(bar, nullptr);
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
         }},
        {"Ctrl+F4", [&] { press(Qt::Key_F4, Qt::ControlModifier); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        const qsizetype told = ui.messages().size();
        command();
        fw::test::flushDeletes();
        ASSERT_EQ(ui.messages().size(), told + 1);
        EXPECT_TRUE(ui.messages().last().contains(QStringLiteral("不是数字"))) << ui.messages().last().toStdString();
        EXPECT_EQ(app->frame()->documentWindows().size(), 2u);
        EXPECT_EQ(app->frame()->activeDocumentWindow(), frame);
        ASSERT_TRUE(grid->isEditing());
        EXPECT_EQ(qobject_cast<QLineEdit*>(grid->editor())->text(), text);
        EXPECT_EQ(focus(), grid->editor());
        EXPECT_EQ(fileBytes(path), before);
    }
    EXPECT_TRUE(ui.unanswered.empty());
}

}  // namespace
}  // namespace lumo
