#include "shell/VordApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentTemplate.h"
#include "fw/DocumentWindow.h"
#include "fw/UiPrompter.h"
#include "fw/UiService.h"
#include "model/DocTimerList.h"
#include "model/ProgramFolder.h"
#include "model/SystemData.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "shell/BudgetDocument.h"
#include "shell/BudgetTemplate.h"
#include "shell/DocumentDialogs.h"
#include "shell/LeftCopiesDlg.h"
#include "shell/MainFrame.h"

namespace lumo::shell {

CVordApp::CVordApp(std::unique_ptr<QSettings> settings)
    : WithCommands(QStringLiteral("LUMO"), 4, std::move(settings)) {}

CVordApp::~CVordApp() {
    documentTimer().stop();
    delete welcome_;
    // The budgets go before the frame that holds their windows.
    for (fw::DocumentBase* d : documents()) d->onCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (frame_ && mainFrame() == frame_.get()) setMainFrame(nullptr);
    frame_.reset();
}

const fw::CommandTable& CVordApp::commands() {
    static const fw::CommandTable table = handlers()
                                              .on(fw::ID_FILE_NEW, &fw::Application::onFileNew)
                                              .on(fw::ID_FILE_OPEN, &fw::Application::onFileOpen)
                                              .on(fw::ID_FILE_PRINT_SETUP, &fw::Application::onFilePrintSetup)
                                              .on(ID_REPORT_GENERATOR, &CVordApp::onReportGenerator);
    return table;
}

void CVordApp::onReportGenerator() { fw::messageBox(QStringLiteral("OK")); }

bool CVordApp::initInstance(const QStringList& files, const Options& options) {
    // Where the program writes what it keeps: the installation itself is only read.
    QString userDir = options.userDataDir;
    if (userDir.isEmpty()) userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    SetUserDataDir(QDir(userDir).absolutePath().toStdString());

    // The budget documents: .lmo files, in a budget window with the budget's menu.
    addDocumentTemplate(makeBudgetTemplate());

    frame_ = std::make_unique<CMainFrame>();
    if (!frame_->create()) return false;
    setMainFrame(frame_.get());

    // The welcome picture stays up while the program gets ready, without holding the
    // events back: a timer takes it down.
    if (options.welcomeMs > 0) {
        auto* welcome = new WelcomeDlg(frame_.get());
        welcome->setAttribute(Qt::WA_DeleteOnClose);
        welcome_ = welcome;
        welcome_->show();
        welcome_->repaint();
        QTimer::singleShot(options.welcomeMs, welcome_.data(), [this] {
            if (welcome_) welcome_->close();
        });
    }

    if (options.showMaximized)
        frame_->showMaximized();
    else
        frame_->show();
    if (welcome_) welcome_->raise();

    // A profile that could not be read is told of first: the program runs with its shipped
    // settings.
    if (!profileRefusal().isEmpty())
        fw::ui().messageBox(profileRefusal(), QString(), fw::Buttons::Ok, fw::Icon::Warning, frame_.get());

    // The system data; each file that cannot be read says so, and start-up goes on.
    fw::UiPrompter loading;
    LoadSystemData(loading);

    // Every open budget auto-saves on the ticks of this timer.
    DocTimerList::global().StartTimer(1000, ID_AUTOSAVE_TICK);
    documentTimer().start(int(DocTimerList::global().elapse()), [] { DocTimerList::global().TimerProc(); });

    // What a crash or a kill left behind is offered before anything else opens.
    offerLeftCopies();

    // The desktop's "open with LUMO" and a double-click on a budget arrive as file names on
    // the command line.
    for (const QString& file : files) openDocumentFile(QFileInfo(file).absoluteFilePath());
    return true;
}

void CVordApp::offerLeftCopies() {
    std::vector<LeftCopy> copies = copiesLeftBehind(autoSaveFolder({}, false));
    if (copies.empty()) return;
    LeftCopiesDlg list(std::move(copies), frame_.get());
    if (list.doModal() != fw::IDOK) return;
    for (const LeftCopy& copy : list.toOpen()) openLeftCopy(copy);
}

fw::DocumentBase* CVordApp::openLeftCopy(const LeftCopy& copy) {
    if (documentTemplates().empty()) return nullptr;
    return documentTemplates().front()->openUntitledDocument([&copy](fw::DocumentBase& document) {
        auto* budget = qobject_cast<BudgetDocument*>(&document);
        return budget && budget->onOpenLeftCopy(copy);
    });
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1F, 0x4E, 0x8C));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        // A lightning stroke: an electric power budget.
        p.setBrush(QColor(0xFF, 0xD0, 0x40));
        const double s = size / 16.0;
        const QPointF bolt[] = {{9 * s, 1.5 * s}, {4 * s, 9 * s}, {7.5 * s, 9 * s}, {6 * s, 14.5 * s}, {12 * s, 6.5 * s}, {8.5 * s, 6.5 * s}};
        p.drawPolygon(bolt, 6);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace lumo::shell
