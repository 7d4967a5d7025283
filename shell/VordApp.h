// The application: the profile, the budget document template (.lmo), the main frame, and
// the start-up in its order: the welcome picture, the system data, the document timer, the
// auto-save copies a program that ended without closing left behind, and the budgets named
// on the command line.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <memory>

#include "fw/Application.h"
#include "model/AutoSaveCopies.h"

namespace lumo::shell {

class CMainFrame;

class CVordApp : public fw::WithCommands<CVordApp, fw::Application> {
public:
    struct Options {
        // The user's data folder; empty: the desktop's data folder for the program.
        QString userDataDir;
        // How long the welcome picture stays; 0 shows none.
        int welcomeMs = 1500;
        // Maximised on the screen, as the program starts; tests leave it as it is made.
        bool showMaximized = true;
    };

    // `settings` replaces the profile under "LUMO" (tests give a file of their own).
    explicit CVordApp(std::unique_ptr<QSettings> settings = nullptr);
    ~CVordApp() override;

    // The start-up; false when the main frame could not be made (the program then ends).
    // `files` are the budgets named on the command line: each is opened once the frame
    // shows and the system data are loaded.
    bool initInstance(const QStringList& files, const Options& options);
    bool initInstance(const QStringList& files) { return initInstance(files, Options()); }

    CMainFrame* frame() const { return frame_.get(); }
    // The welcome picture while it shows.
    QWidget* welcome() const { return welcome_; }

    // 报表生成器 with no budget window to take it.
    void onReportGenerator();

    // The auto-save copies that programs which ended without closing their budgets left
    // behind, listed (自动存盘副本) so that the person opens each as an unsaved budget, deletes
    // it or keeps it for the next start. Nothing is shown when there is none.
    void offerLeftCopies();
    // A copy left behind as an unsaved budget in a window of its own; nullptr when it could
    // not be read (the person was told why).
    fw::DocumentBase* openLeftCopy(const LeftCopy& copy);

    static const fw::CommandTable& commands();

private:
    std::unique_ptr<CMainFrame> frame_;
    QPointer<QWidget> welcome_;
};

// The program's icon, drawn (16 to 256 pixels).
QIcon programIcon();

}  // namespace lumo::shell
