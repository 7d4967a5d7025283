/*
 * Builds the about box and the customisation dialog for toolbars and menus. The customisation
 * works on working_, taken from the command bars when the dialog starts; the tree is only a
 * picture of it. Dragging, deleting, grouping and renaming each change working_ first and then
 * rebuild the tree from it, and OK hands the result back to the bars. During a drag, dragged_
 * holds the item while the mime data carries just a token, so a drop counts only if its token
 * matches the drag in progress.
 */
#include "shell/FrameDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "shell/HelpLinks.h"
#include "shell/LinkStatic.h"
#include "shell/ShellIds.h"

namespace lumo::shell {

CAboutDlg::CAboutDlg(QWidget* parent) : fw::DialogBase(parent, IDD_ABOUTBOX) {
    setWindowTitle(QStringLiteral("关于 Lumo"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("LUMO2006电力造价  版本 %1").arg(QStringLiteral(LUMO_VERSION)));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addWidget(new QLabel(QStringLiteral("电力工程概预算编制软件")));
    struct Link {
        int id;
        const char* label;
        const char* address;
    };
    const Link links[] = {{IDC_LINK_MAIL, "技术支持：", kSupportMail},
                          {IDC_LINK_MAIL2, "销售服务：", kSalesMail},
                          {IDC_LINK_WEB, "产品主页：", kHomePage}};
    for (const Link& l : links) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf8(l.label)));
        QString address = QString::fromUtf8(l.address);
        // The visible text drops the seven characters of "mailto:", while SetURL below still gets
        // the full address. An address without that prefix is shown as it is.
        auto* link = new CLinkStatic(address.startsWith(QStringLiteral("mailto:")) ? address.mid(7) : address);
        link->SetURL(address);
        row->addWidget(link);
        row->addStretch();
        layout->addLayout(row);
        // Registered under its id so that link() can find it again.
        addControl(l.id, link);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    addControl(fw::IDOK, ok);
    layout->addWidget(buttons);
}

CLinkStatic* CAboutDlg::link(int id) const { return controlAs<CLinkStatic>(id); }

// ---------------------------------------------------------------- 自定义

namespace {

// What a drag inside the customisation carries: only a token, which the dialog knows. A drop
// from anywhere else (another program's drag of the same kind) does not match it.
const char* const kDragFormat = "application/x-lumo-command-bar-item";

// The key of the bar a node belongs to, stored on the bar's own node and on every item below it,
// so a handler needs no walk up the tree.
constexpr int kBarRole = Qt::UserRole;
// The node's position as child indexes from the bar down: {2, 0} is the first entry of the bar's
// third item, and an empty list is the bar itself. A change to working_ can shift these positions,
// which is why the tree is rebuilt after each one.
constexpr int kPathRole = Qt::UserRole + 1;

fw::ItemPath pathOf(const QTreeWidgetItem* item) {
    fw::ItemPath path;
    for (const QVariant& index : item->data(0, kPathRole).toList()) path.push_back(index.toInt());
    return path;
}

QVariantList toVariant(const fw::ItemPath& path) {
    QVariantList list;
    for (int index : path) list.append(index);
    return list;
}

// The commands of a category: dragged from here onto the bars; an item of a bar dropped
// here goes away.
class CommandList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void(int row)> dragStarted;
    std::function<bool(const QMimeData*)> droppedHere;

protected:
    // Replaces the list's own drag, which would carry the row's data instead of the token. The
    // dialog starts the real drag through the hook; an unset hook means no drag.
    void startDrag(Qt::DropActions) override {
        if (currentRow() >= 0 && dragStarted) dragStarted(currentRow());
    }
    void dragEnterEvent(QDragEnterEvent* event) override { accept(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { accept(event); }
    void dropEvent(QDropEvent* event) override {
        if (event->source() != this && droppedHere && droppedHere(event->mimeData())) event->acceptProposedAction();
    }

private:
    // While the mouse hovers only the format is checked; the token is compared on the drop. A drag
    // that began in this list is ignored, since dropping a command back where it came from means
    // nothing.
    void accept(QDropEvent* event) {
        if (event->source() != this && event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
            event->acceptProposedAction();
        else
            event->ignore();
    }
};

// The toolbars and menu bars with their items: drops land between items or in a menu.
class BarTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    std::function<void()> dragStarted;
    std::function<bool(QTreeWidgetItem* parent, int index, const QMimeData* data)> droppedAt;
    std::function<void()> deletePressed;

protected:
    // The tree takes only drops whose data has one of these formats, so the token's format must be
    // named here for dropMimeData to be reached.
    QStringList mimeTypes() const override { return {QLatin1String(kDragFormat)}; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    void startDrag(Qt::DropActions) override {
        // A node without a parent is a bar, and bars themselves cannot be dragged.
        if (currentItem() && currentItem()->parent() && dragStarted) dragStarted();
    }
    // A null parent means the drop fell outside the bars, for example between two of them; no item
    // can live there, so it is refused.
    bool dropMimeData(QTreeWidgetItem* parent, int index, const QMimeData* data, Qt::DropAction) override {
        return parent && droppedAt && droppedAt(parent, index, data);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Delete && deletePressed) {
            deletePressed();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

}  // namespace

// The item under way, copied so that it outlives changes to working_, together with where it came
// from. fromBar decides what a drop does: 0 inserts a new item, any other key moves the existing
// one.
struct CustomizeDlg::Dragged {
    fw::MenuItem item;
    int fromBar = 0;  // 0: from the commands list
    // The item's path within fromBar; empty and unused when it comes from the commands list.
    fw::ItemPath from;
    // Filled in by startDrag; it stays empty for dropEntry and dropBarItem, which compare no
    // token.
    QByteArray token;
};

CustomizeDlg::CustomizeDlg(const QList<QToolBar*>& bars, fw::CommandBars& commands, const fw::MenuTable& categories,
                           std::function<void()> reset, QWidget* parent)
    : WithCommands(parent, IDD_CUSTOMIZE),
      bars_(bars),
      commands_(commands),
      categories_(fw::commandCategories(categories)),
      working_(commands.layout()),
      reset_(std::move(reset)) {
    setWindowTitle(QStringLiteral("自定义"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    // Both pages are built from members set in the initialiser list, bars_ for the check boxes and
    // categories_ for the category list, so those must be filled before this point.
    pages->addTab(makeToolbarsPage(), QStringLiteral("工具栏"));
    pages->addTab(makeCommandsPage(), QStringLiteral("命令"));
    layout->addWidget(pages);
    QDialogButtonBox* buttons = createOkCancel();
    addControl(IDC_TOOLBAR_RESET, buttons->addButton(QStringLiteral("重置"), QDialogButtonBox::ResetRole));
    layout->addWidget(buttons);
    resize(760, 500);
}

// Defined here, where Dragged is a complete type, because destroying dragged_ has to delete one.
CustomizeDlg::~CustomizeDlg() = default;

QWidget* CustomizeDlg::makeToolbarsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("显示的工具栏：")));
    for (int i = 0; i < bars_.size(); ++i) {
        auto* box = new QCheckBox(bars_[i]->windowTitle());
        layout->addWidget(box);
        // Box i belongs to bars_[i]: the third toolbar's box has the id IDC_TOOLBAR_FIRST + 2.
        // onInitDialog and onOk count on the same numbering.
        addControl(IDC_TOOLBAR_FIRST + i, box);
    }
    layout->addStretch();
    return page;
}

QWidget* CustomizeDlg::makeCommandsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("类别：")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("命令：")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("工具栏和菜单：")), 0, 2);

    auto* categories = new QListWidget;
    for (const fw::CommandCategory& category : categories_) categories->addItem(QString::fromStdString(category.name));
    connect(categories, &QListWidget::currentRowChanged, this, &CustomizeDlg::showCategory);
    addControl(IDC_CUSTOMIZE_CATEGORIES, categories);
    grid->addWidget(categories, 1, 0);

    auto* commandList = new CommandList;
    commandList->setDragEnabled(true);
    commandList->setAcceptDrops(true);
    commandList->setDropIndicatorShown(false);
    commandList->setIconSize(QSize(16, 16));
    commandList->dragStarted = [this, commandList](int row) {
        const int category = categoryList()->currentRow();
        // The list shows one row for each item of the category, in order, so the row is also the
        // index into items. Without a current category there is nothing to drag.
        if (category < 0 || row >= int(categories_[std::size_t(category)].items.size())) return;
        startDrag(Dragged{categories_[std::size_t(category)].items[std::size_t(row)], 0, {}, {}}, commandList);
    };
    commandList->droppedHere = [this](const QMimeData* data) {
        // dragged_ is null unless this dialog has a drag running, so data of the same format from
        // elsewhere is turned down before the tokens are compared.
        return dragged_ && data->data(QLatin1String(kDragFormat)) == dragged_->token && dropOnCommandList(true);
    };
    addControl(IDC_CUSTOMIZE_COMMANDS, commandList);
    grid->addWidget(commandList, 1, 1);

    auto* tree = new BarTree;
    tree->setHeaderHidden(true);
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    // Only copying is offered, even when an item moves between bars. On a move drop from itself
    // QTreeWidget would shift its own nodes; here the change has to be made in working_, and the
    // tree follows.
    tree->setDefaultDropAction(Qt::CopyAction);
    tree->setIconSize(QSize(16, 16));
    tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tree->dragStarted = [this, tree] {
        QTreeWidgetItem* item = tree->currentItem();
        const int bar = item->data(0, kBarRole).toInt();
        const fw::ItemPath path = pathOf(item);
        if (const fw::MenuItem* what = working_.itemAt(bar, path)) startDrag(Dragged{*what, bar, path, {}}, tree);
    };
    tree->droppedAt = [this](QTreeWidgetItem* parent, int index, const QMimeData* data) {
        if (!dragged_ || data->data(QLatin1String(kDragFormat)) != dragged_->token) return false;
        // The parent's path plus the position gives the target: a drop before the third entry of
        // the menu at {2} becomes {2, 2}, and a drop on a bar with five items becomes {5}.
        fw::ItemPath at = pathOf(parent);
        at.push_back(index >= 0 ? index : parent->childCount());  // dropped on a bar or menu: at its end
        return drop(parent->data(0, kBarRole).toInt(), at, true);
    };
    tree->deletePressed = [this] { onRemove(); };
    // This signal also fires while nodes are being filled in, so renamed ignores it as long as
    // rebuilding_ is set.
    connect(tree, &QTreeWidget::itemChanged, this, &CustomizeDlg::renamed);
    addControl(IDC_CUSTOMIZE_BARS, tree);
    grid->addWidget(tree, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* group = new QPushButton(QStringLiteral("开始一组"));
    auto* remove = new QPushButton(QStringLiteral("删除"));
    buttons->addStretch();
    buttons->addWidget(group);
    buttons->addWidget(remove);
    addControl(IDC_CUSTOMIZE_GROUP, group);
    addControl(IDC_CUSTOMIZE_REMOVE, remove);
    grid->addLayout(buttons, 2, 2);
    auto* hint = new QLabel(QStringLiteral("把命令拖到右边的工具栏或菜单中；拖回命令列表或按“删除”去掉。双击菜单可以改名。"));
    hint->setWordWrap(true);
    grid->addWidget(hint, 3, 0, 1, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 4);
    return page;
}

const fw::CommandTable& CustomizeDlg::commands() {
    static const fw::CommandTable table = handlers()
                                              .on(IDC_TOOLBAR_RESET, &CustomizeDlg::onReset)
                                              .on(IDC_CUSTOMIZE_REMOVE, &CustomizeDlg::onRemove)
                                              .on(IDC_CUSTOMIZE_GROUP, &CustomizeDlg::onGroup)
                                              .onUpdate(IDC_CUSTOMIZE_REMOVE, &CustomizeDlg::onUpdateSelectedItem)
                                              .onUpdate(IDC_CUSTOMIZE_GROUP, &CustomizeDlg::onUpdateSelectedItem);
    return table;
}

QListWidget* CustomizeDlg::categoryList() const { return controlAs<QListWidget>(IDC_CUSTOMIZE_CATEGORIES); }
QListWidget* CustomizeDlg::commandList() const { return controlAs<QListWidget>(IDC_CUSTOMIZE_COMMANDS); }
QTreeWidget* CustomizeDlg::barTree() const { return controlAs<QTreeWidget>(IDC_CUSTOMIZE_BARS); }

// Runs at the start and again from onReset, so it reloads everything from the bars and drops edits
// not yet confirmed.
bool CustomizeDlg::onInitDialog() {
    // isHidden tells whether the bar itself was hidden; isVisible would also be false for a bar
    // whose window is not on screen.
    for (int i = 0; i < bars_.size(); ++i)
        if (auto* box = controlAs<QCheckBox>(IDC_TOOLBAR_FIRST + i)) box->setChecked(!bars_[i]->isHidden());
    working_ = commands_.layout();
    // Choosing the first row fills the command list through showCategory. After a reset a row is
    // already current and is kept.
    if (categoryList()->currentRow() < 0) categoryList()->setCurrentRow(0);
    // Key 0 stands for no bar, as in Dragged, so the tree is filled without a selection.
    rebuildTree(0, {});
    return true;
}

// The only place where the edits reach the real bars. An unchanged layout is not set again.
void CustomizeDlg::onOk() {
    for (int i = 0; i < bars_.size(); ++i)
        if (auto* box = controlAs<QCheckBox>(IDC_TOOLBAR_FIRST + i)) bars_[i]->setVisible(box->isChecked());
    if (!(working_ == commands_.layout())) commands_.setLayout(working_);
    endDialog(fw::IDOK);
}

// The reset takes effect at once, without waiting for OK; the boxes, working_ and the tree are
// then read afresh.
void CustomizeDlg::onReset() {
    if (reset_) reset_();
    onInitDialog();
}

void CustomizeDlg::showCategory(int category) {
    QListWidget* list = commandList();
    list->clear();
    // The row is -1 when the list has no current category; the command list then stays empty.
    if (category < 0 || category >= int(categories_.size())) return;
    for (const fw::MenuItem& item : categories_[std::size_t(category)].items) {
        if (item.isPopup()) {
            list->addItem(fw::plainCaption(QString::fromStdString(item.caption)));
        } else {
            list->addItem(new QListWidgetItem(commands_.imageOf(item.id), fw::plainCaption(commands_.captionOf(item.id))));
        }
    }
}

// Finds the bar by its key, not its position, because the tree groups toolbars before menu bars.
// An empty path gives the bar's own node, and a path that leads nowhere gives null.
QTreeWidgetItem* CustomizeDlg::treeItem(int bar, const fw::ItemPath& at) const {
    QTreeWidget* tree = barTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->data(0, kBarRole).toInt() != bar) continue;
        for (int index : at) {
            if (index < 0 || index >= item->childCount()) return nullptr;
            item = item->child(index);
        }
        return item;
    }
    return nullptr;
}

void CustomizeDlg::rebuildTree(int selectBar, const fw::ItemPath& select) {
    QTreeWidget* tree = barTree();
    // Filling the nodes raises itemChanged; without this flag each one would be taken for a rename
    // and ask for another rebuild.
    rebuilding_ = true;
    tree->clear();
    // The toolbars first, then the menu bars.
    for (bool menuBars : {false, true}) {
        for (const fw::BarContent& bar : working_.bars()) {
            if (bar.menuBar != menuBars) continue;
            auto* node = new QTreeWidgetItem(tree, {fw::plainCaption(QString::fromStdString(bar.title))});
            QFont bold = node->font(0);
            bold.setBold(true);
            node->setFont(0, bold);
            node->setData(0, kBarRole, bar.key);
            node->setData(0, kPathRole, QVariantList());
            // A bar accepts drops but can be neither dragged nor renamed.
            node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
            addTreeItems(node, bar.key, {}, bar.items);
            node->setExpanded(!menuBars);
        }
    }
    rebuilding_ = false;
    if (QTreeWidgetItem* item = treeItem(selectBar, select)) {
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
        tree->setCurrentItem(item);
    }
}

void CustomizeDlg::addTreeItems(QTreeWidgetItem* parent, int bar, const fw::ItemPath& at,
                                const std::vector<fw::MenuItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const fw::MenuItem& entry = items[i];
        // Each level adds its own index: entry 3 of the menu at {2} gets {2, 3}. Separators count
        // too, so child positions in the tree match those in working_.
        fw::ItemPath path = at;
        path.push_back(int(i));
        auto* node = new QTreeWidgetItem(parent);
        node->setData(0, kBarRole, bar);
        node->setData(0, kPathRole, toVariant(path));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        if (entry.isSeparator()) {
            node->setText(0, QStringLiteral("──────"));
        } else if (entry.isPopup()) {
            // The stored caption is shown, not the plain one, because this text is edited in place
            // and written back by renamed.
            node->setText(0, QString::fromStdString(entry.caption));
            flags |= Qt::ItemIsDropEnabled | Qt::ItemIsEditable;
            addTreeItems(node, bar, path, entry.items);
        } else {
            node->setText(0, fw::plainCaption(commands_.captionOf(entry.id)));
            node->setIcon(0, commands_.imageOf(entry.id));
        }
        node->setFlags(flags);
    }
}

// False for a bar or no selection, so after true the path has at least one index and at.back() may
// be used.
bool CustomizeDlg::selected(int& bar, fw::ItemPath& at) const {
    const QTreeWidgetItem* item = barTree()->currentItem();
    if (!item || !item->parent()) return false;
    bar = item->data(0, kBarRole).toInt();
    at = pathOf(item);
    return true;
}

void CustomizeDlg::onUpdateSelectedItem(fw::CommandState& state) {
    int bar = 0;
    fw::ItemPath at;
    // The first entry of a list has nothing before it to be parted from, so grouping needs an
    // index above 0; removing does not.
    state.enable(selected(bar, at) && (state.id() == IDC_CUSTOMIZE_REMOVE || at.back() > 0));
}

void CustomizeDlg::onRemove() {
    int bar = 0;
    fw::ItemPath at;
    if (selected(bar, at)) removeBarItem(bar, at);
}

void CustomizeDlg::onGroup() {
    int bar = 0;
    fw::ItemPath at;
    fw::ItemPath landed;
    if (!selected(bar, at) || !working_.toggleGroup(bar, at, &landed)) return;
    // Selects the item at the path toggleGroup reports, since its old index may no longer be the
    // right one.
    rebuildTree(bar, landed);
}

void CustomizeDlg::renamed(QTreeWidgetItem* item) {
    if (rebuilding_ || !item->parent()) return;
    const int bar = item->data(0, kBarRole).toInt();
    const fw::ItemPath at = pathOf(item);
    const QString name = item->text(0).trimmed();
    if (!name.isEmpty()) working_.rename(bar, at, name.toStdString());
    // Shown again after the edit has ended: an empty name keeps the old one.
    showTree(bar, at, true);
}

void CustomizeDlg::startDrag(const Dragged& what, QWidget* source) {
    static int serial = 0;
    dragged_ = std::make_unique<Dragged>(what);
    // The process id and a running number make the token unique among running programs: the third
    // drag of process 4120 carries "4120-3".
    dragged_->token = QByteArray::number(QCoreApplication::applicationPid()) + '-' + QByteArray::number(++serial);
    auto* data = new QMimeData;
    data->setData(QLatin1String(kDragFormat), dragged_->token);
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    if (!what.item.isPopup() && !what.item.isSeparator())
        drag->setPixmap(commands_.imageOf(what.item.id).pixmap(16, 16));
    // exec returns only when the drag is over, so the drop handlers run inside this call and find
    // dragged_ set. It is cleared afterwards whether or not anything was dropped.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    dragged_.reset();
}

void CustomizeDlg::showTree(int bar, const fw::ItemPath& select, bool later) {
    // A drop is shown once the view has finished with it.
    if (later)
        QMetaObject::invokeMethod(this, [this, bar, select] { rebuildTree(bar, select); }, Qt::QueuedConnection);
    else
        rebuildTree(bar, select);
}

bool CustomizeDlg::drop(int bar, const fw::ItemPath& at, bool later) {
    if (!dragged_) return false;
    // landed starts as the requested place and is corrected by move or insert, so the selection
    // follows the item to where it really ended up.
    fw::ItemPath landed = at;
    const bool done = dragged_->fromBar != 0 ? working_.move(dragged_->fromBar, dragged_->from, bar, at, &landed)
                                             : working_.insert(bar, at, dragged_->item, &landed);
    if (done) showTree(bar, landed, later);
    return done;
}

bool CustomizeDlg::dropOnCommandList(bool later) {
    // An item that came from the commands list has no place on a bar to be removed from, so it is
    // refused.
    if (!dragged_ || dragged_->fromBar == 0 || !working_.remove(dragged_->fromBar, dragged_->from)) return false;
    showTree(dragged_->fromBar, {}, later);
    return true;
}

// Does what a drag from the commands list does, without the mouse: dragged_ is set just for the
// call, and the tree is rebuilt at once because no view is in the middle of a drop.
bool CustomizeDlg::dropEntry(int category, int entry, int bar, const fw::ItemPath& at) {
    if (category < 0 || category >= int(categories_.size())) return false;
    const std::vector<fw::MenuItem>& items = categories_[std::size_t(category)].items;
    if (entry < 0 || entry >= int(items.size())) return false;
    dragged_ = std::make_unique<Dragged>(Dragged{items[std::size_t(entry)], 0, {}, {}});
    const bool done = drop(bar, at, false);
    dragged_.reset();
    return done;
}

// The counterpart of dropEntry for an item already on a bar. The source path is checked first, so
// a wrong one changes nothing.
bool CustomizeDlg::dropBarItem(int fromBar, const fw::ItemPath& from, int bar, const fw::ItemPath& at) {
    const fw::MenuItem* item = working_.itemAt(fromBar, from);
    if (!item) return false;
    dragged_ = std::make_unique<Dragged>(Dragged{*item, fromBar, from, {}});
    const bool done = drop(bar, at, false);
    dragged_.reset();
    return done;
}

bool CustomizeDlg::removeBarItem(int bar, const fw::ItemPath& at) {
    if (!working_.remove(bar, at)) return false;
    // The item that took its place is selected, else the last of its list (a separator left
    // at the end went too), else its menu or bar.
    fw::ItemPath next = at;
    // If {2, 3} was the last entry, {2, 2} is tried next; if {2, 0} was the only one, the path
    // shrinks to {2}, the menu. An empty path ends the search at the bar.
    while (!next.empty() && !working_.itemAt(bar, next)) {
        if (next.back() > 0)
            --next.back();
        else
            next.pop_back();
    }
    rebuildTree(bar, next);
    return true;
}

}  // namespace lumo::shell
