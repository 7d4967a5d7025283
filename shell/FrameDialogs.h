// The main frame's own dialogs: About (with its three links) and the customisation of the
// toolbars and menus.
#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <vector>

#include "fw/CommandBarLayout.h"
#include "fw/DialogBase.h"

class QListWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace fw {
class CommandBars;
}

namespace lumo::shell {

class CLinkStatic;

// 关于: the program's name and version, two mail links and the home page.
class CAboutDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    CLinkStatic* link(int id) const;
};

// 自定义: the toolbars shown (page 工具栏), and what the toolbars and menus hold (page 命令):
// a command or a menu of a category is dragged onto a toolbar or into a menu, an item is
// dragged to another place, or back onto the commands list (or 删除) to take it away;
// 开始一组 puts a separator before an item; a menu is renamed in place. OK applies it all;
// 重置 puts toolbars and menus back as the program ships them, at once.
class CustomizeDlg : public fw::WithCommands<CustomizeDlg, fw::DialogBase> {
    Q_OBJECT
public:
    // `bars` are the frame's toolbars; `commands` its command bars, whose customisable bars
    // the page edits; `categories` the menu whose menus are the categories (menu 129);
    // `reset` puts the frame's first layout back.
    CustomizeDlg(const QList<QToolBar*>& bars, fw::CommandBars& commands, const fw::MenuTable& categories,
                 std::function<void()> reset, QWidget* parent = nullptr);
    ~CustomizeDlg() override;

    // What the commands page shows and edits.
    const std::vector<fw::CommandCategory>& categories() const { return categories_; }
    const fw::CommandBarLayout& layout() const { return working_; }
    QListWidget* categoryList() const;
    QListWidget* commandList() const;
    QTreeWidget* barTree() const;
    // The tree's entry for an item of a bar (the bar itself for an empty path).
    QTreeWidgetItem* treeItem(int bar, const fw::ItemPath& at) const;

    // The drops of the page: entry `entry` of category `category`, or an item of a bar, at
    // a place of a bar; an item of a bar dropped on the commands list goes away.
    bool dropEntry(int category, int entry, int bar, const fw::ItemPath& at);
    bool dropBarItem(int fromBar, const fw::ItemPath& from, int bar, const fw::ItemPath& at);
    bool removeBarItem(int bar, const fw::ItemPath& at);

    bool onInitDialog() override;
    void onOk() override;
    void onReset();
    void onRemove();
    void onGroup();
    void onUpdateSelectedItem(fw::CommandState& state);

    static const fw::CommandTable& commands();

private:
    struct Dragged;
    QWidget* makeToolbarsPage();
    QWidget* makeCommandsPage();
    void showCategory(int category);
    // Shows the layout being edited in the tree, with the item at `select` selected; `later`
    // when the tree is still busy with the drag or edit that changed it.
    void rebuildTree(int selectBar, const fw::ItemPath& select);
    void showTree(int selectBar, const fw::ItemPath& select, bool later);
    void addTreeItems(QTreeWidgetItem* parent, int bar, const fw::ItemPath& at, const std::vector<fw::MenuItem>& items);
    bool selected(int& bar, fw::ItemPath& at) const;
    void renamed(QTreeWidgetItem* item);
    // What a drag from the lists carries, and where it lands.
    void startDrag(const Dragged& what, QWidget* source);
    bool drop(int bar, const fw::ItemPath& at, bool later);
    bool dropOnCommandList(bool later);

    QList<QToolBar*> bars_;
    fw::CommandBars& commands_;
    std::vector<fw::CommandCategory> categories_;
    fw::CommandBarLayout working_;
    std::function<void()> reset_;
    std::unique_ptr<Dragged> dragged_;
    bool rebuilding_ = false;
};

}  // namespace lumo::shell
