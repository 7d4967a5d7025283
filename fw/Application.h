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

namespace fw {

class DocumentBase;
class DocumentTemplate;
class MainFrameBase;

class Application : public QObject, public WithCommands<Application, CommandTarget> {
public:
    // The profile lives in QSettings under organisation and application `registryKey`;
    // `settings` replaces it (tests give a file of their own). The recent-file list holds
    // `recentFileCount` entries and is read from the profile at once.
    explicit Application(const QString& registryKey = QStringLiteral("LUMO"), int recentFileCount = 4);
    Application(const QString& registryKey, int recentFileCount, std::unique_ptr<QSettings> settings);
    ~Application() override;

    static Application* instance();

    QSettings& settings() { return *settings_; }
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
