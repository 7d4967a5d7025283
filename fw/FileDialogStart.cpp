#include "fw/FileDialogStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

#include "fw/Application.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/FileNames.h"
#include "fw/MainFrameBase.h"
#include "fw/UiService.h"
#include "model/DocumentNames.h"
#include "model/FileNames.h"
#include "model/MountTable.h"
#include "model/ProgramFolder.h"

namespace fw {

namespace {

QString settingsKey(const QString& kind) {
    return QStringLiteral("FileDialogs/") + (kind.isEmpty() ? QStringLiteral("any") : kind);
}

// Without an application (tools, some tests) the folders are kept for the run only.
QHash<QString, QString>& foldersOfThisRun() {
    static QHash<QString, QString> folders;
    return folders;
}

QString lastFolder(const QString& kind) {
    if (Application* app = Application::instance()) return app->settings().value(settingsKey(kind)).toString();
    return foldersOfThisRun().value(kind);
}

// Whether the folder is there, its name's bytes whatever they are (a folder from a Windows
// zip or disk is named in GBK, which Qt's own conversion cannot reach).
bool isFolder(const QString& folder) {
    struct stat st {};
    return ::stat(fileNameBytes(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether `folder` lies where a share was mounted and dropped: a folder of the local disk
// now, where what is saved would be hidden once the share is back.
bool isWhereAShareDropped(const QString& folder) { return lumo::isUnderDroppedShare(fileNameBytes(folder)); }

// The folder as the dialog gets it when it may start there; empty when not. One that no file
// dialog can show (not UTF-8 throughout) is passed over when `showable`.
QString usable(const QString& folder, bool showable) {
    if (folder.isEmpty() || isWhereAShareDropped(folder) || !isFolder(folder) || isInProgramFolder(folder))
        return QString();
    if (showable && !lumo::isUtf8Name(fileNameBytes(folder))) return QString();
    return QFileInfo(folder).absoluteFilePath();
}

// The folder of the budget in front.
QString activeDocumentFolder() {
    Application* app = Application::instance();
    MainFrameBase* frame = app ? app->mainFrame() : nullptr;
    DocumentWindow* window = frame ? frame->activeDocumentWindow() : nullptr;
    DocumentBase* document = window ? window->document() : nullptr;
    if (!document || document->pathName().isEmpty()) return QString();
    return QFileInfo(document->pathName()).absolutePath();
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString canonical(const QString& folder) {
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : path;
}

}  // namespace

bool isInProgramFolder(const QString& folder) {
    const QString path = canonical(folder);
    QStringList programFolders{QString::fromStdString(lumo::GetAppDir())};
    if (QCoreApplication::instance()) programFolders.append(QCoreApplication::applicationDirPath());
    for (const QString& program : programFolders) {
        if (program.isEmpty()) continue;
        const QString root = canonical(program);
        if (path == root || path.startsWith(root + QLatin1Char('/'))) return true;
    }
    return false;
}

QString fileKindOf(const FileRequest& request) {
    QString suffix = request.defaultSuffix;
    if (suffix.isEmpty()) {
        // "总表预算交换文件 (*.zys)|*.zys|所有文件 (*.*)|*.*||": the first pattern.
        const QStringList parts = request.filter.split(QLatin1Char('|'));
        const QString pattern = parts.size() > 1 ? parts[1].section(QLatin1Char(';'), 0, 0).trimmed() : QString();
        if (pattern.startsWith(QStringLiteral("*.")) && pattern != QStringLiteral("*.*")) suffix = pattern.mid(2);
    }
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    return suffix.toLower();
}

namespace {

// A folder the person named for a kind of file (in the system data): made when it is not
// there yet, as the person expects to find the files there. Never one inside the program's
// folder, which the system data name when the person named none, and never one named
// relative to wherever the program was started from.
QString namedFolder(const QString& folder, bool showable) {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || isInProgramFolder(folder) || isWhereAShareDropped(folder))
        return QString();
    // A name that is not UTF-8 throughout is one that is there (a budget's folder), never one
    // to make: Qt would make another name.
    if (!isFolder(folder) && lumo::isUtf8Name(fileNameBytes(folder))) QDir().mkpath(folder);
    return usable(folder, showable);
}

}  // namespace

QString fileDialogStartFolder(const FileRequest& request, bool showable) {
    QString folder = usable(lastFolder(fileKindOf(request)), showable);
    if (folder.isEmpty()) folder = namedFolder(request.initialPath, showable);
    if (folder.isEmpty()) folder = usable(activeDocumentFolder(), showable);
    if (folder.isEmpty()) folder = documentsFolder();
    return folder;
}

QString fileDialogStartPath(const FileRequest& request, const QString& folder) {
    const QString name = QString::fromStdString(lumo::fileNameOf(request.proposedName.toStdString()));
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

void rememberFileFolder(const FileRequest& request, const QString& chosenPath) {
    if (chosenPath.isEmpty()) return;
    const QString folder = QFileInfo(chosenPath).absolutePath();
    const QString kind = fileKindOf(request);
    if (Application* app = Application::instance())
        app->settings().setValue(settingsKey(kind), folder);
    else
        foldersOfThisRun().insert(kind, folder);
}

}  // namespace fw
