// Menus and toolbars built from id tables, kept in step with the commands' update
// handlers: a menu when it opens, every bar when the application is idle.
#pragma once

#include <QHash>
#include <QObject>

#include <functional>
#include <map>

#include "fw/MenuTable.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace fw {

class CommandRouter;
class CommandState;
class RecentFileList;
class StringTable;

class CommandBars : public QObject {
    Q_OBJECT
public:
    CommandBars(QMainWindow& frame, const CommandRouter& router);
    ~CommandBars() override;

    // The texts of the commands: status prompt and tooltip (not owned).
    void setStrings(const StringTable* strings);
    // The recent-file list shown where a menu has ID_FILE_MRU_FIRST (not owned).
    void setRecentFiles(const RecentFileList* files) { recentFiles_ = files; }
    void setAccelerators(const std::vector<Accelerator>& accelerators);

    // The one action of a command, shared by its menu items, toolbar buttons and shortcut;
    // triggering it sends the command along the route.
    QAction* action(int id);

    // Shows the menus of a table in the frame's menu bar (each table's menus are built
    // once and kept; the table must outlive the command bars).
    void showMenus(const MenuTable* table);
    const MenuTable* shownMenus() const { return shown_; }
    // The top-level menus built for a table.
    QList<QMenu*> menusOf(const MenuTable* table);

    // A toolbar docked at the top, after the ones already there.
    QToolBar* addToolBar(const ToolbarTable& table);

    // Brings every item of a menu up to date (as it opens).
    void updateMenu(QMenu* menu);
    // Brings every action up to date (idle).
    void updateAll();

    // The command id of an action made here (0 for a popup or separator).
    static int commandOf(const QAction* action);

private:
    QMenu* buildMenu(const MenuItem& popup);
    void apply(QAction* action, const CommandState& state);
    void fillRecentFiles(QMenu* menu);

    QMainWindow& frame_;
    const CommandRouter& router_;
    const StringTable* strings_ = nullptr;
    const RecentFileList* recentFiles_ = nullptr;
    QHash<int, QAction*> actions_;
    std::map<const MenuTable*, QList<QMenu*>> menus_;
    const MenuTable* shown_ = nullptr;
};

// Runs the idle update of the main frame (or of a dialog shown as a window): soon after
// every input event, window change and command, and once a second in any case for changes
// that come without input. No pass runs inside a modal step, except for the step's own
// dialog (a handler waiting for an answer may have left a pointer to a deleted record
// that an update handler would follow); the end of a step brings a pass.
class IdleUpdater : public QObject {
    Q_OBJECT
public:
    explicit IdleUpdater(std::function<void()> update, QObject* parent = nullptr);

    // Asks for an update when the event queue is next empty.
    void schedule();
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::function<void()> update_;
    bool pending_ = false;
    int fallbackTimer_ = 0;
};

}  // namespace fw
