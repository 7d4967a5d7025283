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
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
#include "model/SystemErrors.h"

namespace fw {

namespace {
Application* g_instance = nullptr;

// QSettings takes the lock "<profile>.lock" whenever it writes the profile. It reads what
// stands there to see whether its holder is gone, and removes a lock it takes for stale by
// opening it for writing: a FIFO there is waited on for ever, a folder or a link that leads
// nowhere is never taken for gone, a lock it may not read or write (another user's, as a run
// with root's rights leaves one) is never removed, and one of gigabytes is read whole at each
// try. Any of them hangs the program at its first change of a setting (the recent-file list,
// as a budget opens) or at its end. Its own locks hold a few short lines.
constexpr off_t kMaxProfileLockBytes = 64 << 10;

// " (它属于用户root)" for a file of another user, whose rights are then the likely reason;
// empty for this user's own.
QString ownerNote(const struct stat& st) {
    if (st.st_uid == ::geteuid()) return {};
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    const QString user = ::getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
                                 found->pw_name && *found->pw_name
                             ? QString::fromLocal8Bit(found->pw_name)
                             : QStringLiteral("编号%1").arg(QString::fromStdString(lumo::formatInt(st.st_uid)));
    return QStringLiteral("（它属于用户%1）").arg(user);
}

// Why this user may not read (`read`) or write (`write`) the file or folder at `bytes`, whose
// status is `st`; empty when it may. Asked with the rights that decide the opens of QSettings
// and its lock: the effective user's, the access list included.
QString whyNotAllowed(const std::string& bytes, const struct stat& st, bool read, bool write) {
    const int writeRights = S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;  // a new file in a folder
    for (const int right : {read ? R_OK : 0, write ? writeRights : 0}) {
        if (right == 0 || ::faccessat(AT_FDCWD, bytes.c_str(), right, AT_EACCESS) == 0) continue;
        const int error = errno;
        const std::string reason = right == R_OK ? lumo::describeReadError(error) : lumo::describeSystemError(error);
        return (right == R_OK ? QStringLiteral("无法读取：") : QStringLiteral("无法写入：")) + QString::fromStdString(reason) +
               (error == EACCES || error == EPERM ? ownerNote(st) : QString());
    }
    return {};
}

// Why the profile at `path` is not read; empty when it is a regular file within the bound of
// a settings file that this user may read and write, with its folder and its lock, or when
// there is none yet (the first save makes it). Qt's own reader would open a FIFO and wait for
// ever, and read a file of gigabytes whole; what it cannot write is lost without a word.
QString whyProfileIsNotRead(const QString& path) {
    const std::string bytes = fileNameBytes(path);
    const QString notRead = QStringLiteral("\nLUMO这次以自带的默认设置启动，不读取也不改写配置文件。");
    struct stat st {};
    // QSettings writes the profile as a new file in its folder that then takes its name, and
    // its lock beside it.
    const QString folder = QFileInfo(path).absolutePath();
    const std::string folderBytes = fileNameBytes(folder);
    if (::stat(folderBytes.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) {
        if (const QString why = whyNotAllowed(folderBytes, st, false, true); !why.isEmpty())
            return QStringLiteral("LUMO的配置文件[%1]所在的文件夹[%2]%3。")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder), why) +
                   notRead + QStringLiteral("请让系统管理员给您这个文件夹的写入权限，下次启动时LUMO会照常读取配置文件。");
    }
    const QString lock = path + QStringLiteral(".lock");
    const std::string lockBytes = fileNameBytes(lock);
    if (::lstat(lockBytes.c_str(), &st) == 0) {
        QString why;
        if (!S_ISREG(st.st_mode))
            why = QStringLiteral("不是普通文件（是管道、设备、文件夹或符号链接）");
        else if (st.st_size > kMaxProfileLockBytes)
            why = QStringLiteral("太大（超过%1 KB），不是配置文件的锁")
                      .arg(QString::fromStdString(lumo::formatInt(kMaxProfileLockBytes >> 10)));
        else
            why = whyNotAllowed(lockBytes, st, true, true);
        if (!why.isEmpty())
            return QStringLiteral("LUMO的配置文件[%1]旁边的锁文件[%2]%3。")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(lock), why) +
                   notRead + QStringLiteral("请删除这个锁文件或给它改名，下次启动时LUMO会照常读取配置文件。");
    }
    if (::lstat(bytes.c_str(), &st) != 0 && errno == ENOENT) return {};
    QString why;
    try {
        const lumo::ReadableFile profile(bytes, lumo::kMaxSettingsFileBytes);
        if (::stat(bytes.c_str(), &st) == 0) why = whyNotAllowed(bytes, st, false, true);
    } catch (const lumo::FileRefused& e) {
        const auto megabytes = static_cast<long long>(lumo::kMaxSettingsFileBytes >> 20);
        why = e.tooLarge() ? QStringLiteral("太大（超过%1 MB），不是LUMO的配置文件")
                                 .arg(QString::fromStdString(lumo::formatInt(megabytes)))
                           : QStringLiteral("不是普通文件（是管道、设备或文件夹）");
    } catch (const lumo::FileError& e) {
        // One this user may not read says whose it is.
        if (::stat(bytes.c_str(), &st) == 0) why = whyNotAllowed(bytes, st, true, false);
        if (why.isEmpty()) why = QStringLiteral("无法读取：%1").arg(QString::fromStdString(e.what()));
    }
    if (why.isEmpty()) return {};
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
