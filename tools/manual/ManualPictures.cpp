// Makes the pictures of the operating manual from the program's real windows: runs the
// program (its shell and the parts main() registers) on a copy of the sample budget, shows
// each window the manual talks about and saves a picture of it.
//
//   lumo-manual-pictures OUTPUT_FOLDER
//
// make-pictures.sh beside this file runs it on an X server (Xvfb) at 1280 x 800, so the
// pictures have the desktop's fonts; LUMO_HOME names the program folder with the sample
// budget. Nothing is saved into the budget: the copy is thrown away.
#include <QAbstractButton>
#include <QListWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <functional>
#include <memory>

#include "app/ProgramParts.h"
#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/DocumentBase.h"
#include "fw/TabWorkspace.h"
#include "model/ProgramFolder.h"
#include "project/LibraryPanes.h"
#include "report/ReportDesignerDialog.h"
#include "res/CommandIds.h"
#include "shell/ChildFrame.h"
#include "controls/FormatRichEdit.h"
#include "shell/FrameDialogs.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/PropertyView.h"
#include "shell/VordApp.h"

namespace {

using lumo::shell::CMainFrame;
using lumo::shell::TreeNode;

void settle(int ms = 300) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class Pictures {
public:
    Pictures(CMainFrame& frame, QString folder) : frame_(frame), folder_(std::move(folder)) {}

    bool ok() const { return ok_; }

    // The main frame as it is now.
    void frame(const QString& name) {
        settle();
        save(frame_.grab(), name);
    }

    // The modal dialog that `open` brings up, made ready by `prepare`, pictured, then closed.
    void dialog(const QString& name, const std::function<void()>& open,
                const std::function<void(QWidget*)>& prepare = {}) {
        capture(name, &QApplication::activeModalWidget, open, [&](QWidget* window) {
            if (prepare) prepare(window);
            shoot(window, name);
        }, "no dialog came up");
    }

    // The modal dialog that `open` brings up, worked by `work` (which may picture it and open
    // the dialogs it has), then closed.
    void within(const QString& what, const std::function<void()>& open, const std::function<void(QWidget*)>& work) {
        capture(what, &QApplication::activeModalWidget, open, work, "no dialog came up");
    }

    // The popup menu that `open` brings up, then closed.
    void popup(const QString& name, const std::function<void()>& open) {
        capture(name, &QApplication::activePopupWidget, open, [&](QWidget* menu) { shoot(menu, name); }, "no menu came up");
    }

    // A window as it is now, once what it was asked to do has been drawn and its buttons
    // brought up to date (as the click of a person would).
    void shoot(QWidget* window, const QString& name) {
        if (auto* dialog = qobject_cast<fw::DialogBase*>(window)) dialog->updateCommandUi();
        settle();
        save(window->grab(), name);
    }

    // Brings up the modal dialog of `open` and works it with `work` (which ends it).
    void answer(const std::function<void()>& open, const std::function<void()>& work) {
        QTimer::singleShot(300, [work] { work(); });
        open();
    }

    // Selects the tree node under the open budget's root whose captions begin with `path`.
    bool select(const QStringList& path) {
        auto* window = qobject_cast<lumo::shell::CChildFrame*>(frame_.activeDocumentWindow());
        if (!window) return fail(path.join('/'), "no budget window");
        lumo::shell::HTreeView* tree = window->GetTreeView();
        TreeNode* node = tree->rootNode();
        for (const QString& step : path) {
            TreeNode* next = nullptr;
            for (int i = 0; node && i < node->childCount() && !next; ++i)
                if (QString::fromStdString(node->child(i)->text()).startsWith(step)) next = node->child(i);
            if (!next) return fail(path.join('/'), "no such node");
            node = next;
        }
        tree->SelectNode(node);
        settle();
        return true;
    }

    // Shows the page with this tab in the budget window's property view.
    bool page(const QString& text) {
        QWidget* window = frame_.activeDocumentWindow();
        for (auto* view : window ? window->findChildren<lumo::shell::CPropertyView*>() : QList<lumo::shell::CPropertyView*>()) {
            if (!view->isVisible()) continue;
            for (int i = 0; i < view->tabStrip()->count(); ++i)
                if (view->tabStrip()->tabText(i) == text && view->SetActivePage(i)) {
                    settle();
                    return true;
                }
        }
        return fail(text, "no such page");
    }

    // Clicks the button of the budget window (or of the dialog in front) with this text.
    bool click(const QString& text) {
        QWidget* scope = QApplication::activeModalWidget();
        if (!scope) scope = frame_.activeDocumentWindow();
        for (QAbstractButton* button : scope ? scope->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
            if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text) {
                button->click();
                return true;
            }
        return fail(text, "no such button");
    }

    bool fail(const QString& what, const char* why) {
        std::fprintf(stderr, "lumo-manual-pictures: %s: %s\n", qPrintable(what), why);
        ok_ = false;
        return false;
    }

private:
    // Runs `open` (which waits for the window it brings up) and, once the window `find` gives
    // shows, hands it to `work`, then closes it. The window in front before (the dialog that
    // opens this one) is not taken for it.
    void capture(const QString& name, QWidget* (*find)(), const std::function<void()>& open,
                 const std::function<void(QWidget*)>& work, const char* missing) {
        bool seen = false;
        const QWidget* before = find();
        auto* watch = new QTimer;
        watch->setInterval(50);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            QWidget* window = find();
            if (!window || window == before || !window->isVisible()) return;
            watch->stop();
            seen = true;
            work(window);
            window->close();
        });
        watch->start();
        open();
        delete watch;
        if (!seen) fail(name, missing);
    }

    void save(const QPixmap& picture, const QString& name) {
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        if (!picture.save(path, "PNG")) fail(path, "cannot be written");
    }

    CMainFrame& frame_;
    QString folder_;
    bool ok_ = true;
};

// A dialog the program shows maximised, as large as the screen.
void fillScreen(QWidget* window) {
    if (QScreen* screen = window->screen()) window->resize(screen->availableGeometry().size());
    settle();
}

// Opens a report of the 报表打印 dialog's list as a double click does.
bool openReport(QWidget* dialog, const QString& name) {
    for (QListWidget* list : dialog->findChildren<QListWidget*>())
        for (QListWidgetItem* item : list->findItems(name, Qt::MatchExactly)) {
            list->setCurrentItem(item);
            emit list->itemDoubleClicked(item);
            return true;
        }
    return false;
}

// Shows the first section of the open library pane that has rows, its first row chosen.
bool showLibraryRows(CMainFrame& frame) {
    for (auto* pane : frame.findChildren<lumo::project::LibraryPane*>()) {
        if (!pane->isVisible()) continue;
        QTreeWidget* tree = pane->tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->childCount() > 0) continue;
            tree->setCurrentItem(*it);
            if (pane->list()->topLevelItemCount() == 0) continue;
            tree->scrollToItem(*it);
            pane->list()->setCurrentItem(pane->list()->topLevelItem(0));
            settle();
            return true;
        }
    }
    return false;
}

// The windows of the manual, in the order of its chapters.
void makePictures(CMainFrame& frame, Pictures& p) {
    const QString budget = QStringLiteral("工程概预算");
    // The main window and a new budget.
    p.frame(QStringLiteral("main-frame"));
    p.dialog(QStringLiteral("new-budget"), [&] { frame.executeCommand(fw::ID_FILE_NEW); });

    // Items, norms and installed materials.
    p.select({budget, QStringLiteral("一、")});
    p.frame(QStringLiteral("unit-project"));
    p.select({budget, QStringLiteral("一、"), QStringLiteral("1 "), QStringLiteral("(1)")});
    p.page(QStringLiteral("定额"));
    p.frame(QStringLiteral("norms"));
    frame.executeCommand(lumo::ID_APPLY_NORM);
    if (!showLibraryRows(frame)) p.fail(QStringLiteral("套用定额"), "no section with norms");
    p.frame(QStringLiteral("apply-norm"));
    frame.executeCommand(lumo::ID_APPLY_NORM);
    frame.executeCommand(lumo::ID_SELECT_MATERIAL);
    if (!showLibraryRows(frame)) p.fail(QStringLiteral("选择装材"), "no section with materials");
    p.frame(QStringLiteral("select-material"));
    frame.executeCommand(lumo::ID_SELECT_MATERIAL);

    // The line data and what is generated from it.
    p.select({QStringLiteral("线路信息")});
    p.frame(QStringLiteral("line-info"));
    p.select({QStringLiteral("线路信息"), QStringLiteral("杆塔列表")});
    p.frame(QStringLiteral("towers"));
    p.select({QStringLiteral("线路信息"), QStringLiteral("金具列表")});
    p.frame(QStringLiteral("fittings"));
    p.select({QStringLiteral("线路信息"), QStringLiteral("土石方表")});
    p.frame(QStringLiteral("earthwork"));
    p.dialog(QStringLiteral("earthwork-generate"), [&] { p.click(QStringLiteral("生成")); });
    p.select({QStringLiteral("线路信息"), QStringLiteral("重量运输量表")});
    p.frame(QStringLiteral("transport"));
    p.select({QStringLiteral("装材列表"), QStringLiteral("基础材料表")});
    p.page(QStringLiteral("单基材料量"));
    p.frame(QStringLiteral("material-table"));
    p.dialog(QStringLiteral("material-generate"), [&] { p.click(QStringLiteral("生成材料表")); });

    // Fees and the calculation.
    p.select({QStringLiteral("费率列表"), QStringLiteral("架空输电线路工程取费")});
    p.frame(QStringLiteral("fee-schedule"));
    p.select({budget});
    frame.executeCommand(lumo::ID_CALCULATE);
    p.frame(QStringLiteral("summary"));
    p.dialog(QStringLiteral("export"), [&] { frame.executeCommand(lumo::ID_DATA_EXPORT); });

    // Reports, and the notes they print, with the notes editor's menu.
    p.select({});
    p.page(QStringLiteral("编制说明"));
    p.frame(QStringLiteral("notes"));
    p.popup(QStringLiteral("notes-menu"), [&] {
        for (auto* edit : frame.activeDocumentWindow()->findChildren<lumo::CFormatRichEdit*>()) {
            if (!edit->isVisible()) continue;
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(40, 40), edit->mapToGlobal(QPoint(40, 40)));
            QApplication::sendEvent(edit->viewport(), &click);
            return;
        }
    });
    p.within(QStringLiteral("报表打印"), [&] { frame.executeCommand(lumo::ID_REPORT_PRINT); }, [&](QWidget* dialog) {
        fillScreen(dialog);
        if (!openReport(dialog, QStringLiteral("总预算表"))) p.fail(QStringLiteral("总预算表"), "not in the report list");
        settle(800);
        p.shoot(dialog, QStringLiteral("report-print"));
        // The designer of that report: a column under a title group, then a text box placed
        // in the title band.
        p.dialog(QStringLiteral("report-designer"), [&] { p.click(QStringLiteral("报表设计器")); }, [&](QWidget* window) {
            fillScreen(window);
            auto* designer = qobject_cast<report::ReportDesignerDialog*>(window);
            if (!designer || !designer->selectNode(QStringLiteral("建筑工程费"))) p.fail(QStringLiteral("建筑工程费"), "no such column");
        });
        p.dialog(QStringLiteral("report-designer-box"), [&] { p.click(QStringLiteral("报表设计器")); }, [&](QWidget* window) {
            fillScreen(window);
            auto* designer = qobject_cast<report::ReportDesignerDialog*>(window);
            if (!designer || !designer->selectNode(QStringLiteral("标题栏"))) {
                p.fail(QStringLiteral("标题栏"), "no such band");
                return;
            }
            p.click(QStringLiteral("文本框"));
            for (auto [key, value] : {std::pair{"text", "编制日期：[#编制日期#]"}, std::pair{"left", "20"},
                                      std::pair{"top", "0.3"}, std::pair{"width", "6.5"}})
                if (!designer->designer().setProperty(key, value).empty()) p.fail(QString::fromUtf8(key), "refused");
            designer->refreshAll();
        });
    });

    // Templates and passwords.
    p.dialog(QStringLiteral("save-template"), [&] { frame.executeCommand(lumo::ID_DOC_SAVE_TEMPLATE); });
    p.dialog(QStringLiteral("password"), [&] { frame.executeCommand(lumo::ID_DOC_PASSWORD); });

    // The main window: customisation and tab groups.
    p.dialog(QStringLiteral("customise"), [&] { frame.executeCommand(lumo::ID_CUSTOMIZE); },
             [](QWidget* dialog) {
                 if (auto* pages = dialog->findChild<QTabWidget*>()) pages->setCurrentIndex(1);
             });
    p.answer([&] { frame.executeCommand(fw::ID_FILE_NEW); }, [&] { p.click(QStringLiteral("确定")); });
    frame.executeCommand(lumo::ID_TABS_VERTICAL);
    p.frame(QStringLiteral("tab-groups"));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("LUMO"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-manual-pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // A profile and a user's data folder of their own, and a copy of the sample budget.
    QTemporaryDir work;
    const QString sample = QString::fromStdString(lumo::appPath("examples/35kV示例线路工程.lmo"));
    const QString copy = work.filePath(QStringLiteral("35kV示例线路工程.lmo"));
    if (!QFile::copy(sample, copy)) {
        std::fprintf(stderr, "lumo-manual-pictures: no sample budget at %s\n", qPrintable(sample));
        return 1;
    }
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    lumo::app::registerProgramParts();
    lumo::shell::CVordApp app(std::make_unique<QSettings>(work.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
    lumo::shell::CVordApp::Options options;
    options.userDataDir = work.filePath(QStringLiteral("user"));
    options.welcomeMs = 0;
    options.showMaximized = false;
    if (!app.initInstance({copy}, options)) return 1;
    CMainFrame& frame = *app.frame();
    frame.setGeometry(0, 0, 1280, 800);
    settle(1000);

    Pictures pictures(frame, out);
    makePictures(frame, pictures);
    // The budget is closed without saving: the copy goes with the temporary folder.
    for (fw::DocumentBase* document : app.documents()) document->setModifiedFlag(false);
    return pictures.ok() ? 0 : 1;
}
