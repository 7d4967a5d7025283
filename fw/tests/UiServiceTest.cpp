#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <gtest/gtest.h>

#include "fw/Application.h"
#include "fw/CommandIds.h"
#include "fw/MainFrameBase.h"
#include "fw/QtChineseTexts.h"
#include "fw/QtUiService.h"
#include "fw/ScriptedUiService.h"
#include "fw/UiPrompter.h"
#include "fw/UiService.h"
#include "fw/tests/QtTestEnvironment.h"

namespace fw::test {
namespace {

TEST(ScriptedUi, AnswersInOrderAndRecordsEveryText) {
    ScriptedUiService ui;
    UiScope scope(ui);
    ui.answer(IDOK).answerFile(QStringLiteral("/tmp/x.zcb")).answer(IDNO);

    EXPECT_EQ(messageBox(QStringLiteral("该项目没有设置对应的装材表"), QStringLiteral("提示"), Buttons::OkCancel, Icon::Question),
              IDOK);
    QString path;
    FileRequest request{QString(), QStringLiteral("装置性材料表 (*.zcb)|*.zcb||"), QStringLiteral("zcb"), QString(), QString()};
    EXPECT_TRUE(ui.saveFileName(request, path));
    EXPECT_EQ(path, QStringLiteral("/tmp/x.zcb"));
    EXPECT_EQ(messageBox(QStringLiteral("确定删除?"), QStringLiteral("确认删除"), Buttons::YesNo), IDNO);
    // An OK-only message needs no answer; its default title is the program's name.
    EXPECT_EQ(messageBox(QStringLiteral("can not open the Grid.dat")), IDOK);

    ASSERT_EQ(ui.shown.size(), 4u);
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("该项目没有设置对应的装材表"));
    EXPECT_EQ(ui.shown[1].kind, ScriptedUiService::Kind::SaveFile);
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("装置性材料表 (*.zcb)|*.zcb||"));
    EXPECT_EQ(ui.shown[3].title, QStringLiteral("LUMO"));
    EXPECT_TRUE(ui.unanswered.empty());
    EXPECT_TRUE(ui.scriptUsed());
}

TEST(ScriptedUi, AQuestionWithoutAnswerIsCancelledAndListed) {
    ScriptedUiService ui;
    ui.answerFile(QStringLiteral("/tmp/wrong-kind"));
    EXPECT_EQ(ui.messageBox(QStringLiteral("保存?"), QString(), Buttons::YesNoCancel, Icon::Question), IDCANCEL);
    EXPECT_EQ(ui.messageBox(QStringLiteral("继续?"), QString(), Buttons::YesNo, Icon::Question), IDNO);
    QColor colour(Qt::red);
    EXPECT_FALSE(ui.chooseColor(colour));
    EXPECT_EQ(colour, QColor(Qt::red));
    ASSERT_EQ(ui.unanswered.size(), 3u);
    EXPECT_EQ(ui.unanswered[0].text, QStringLiteral("保存?"));
    EXPECT_FALSE(ui.scriptUsed()) << "the file answer is still waiting";
}

TEST(ScriptedUi, ColourFontAndLinks) {
    ScriptedUiService ui;
    QFont chosen(QStringLiteral("Noto Sans CJK SC"));
    chosen.setPointSize(14);
    ui.answerColour(QColor(0xC8, 0xD0, 0xD4)).answerFont(chosen).cancelFont();
    QColor colour;
    EXPECT_TRUE(ui.chooseColor(colour));
    EXPECT_EQ(colour, QColor(0xC8, 0xD0, 0xD4));
    QFont font;
    EXPECT_TRUE(ui.chooseFont(font));
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_FALSE(ui.chooseFont(font));
    EXPECT_TRUE(ui.openUrl(QUrl(QStringLiteral("mailto:service@example.com"))));
    EXPECT_EQ(ui.shown.back().text, QStringLiteral("mailto:service@example.com"));
}

TEST(FileFilter, ResourceFiltersBecomeQtFilters) {
    const struct {
        const char* resource;
        const char* qt;
    } cases[] = {
        {"装置性材料表 (*.zcb)|*.zcb||", "装置性材料表 (*.zcb)"},
        {"装置性材料表 (*.zcb)|*.zcb|所有文件 (*.*)|*.*||", "装置性材料表 (*.zcb);;所有文件 (*)"},
        {"Lumo电力造价文件 (*.lmd)|*.lmd|Lumo电力造价文件 (*.tmt)|*.tmt|所有文件 (*.*)|*.*||",
         "Lumo电力造价文件 (*.lmd);;Lumo电力造价文件 (*.tmt);;所有文件 (*)"},
        {"预算文件 (*.zys;*.dys)|*.zys;*.dys||", "预算文件 (*.zys *.dys)"},
        {"报表文件|*.rpt||", "报表文件 (*.rpt)"},                // no list in the text: it is added
        {"旧文件 (*.old)|*.lmo||", "旧文件 (*.old) (*.lmo)"},      // the patterns that apply are the resource's
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.resource)), QString::fromUtf8(c.qt)) << c.resource;
}

TEST(UiPrompterTest, TheModelsMessagesReachTheService) {
    ScriptedUiService ui;
    UiScope scope(ui);
    UiPrompter prompter;
    lumo::Prompter& model = prompter;
    model.message("预算文档自动存盘时发生异常!");
    model.message("File open error!", "LUMO");
    model.warning("预算文档自动存盘时发生异常!\n磁盘空间不足");
    ASSERT_EQ(ui.shown.size(), 3u);
    // A notice carries the program's name, as every refusal and warning does.
    EXPECT_EQ(ui.shown[0].title, programName());
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("预算文档自动存盘时发生异常!"));
    EXPECT_EQ(ui.shown[0].icon, Icon::Information);
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("File open error!"));
    // A failure the person must not miss is a warning, under the program's name.
    EXPECT_EQ(ui.shown[2].icon, Icon::Warning);
    EXPECT_EQ(ui.shown[2].title, programName());
    EXPECT_EQ(ui.shown[2].text, QStringLiteral("预算文档自动存盘时发生异常!\n磁盘空间不足"));

    ui.answer(IDYES).answer(IDNO).answerFile(QStringLiteral("/tmp/工程1-预算.lmo")).answerFile(QString());
    EXPECT_TRUE(model.confirm("确定删除吗?", "确认删除"));
    EXPECT_FALSE(model.confirm("确定删除吗?", "确认删除"));
    prompter.setDocumentFilter(QStringLiteral("LUMO电力造价文件 (*.lmo)|*.lmo||"), QStringLiteral("lmo"));
    EXPECT_EQ(model.askSaveFileName("工程1-预算", true).value_or(""), "/tmp/工程1-预算.lmo");
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("另存为"));
    EXPECT_EQ(ui.shown.back().text, QStringLiteral("LUMO电力造价文件 (*.lmo)|*.lmo||"));
    EXPECT_FALSE(model.askSaveFileName("工程1-预算", false).has_value());
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("另存副本为"));
    EXPECT_FALSE(model.askNewDocument().has_value()) << "the shell's dialogs answer that";
    EXPECT_TRUE(ui.scriptUsed());
}

// Qt's own texts speak Chinese whatever the locale: the buttons of its dialogs and the
// question a save dialog asks before it replaces a file.
TEST(QtChineseTextsTest, QtsDialogsAndButtonsSpeakChinese) {
    const char* replace = "%1 already exists.\nDo you want to replace it?";
    {
        const QtChineseTexts texts;
        ASSERT_TRUE(texts.loaded()) << "Qt's translations (qt6-translations-l10n) are missing";
        EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        EXPECT_TRUE(buttons.button(QDialogButtonBox::Save)->text().startsWith(QStringLiteral("保存")));
        const QString question = QCoreApplication::translate("QFileDialog", replace).arg(QStringLiteral("线路.lmo"));
        EXPECT_TRUE(question.contains(QStringLiteral("线路.lmo")) && question.contains(QStringLiteral("替换"))) << question.toStdString();
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("取消"));
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", replace), QString::fromUtf8(replace));
}

TEST(QtUi, NothingModalWaitsOnTheOffscreenPlatform) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "real windows would wait";
    // Without anyone to click, the real service answers Cancel at once.
    QtUiService real;
    EXPECT_EQ(real.messageBox(QStringLiteral("测试"), QString(), Buttons::YesNoCancel, Icon::Question), IDCANCEL);
    QString path;
    EXPECT_FALSE(real.openFileName(FileRequest{}, path));
}

// Saving over a file that has gone or changed: three buttons, 取消 the default so that Enter
// does not overwrite, each read by the prompter as the model's choice. Where the file cannot
// be saved over at all (its share is not connected): 另存为... and 取消.
TEST(QtUi, TheQuestionsBeforeASaveOverTheFileOfferTheirChoices) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) GTEST_SKIP() << "nothing is shown offscreen";
    using Choice = lumo::ChangedFileChoice;
    const QStringList three{QStringLiteral("仍然保存"), QStringLiteral("取消"), QStringLiteral("另存为...")};
    const QStringList two{QStringLiteral("取消"), QStringLiteral("另存为...")};
    struct Case {
        bool changed;  // askSaveOverChangedFile, else askSaveAsInstead
        const char* button;
        Choice choice;
    };
    for (const Case& c : {Case{true, "仍然保存", Choice::SaveAnyway}, Case{true, "另存为...", Choice::SaveAs},
                          Case{true, "取消", Choice::Cancel}, Case{false, "另存为...", Choice::SaveAs},
                          Case{false, "取消", Choice::Cancel}}) {
        SCOPED_TRACE(c.button);
        QStringList shown;
        QString byDefault;
        QTimer person;
        QObject::connect(&person, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && shown.isEmpty()) {
                    for (QAbstractButton* button : box->buttons()) shown << button->text();
                    byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == QString::fromUtf8(c.button)) button->click();
                }
        });
        person.start(10);
        QtUiService real;
        UiPrompter prompter(&real);
        if (c.changed) {
            EXPECT_EQ(prompter.askSaveOverChangedFile("文件[a.lmo]在打开或上次保存之后被改动过。", "文件已被改动"), c.choice);
        } else {
            EXPECT_EQ(prompter.askSaveAsInstead("文件[a.lmo]所在的共享文件夹没有连接。", "共享文件夹没有连接")
                          ? Choice::SaveAs
                          : Choice::Cancel,
                      c.choice);
        }
        shown.sort();
        EXPECT_EQ(shown, c.changed ? three : two);
        EXPECT_EQ(byDefault, c.changed ? QStringLiteral("取消") : QStringLiteral("另存为..."));
    }
}

TEST(QtUi, AMessageBoxWithoutAParentGoesOverTheMainFrame) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) GTEST_SKIP() << "nothing is shown offscreen";
    QTemporaryDir dir;
    Application app(QStringLiteral("LUMO"), 4,
                    std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat));
    MainFrameBase frame;
    app.setMainFrame(&frame);
    frame.show();

    // Answers No once the box is up, as a person would.
    QWidget* shownOver = nullptr;
    bool seen = false;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && !seen) {
                seen = true;
                shownOver = box->parentWidget();
                box->button(QMessageBox::No)->click();
            }
    });
    person.start(10);
    QtUiService real;
    const int answer = real.messageBox(QStringLiteral("是否保存对 a.lmo 的更改?"), QString(), Buttons::YesNoCancel, Icon::Warning);
    EXPECT_TRUE(seen);
    EXPECT_EQ(shownOver, &frame);
    EXPECT_EQ(answer, IDNO);
}

// The print dialog's 确定 with an output file that is no regular file (a FIFO, or a link to
// one) is refused before the dialog opens the file, which would wait on a FIFO for ever: the
// message of a failed save, as a warning, and the dialog stays open. A new file's name goes
// on. If the dialog did open the FIFO, it finds a reader there and asks whether to replace
// the file; the person's answer No lets the test fail instead of waiting.
TEST(QtUi, ThePrintDialogRefusesAnOutputFileThatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("管道.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const QString link = dir.filePath(QStringLiteral("链接.pdf"));
    ASSERT_TRUE(QFile::link(fifo, link));
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::No);
    });
    person.start(10);
    const struct {
        QString file;
        bool refused;
    } cases[] = {{fifo, true}, {link, true}, {dir.filePath(QStringLiteral("报表.pdf")), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ScriptedUiService ui;
        UiScope scope(ui);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.file);
        QPrintDialog dialog(&printer);
        refuseOutputFileThatIsNoFile(dialog);
        dialog.show();  // the dialog sets its controls up as it shows
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && name);
        printers->setCurrentIndex(printers->count() - 1);  // 打印到文件 is the last entry
        name->setText(c.file);
        ASSERT_TRUE(name->isEnabled());
        auto* box = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        box->button(QDialogButtonBox::Ok)->click();
        if (c.refused) {
            EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("保存文件[%1]时发生错误: 目标不是普通文件。请另选一个文件名。\n文件没有保存。").arg(c.file)});
            EXPECT_EQ(ui.shown.back().icon, Icon::Warning);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    ::close(reader);
    EXPECT_TRUE(QFileInfo(fifo).exists());
}

}  // namespace
}  // namespace fw::test
