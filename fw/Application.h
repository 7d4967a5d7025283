// The application object: profile settings under the program's registry key, the
// recent-file list, the document templates, the main frame, the shared printer settings
// and the document timer. One exists at a time.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

#include "fw/CommandTarget.h"
#include "fw/DocumentTimer.h"
#include "fw/InputMethodReset.h"
#include "fw/RecentFileList.h"
#include "fw/ScreenFit.h"

class QPrinter;
class QSettings;
class QTemporaryDir;

namespace fw {

class DocumentBase;
class DocumentTemplate;
class MainFrameBase;

class Application : public QObject, public WithCommands<Application, CommandTarget> {
public:
    // The profile is the user's settings file for organisation and application
    // `registryKey` (profilePath); `settings` replaces it (tests give a file of their own).
    // The recent-file list holds `recentFileCount` entries and is read from the profile at
    // once.
    //
    // The profile is read as every other file is: only a regular file within the bound of a
    // settings file, and only one this user may also write, in a folder it may write in.
    // Anything else in its place (a FIFO, a device, a folder, a file of gigabytes, another
    // user's file), or a lock beside it that QSettings could not judge or remove (anything but
    // a small regular file this user may read and write), means that the profile is neither
    // read nor written: the program runs with its shipped defaults, kept for the session in a
    // file of its own, and profileRefusal() says why.
    explicit Application(const QString& registryKey = QStringLiteral("LUMO"), int recentFileCount = 4);
    Application(const QString& registryKey, int recentFileCount, std::unique_ptr<QSettings> settings);
    ~Application() override;

    static Application* instance();

    QSettings& settings() { return *settings_; }
    // Why the profile was not read, as the person is told at start; empty when it was read
    // (or there was none yet).
    const QString& profileRefusal() const { return profileRefusal_; }
    // Where the profile of `registryKey` is: <the user's configuration folder>/<key>/<key>.conf,
    // where QSettings keeps an organisation's and application's settings on this desktop.
    static QString profilePath(const QString& registryKey);
    RecentFileList& recentFiles() { return recentFiles_; }
    // Puts a file at the top of the recent-file list and writes the list to the profile.
    void addToRecentFiles(const QString& path);

    DocumentTemplate& addDocumentTemplate(std::unique_ptr<DocumentTemplate> documentTemplate);
    const std::vector<std::unique_ptr<DocumentTemplate>>& documentTemplates() const { return templates_; }

    MainFrameBase* mainFrame() const;
    void setMainFrame(MainFrameBase* frame);

    // Opens a document (an already open one is only brought to the front); nullptr when it
    // could not be read.
    DocumentBase* openDocumentFile(const QString& path);
    // Every open document, in the order they were made.
    std::vector<DocumentBase*> documents() const;
    // Asks about every modified document; false when the person cancelled.
    bool saveAllModified();
    void closeAllDocuments();

    // The printer whose settings print set-up changes and every print job uses.
    QPrinter& printer();

    DocumentTimer& documentTimer() { return documentTimer_; }

    // The framework's handlers; a program lists those it offers in its own table (exit and
    // the recent files are in this class's table).
    void onFileNew();
    void onFileOpen();
    void onFilePrintSetup();
    void onAppExit();
    void onOpenRecentFile(int id);
    void onUpdateRecentFile(CommandState& state);

    static const CommandTable& commands();

private:
    std::unique_ptr<QSettings> openProfile(const QString& registryKey);

    // The folder of the session's settings when the profile is not read; goes after them.
    std::unique_ptr<QTemporaryDir> sessionProfile_;
    QString profileRefusal_;
    std::unique_ptr<QSettings> settings_;
    RecentFileList recentFiles_;
    std::vector<std::unique_ptr<DocumentTemplate>> templates_;
    QPointer<MainFrameBase> mainFrame_;
    std::unique_ptr<QPrinter> printer_;
    DocumentTimer documentTimer_;
    ScreenFit screenFit_;  // every window shown fits its screen
    InputMethodReset inputMethodReset_;  // a composition dropped in any box stays dropped
};

}  // namespace fw
