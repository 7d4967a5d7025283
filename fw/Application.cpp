#include "fw/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cassert>
#include <cerrno>
#include <sys/stat.h>

#include "fw/CommandIds.h"
#include "fw/FileNames.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentTemplate.h"
#include "fw/DocumentWindow.h"
#include "fw/MainFrameBase.h"
#include "fw/Printing.h"
#include "fw/UiService.h"
#include "model/FileRead.h"
#include "model/Numbers.h"
#include "model/SettingsFile.h"

namespace fw {

namespace {
Application* g_instance = nullptr;

// Why the profile at `path` is not read; empty when it is a regular file within the bound of
// a settings file, or when there is none yet (the first save makes it). Qt's own reader
// would open a FIFO and wait for ever, and read a file of gigabytes whole.
QString whyProfileIsNotRead(const QString& path) {
    const std::string bytes = fileNameBytes(path);
    // QSettings takes the lock "<profile>.lock" whenever it writes the profile, and reads what
    // stands there to see whether its holder is gone: a FIFO there is waited on for ever, and a
    // folder or a link that leads nowhere is never taken for gone. Any of them would hang the
    // program at its first change of a setting (the recent-file list, as a budget opens) or at
    // its end. QSettings itself only ever makes a regular file there.
    const QString lock = path + QStringLiteral(".lock");
    struct stat st {};
    if (::lstat(fileNameBytes(lock).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return QStringLiteral("LUMO的配置文件[%1]旁边的锁文件[%2]不是普通文件（是管道、设备、文件夹或符号链接）。\n"
                              "LUMO这次以自带的默认设置启动，不读取也不改写配置文件。请删除这个锁文件或给它改名，"
                              "下次启动时LUMO会照常读取配置文件。")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(lock));
    if (::lstat(bytes.c_str(), &st) != 0 && errno == ENOENT) return {};
    QString why;
    try {
        const lumo::ReadableFile profile(bytes, lumo::kMaxSettingsFileBytes);
        return {};
    } catch (const lumo::FileRefused& e) {
        const auto megabytes = static_cast<long long>(lumo::kMaxSettingsFileBytes >> 20);
        why = e.tooLarge() ? QStringLiteral("太大（超过%1 MB），不是LUMO的配置文件")
                                 .arg(QString::fromStdString(lumo::formatInt(megabytes)))
                           : QStringLiteral("不是普通文件（是管道、设备或文件夹）");
    } catch (const lumo::FileError& e) {
        why = QStringLiteral("无法读取：%1").arg(QString::fromStdString(e.what()));
    }
    return QStringLiteral("LUMO的配置文件[%1]%2。\nLUMO这次以自带的默认设置启动，不读取也不改写这个文件。"
                          "请删除这个文件或给它改名，下次启动时LUMO会重新建立配置文件。")
        .arg(QDir::toNativeSeparators(path), why);
}
}  // namespace

QString Application::profilePath(const QString& registryKey) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + registryKey +
           QLatin1Char('/') + registryKey + QStringLiteral(".conf");
}

std::unique_ptr<QSettings> Application::openProfile(const QString& registryKey) {
    const QString path = profilePath(registryKey);
    profileRefusal_ = whyProfileIsNotRead(path);
    if (profileRefusal_.isEmpty()) return std::make_unique<QSettings>(path, QSettings::IniFormat);
    // The session's settings live in a folder of their own, which goes with the program:
    // nothing is written where the profile should be.
    sessionProfile_ = std::make_unique<QTemporaryDir>();
    return std::make_unique<QSettings>(sessionProfile_->filePath(registryKey + QStringLiteral(".conf")),
                                       QSettings::IniFormat);
}

Application::Application(const QString& registryKey, int recentFileCount)
    : Application(registryKey, recentFileCount, nullptr) {}

Application::Application(const QString& registryKey, int recentFileCount, std::unique_ptr<QSettings> settings)
    : settings_(settings ? std::move(settings) : openProfile(registryKey)), recentFiles_(recentFileCount) {
    assert(!g_instance && "one application object at a time");
    g_instance = this;
    drawCffGlyphsPlainly();
    recentFiles_.load(*settings_);
    if (qApp) {
        qApp->installEventFilter(&screenFit_);
        qApp->installEventFilter(&inputMethodReset_);
    }
}

Application::~Application() {
    documentTimer_.stop();
    // Documents already closed are deleted now rather than left for a loop that no longer
    // runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Documents and windows still open go before the templates that made them.
    for (DocumentBase* d : documents()) delete d;
    templates_.clear();
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() { return g_instance; }

const CommandTable& Application::commands() {
    static const CommandTable table = handlers()
                                          .on(ID_APP_EXIT, &Application::onAppExit)
                                          .onRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &Application::onOpenRecentFile)
                                          .onUpdateRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &Application::onUpdateRecentFile);
    return table;
}

void Application::addToRecentFiles(const QString& path) {
    recentFiles_.add(path);
    recentFiles_.save(*settings_);
}

DocumentTemplate& Application::addDocumentTemplate(std::unique_ptr<DocumentTemplate> documentTemplate) {
    templates_.push_back(std::move(documentTemplate));
    return *templates_.back();
}

MainFrameBase* Application::mainFrame() const { return mainFrame_; }

void Application::setMainFrame(MainFrameBase* frame) { mainFrame_ = frame; }

std::vector<DocumentBase*> Application::documents() const {
    std::vector<DocumentBase*> all;
    for (const auto& t : templates_)
        for (DocumentBase* d : t->documents()) all.push_back(d);
    return all;
}

DocumentBase* Application::openDocumentFile(const QString& path) {
    if (templates_.empty()) return nullptr;
    for (const auto& t : templates_) {
        if (DocumentBase* open = t->findDocument(path)) {
            if (!open->windows().empty()) open->windows().front()->activate();
            return open;
        }
    }
    // One kind of document: the first template reads every file.
    return templates_.front()->openDocumentFile(path);
}

bool Application::saveAllModified() {
    for (DocumentBase* d : documents())
        if (!d->saveModified()) return false;
    return true;
}

void Application::closeAllDocuments() {
    for (DocumentBase* d : documents()) d->onCloseDocument();
}

QPrinter& Application::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void Application::onFileNew() {
    if (!templates_.empty()) templates_.front()->openDocumentFile(QString());
}

void Application::onFileOpen() {
    FileRequest request;
    request.title = QStringLiteral("打开");
    for (const auto& t : templates_) {
        QString filter = t->fileFilter();
        if (filter.endsWith(QStringLiteral("||"))) filter.chop(1);
        request.filter += filter;
    }
    request.filter += QStringLiteral("所有文件 (*.*)|*.*||");
    if (!templates_.empty()) request.defaultSuffix = templates_.front()->defaultSuffix();
    QString path;
    if (ui().openFileName(request, path, mainFrame_)) openDocumentFile(path);
}

void Application::onFilePrintSetup() { ui().choosePrinter(printer(), UiService::PrinterDialog::Setup, mainFrame_); }

void Application::onAppExit() {
    if (mainFrame_)
        mainFrame_->close();
    else if (saveAllModified()) {
        closeAllDocuments();
        QCoreApplication::quit();
    }
}

void Application::onUpdateRecentFile(CommandState& state) {
    state.enable(state.id() - ID_FILE_MRU_FIRST < recentFiles_.count());
}

void Application::onOpenRecentFile(int id) {
    const int index = id - ID_FILE_MRU_FIRST;
    const QString path = recentFiles_.path(index);
    if (path.isEmpty()) return;
    // A file that is gone leaves the list. One that is still there stays: the open may have
    // failed only because its password was cancelled or mistyped.
    if (!openDocumentFile(path) && !isRegularFile(path)) {
        recentFiles_.remove(recentFiles_.paths().indexOf(path));
        recentFiles_.save(*settings_);
    }
}

}  // namespace fw
