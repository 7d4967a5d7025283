// The program's main window: the menus and toolbars of the program's resources, the tabbed
// budget windows, the window switch bar, the status bar, and the frame's own commands:
// the interface themes, the tab groups, help, the welcome picture, About and the
// customisation of the toolbars and menus.
#pragma once

#include <QByteArray>

#include "fw/MainFrameBase.h"

class QToolBar;

namespace lumo::shell {

class SwitcherBar;

class CMainFrame : public fw::WithCommands<CMainFrame, fw::MainFrameBase> {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // The one main frame while it exists.
    static CMainFrame* instance();

    // Builds the frame from the resources: menus, toolbars, shortcuts, status bar, switch
    // bar; restores the toolbar layout kept in the profile and applies the stored theme.
    // False when it could not be built.
    bool create();

    SwitcherBar& switcherBar() { return *switcher_; }
    QToolBar* switcherToolBar() const { return switcherHolder_; }

    // The interface theme in force (0 Office XP, 1 Office 2000, 2 Office 2003, 3 native).
    int theme() const { return theme_; }
    // Draws the program with a theme; `store` also writes it to sysset.dat.
    void applyTheme(int number, bool store);

    // Command handlers.
    void onTheme(int id);
    void onUpdateTheme(fw::CommandState& state);
    // 垂直, 水平 and 合并: the tab client's commands for the groups of the tabs.
    void onTabs(int id);
    void onUpdateTabs(fw::CommandState& state);
    void onHelpManual();
    void onHelpHomePage();
    void onHelpMail();
    void onWelcome();
    void onCustomize();
    void onAppAbout();
    void onUpdateAlways(fw::CommandState& state);

    // The toolbars that customisation shows and hides.
    QList<QToolBar*> toolBars() const;
    // Puts the toolbars and menus back as the program first lays them out and fills them.
    void resetToolBars();
    // Keeps the toolbars' places and what the toolbars and menus hold in the profile.
    void saveCommandBars();

    static const fw::CommandTable& commands();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Opens an address with the desktop's program; says so, naming `shown` (else the
    // address), when nothing could open it, at once or when the desktop's opener finds no
    // program for it.
    void openLink(const QString& address, const QString& what, const QString& shown = QString());

    SwitcherBar* switcher_ = nullptr;
    QToolBar* switcherHolder_ = nullptr;
    QByteArray firstLayout_;
    int theme_;
};

}  // namespace lumo::shell
