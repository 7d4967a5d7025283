// Menus and toolbars built from id tables, kept in step with the commands' update
// handlers: a menu when it opens, every bar when the application is idle.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

#include "fw/CommandBarLayout.h"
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

// A menu text without its access key and dots: "打开(&O)..." gives "打开".
QString plainCaption(const QString& text);

// The image of a command (a null icon for none).
using CommandImages = std::function<QIcon(int id)>;

// A popup menu of menu items that is not on the route (a right-button menu): each action
// carries its command id (CommandBars::commandOf) and its command's image; the caller
// runs the chosen command.
QMenu* createPopupMenu(const std::vector<MenuItem>& items, QWidget* parent, const CommandImages& images = {});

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
    // The images of the commands, shown on the toolbar buttons and beside the menu items.
    void setImages(CommandImages images);

    // The one action of a command, shared by its menu items, toolbar buttons and shortcut;
    // triggering it sends the command along the route.
    QAction* action(int id);

    // A menu table that can be customised, under its resource id (its bar's key is
    // menuBarKey(id)) and the title the customisation shows (the table must outlive the
    // command bars).
    void addMenuBar(int id, const std::string& title, const MenuTable* table);
    // Shows the menus of a table in the frame's menu bar, as customised when it is a
    // customisable one (each table's menus are built once and kept until the layout
    // changes; the table must outlive the command bars).
    void showMenus(const MenuTable* table);
    const MenuTable* shownMenus() const { return shown_; }
    // The top-level menus built for a table.
    QList<QMenu*> menusOf(const MenuTable* table);

    // A toolbar docked at the top, after the ones already there; it can be customised
    // when the table has an id.
    QToolBar* addToolBar(const ToolbarTable& table);
    QToolBar* toolBar(int id) const;  // by its resource id

    // What the customisable toolbars and menu bars hold: as the program ships them, and as
    // they are now. A new layout rebuilds them (bars it does not name keep theirs).
    CommandBarLayout shippedLayout() const;
    const CommandBarLayout& layout() const { return layout_; }
    void setLayout(const CommandBarLayout& layout);
    // The layout as the profile keeps it, and back (false when the text is damaged: the
    // bars then stay as they are).
    std::string layoutText() const { return layout_.toText(shippedLayout()); }
    bool setLayoutText(std::string_view text);

    // Whether a command is on a shipped bar or menu, and its text there (the menu text,
    // else its tooltip).
    bool knowsCommand(int id) const;
    QString captionOf(int id) const;
    QIcon imageOf(int id) const { return images_ ? images_(id) : QIcon(); }

    // Brings every item of a menu up to date (as it opens).
    void updateMenu(QMenu* menu);
    // Brings every action up to date (idle).
    void updateAll();

    // The command id of an action made here (0 for a popup or separator).
    static int commandOf(const QAction* action);

private:
    struct ShippedToolBar;
    QMenu* buildMenu(const MenuItem& popup, QWidget* parent);
    void fillToolBar(ShippedToolBar& shipped, const std::vector<MenuItem>& items);
    void dropMenus();
    // Sends a command chosen on a bar along the route.
    void run(int id);
    // Menus a new layout replaced. A menu whose item runs the command that changed the
    // layout (自定义 from 查看) is still in use when the command returns: Qt clears the menu's
    // own pointer to the item after that, and in a deleted menu it would release the item's
    // guard a second time, after which the item no longer sends its command. Such menus go
    // once that command is over.
    void retire(const QList<QMenu*>& menus);
    void deleteRetired();
    void apply(QAction* action, const CommandState& state);
    void fillRecentFiles(QMenu* menu);

    QMainWindow& frame_;
    const CommandRouter& router_;
    const StringTable* strings_ = nullptr;
    const RecentFileList* recentFiles_ = nullptr;
    CommandImages images_;
    QHash<int, QAction*> actions_;
    std::map<const MenuTable*, QList<QMenu*>> menus_;
    const MenuTable* shown_ = nullptr;
    // The customisable bars: the menu tables and the toolbars as shipped, by id.
    struct ShippedMenu {
        int key;
        std::string title;
        const MenuTable* table;
    };
    struct ShippedToolBar {
        int key;
        std::string title;
        std::vector<MenuItem> items;
        QToolBar* bar;
        QList<QMenu*> menus;  // the menus of its menu buttons
    };
    std::vector<ShippedMenu> menuBars_;
    std::vector<ShippedToolBar> toolBars_;
    CommandBarLayout layout_;
    int running_ = 0;  // commands chosen on a bar that have not returned yet
    QList<QPointer<QMenu>> retired_;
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
