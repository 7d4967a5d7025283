// The main frame: menu bar and toolbars, the tabbed area in which every document window
// has a tab (in one or more tab groups), the status bar with the lock-key indicators,
// files dropped from the desktop, and the route of commands.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

#include "fw/CommandRouter.h"
#include "fw/CommandTarget.h"
#include "fw/MenuTable.h"

class QLabel;
class QMdiSubWindow;

namespace fw {

class CommandBars;
class DocumentWindow;
class IdleUpdater;
class StringTable;
class TabWorkspace;

class MainFrameBase : public QMainWindow, public WithCommands<MainFrameBase, CommandTarget> {
    Q_OBJECT
public:
    explicit MainFrameBase(QWidget* parent = nullptr);
    ~MainFrameBase() override;

    // The tabbed area (the tab client), whose groups hold the document windows.
    TabWorkspace* tabClient() const { return tabs_; }
    CommandBars& commandBars() { return *bars_; }
    const CommandRouter& router() const { return router_; }

    // The route of a command: the tab client (it takes only its own commands), the active
    // document window's active view, that view's document (the window's when it has no
    // view), the window, the application, this frame. Override to put another target first.
    virtual std::vector<CommandTarget*> commandRoute();

    // Sends a command along the route (as a menu item would).
    bool executeCommand(int id) { return router_.execute(id); }

    // The title of the frame; the active document's title follows it: "标题 - 文档".
    void setAppTitle(const QString& title);
    const QString& appTitle() const { return appTitle_; }

    // The menus shown while no document window is active (not owned).
    void setDefaultMenu(const MenuTable* menu);
    // The texts of the commands (not owned), for tooltips, status prompts and indicators.
    void setStrings(const StringTable* strings);

    // Panes at the right of the status bar, one per id; a pane shows its text (the
    // string of the id) while the id's update handler enables it.
    void setStatusIndicators(const std::vector<int>& ids);
    void setMessageText(const QString& text);

    // Document windows.
    void addDocumentWindow(DocumentWindow* window);
    DocumentWindow* activeDocumentWindow() const;
    std::vector<DocumentWindow*> documentWindows() const;

    // The idle update of the bars, the indicators and the buttons of the forms and pages
    // in the active budget window, at once.
    void updateCommandUi();
    // Asks for the idle update when the event queue is next empty.
    void scheduleCommandUi();

    // The lock-key indicators are on while their key's lamp is (empty where the platform
    // cannot tell).
    void onUpdateKeyIndicator(CommandState& state);
    static const CommandTable& commands();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void windowActivated(QMdiSubWindow* sub);
    void updateFrameTitle();

    TabWorkspace* tabs_;
    CommandRouter router_;
    CommandBars* bars_;
    IdleUpdater* idle_;
    const MenuTable* defaultMenu_ = nullptr;
    const StringTable* strings_ = nullptr;
    QString appTitle_;
    std::vector<std::pair<int, QLabel*>> indicators_;
    QPointer<DocumentWindow> titleWindow_;
};

}  // namespace fw
