/*
 * Turns lists of command ids into Qt menus and toolbars and keeps their actions in step with the
 * command handlers. A triggered action goes through run() to the router, and the state the router
 * reports comes back through apply(), when a menu opens or on an idle pass. The shipped content
 * stays in menuBars_ and toolBars_, while layout_ holds the present content, so a new layout can
 * be laid over the shipped one and the widgets rebuilt from it. Menus replaced on the way are
 * retired and deleted only when no command is running. IdleUpdater folds bursts of input into
 * single update passes.
 */
#include "fw/CommandBars.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>

#include <utility>

#include "fw/CommandIds.h"
#include "fw/CommandRouter.h"
#include "fw/ModalStep.h"
#include "fw/RecentFileList.h"
#include "fw/StringTable.h"

namespace fw {

namespace {
// Dynamic property names that tell the actions apart: one that carries a command id, a recent-file
// entry, and the disabled item that marks where such entries go.
const char* const kCommandProperty = "fwCommand";
const char* const kRecentProperty = "fwRecentFile";
const char* const kRecentPlaceholder = "fwRecentPlaceholder";

}  // namespace

// The bracketed key goes first: with the ampersand removed before it, "(&O)" would stay behind as
// "(O)". A key inside the word loses only its ampersand, so "Save &As..." gives "Save As".
QString plainCaption(const QString& text) {
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    t.remove(QLatin1Char('&'));
    if (t.endsWith(QStringLiteral("..."))) t.chop(3);
    return t.trimmed();
}

// These actions are new ones, not the shared ones of CommandBars, and nothing is connected to
// them. Each submenu is a child of the menu above it, so deleting the top menu deletes them all.
QMenu* createPopupMenu(const std::vector<MenuItem>& items, QWidget* parent, const CommandImages& images) {
    auto* menu = new QMenu(parent);
    for (const MenuItem& item : items) {
        if (item.isSeparator()) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            QMenu* sub = createPopupMenu(item.items, menu, images);
            sub->setTitle(QString::fromStdString(item.caption));
            menu->addMenu(sub);
        } else {
            QAction* a = menu->addAction(QString::fromStdString(item.caption));
            a->setProperty(kCommandProperty, item.id);
            if (images) a->setIcon(images(item.id));
        }
    }
    return menu;
}

CommandBars::CommandBars(QMainWindow& frame, const CommandRouter& router) : QObject(&frame), frame_(frame), router_(router) {}

CommandBars::~CommandBars() = default;

// An action without the property yields an invalid QVariant, which converts to 0; callers take 0
// to mean no command.
int CommandBars::commandOf(const QAction* action) { return action ? action->property(kCommandProperty).toInt() : 0; }

// Updates only the actions that exist already; action() gives later ones their texts. An empty tip
// leaves the tooltip as it was, whereas the prompt is set even when empty. A null table leaves the
// present texts in place.
void CommandBars::setStrings(const StringTable* strings) {
    strings_ = strings;
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if (!strings_) continue;
        const QString tip = QString::fromStdString(strings_->tip(it.key()));
        const QString prompt = QString::fromStdString(strings_->prompt(it.key()));
        if (!tip.isEmpty()) it.value()->setToolTip(tip);
        it.value()->setStatusTip(prompt);
    }
}

void CommandBars::setAccelerators(const std::vector<Accelerator>& accelerators) {
    // action() creates the action if no bar has asked for it yet, so a shortcut needs no menu
    // item.
    for (const Accelerator& a : accelerators)
        action(a.id)->setShortcut(QKeySequence::fromString(QString::fromStdString(a.keys), QKeySequence::PortableText));
}

void CommandBars::setImages(CommandImages images) {
    images_ = std::move(images);
    for (auto it = actions_.begin(); it != actions_.end(); ++it) it.value()->setIcon(images_ ? images_(it.key()) : QIcon());
}

// Makes the action at the first request and returns the same one from then on. The frame is its
// parent, so clearing or deleting a menu or toolbar that shows it does not destroy it.
QAction* CommandBars::action(int id) {
    if (QAction* a = actions_.value(id)) return a;
    auto* a = new QAction(&frame_);
    a->setProperty(kCommandProperty, id);
    a->setEnabled(false);  // until an update says otherwise
    if (images_) a->setIcon(images_(id));
    if (strings_) {
        const QString tip = QString::fromStdString(strings_->tip(id));
        if (!tip.isEmpty()) {
            a->setToolTip(tip);
            // A stand-by text for a command that is on no menu; buildMenu() puts the menu caption
            // in its place.
            a->setText(tip);
        }
        a->setStatusTip(QString::fromStdString(strings_->prompt(id)));
    }
    connect(a, &QAction::triggered, this, [this, id] { run(id); });
    // The frame carries every action, so shortcuts work whichever menu is shown.
    frame_.addAction(a);
    actions_.insert(id, a);
    return a;
}

QMenu* CommandBars::buildMenu(const MenuItem& popup, QWidget* parent) {
    auto* menu = new QMenu(QString::fromStdString(popup.caption), parent);
    for (const MenuItem& item : popup.items) {
        if (item.isSeparator()) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            menu->addMenu(buildMenu(item, menu));
        } else if (item.id == ID_FILE_MRU_FIRST) {
            // The recent files go here when the menu opens; the caption shows while there
            // are none.
            QAction* placeholder = menu->addAction(QString::fromStdString(item.caption));
            placeholder->setProperty(kRecentPlaceholder, true);
            placeholder->setEnabled(false);
        } else {
            QAction* a = action(item.id);
            // The action is shared, so the first menu built with the command sets its text and a
            // later caption does not replace it. The flag also keeps a text set by apply() from
            // being overwritten when the menus are rebuilt.
            if (!a->property("fwCaptionSet").toBool()) {
                a->setText(QString::fromStdString(item.caption));
                a->setProperty("fwCaptionSet", true);
            }
            menu->addAction(a);
        }
    }
    // Submenus come from the same method, so each one refreshes itself when it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
    return menu;
}

void CommandBars::addMenuBar(int id, const std::string& title, const MenuTable* table) {
    if (!table) return;
    menuBars_.push_back({menuBarKey(id), title, table});
    std::vector<BarContent> bars = layout_.bars();
    // layout_ gets a copy of the items that may be customised, while menuBars_ keeps the pointer
    // to the shipped table.
    bars.push_back({menuBarKey(id), title, true, *table});
    layout_ = CommandBarLayout(std::move(bars));
}

// Looks in the cache first, then takes the items from the layout if the table is a registered one,
// else from the table itself. Top-level items that are not menus are passed over, and a null table
// gives an empty list.
QList<QMenu*> CommandBars::menusOf(const MenuTable* table) {
    auto it = menus_.find(table);
    if (it != menus_.end()) return it->second;
    const std::vector<MenuItem>* items = table;
    for (const ShippedMenu& shipped : menuBars_)
        if (shipped.table == table)
            if (const BarContent* customised = layout_.bar(shipped.key)) items = &customised->items;
    QList<QMenu*> menus;
    if (items)
        for (const MenuItem& item : *items)
            if (item.isPopup()) menus.append(buildMenu(item, &frame_));
    menus_[table] = menus;
    return menus;
}

void CommandBars::showMenus(const MenuTable* table) {
    if (table == shown_) return;
    QList<QMenu*> menus = menusOf(table);
    QMenuBar* bar = frame_.menuBar();
    // Takes the menus off the bar without deleting them: they are children of the frame and stay
    // in menus_ for the next time their table is shown.
    bar->clear();
    for (QMenu* m : menus) bar->addMenu(m);
    shown_ = table;
}

// Leaves shown_ untouched, so the caller must reset it before showMenus() will fill the bar again
// for the same table.
void CommandBars::dropMenus() {
    frame_.menuBar()->clear();
    for (auto& [table, menus] : menus_) retire(menus);
    menus_.clear();
}

// running_ is a count because a command may open a dialog whose event loop starts another one: it
// goes 1, 2, 1, 0, and the retired menus are released only at 0, not when the inner command
// returns.
void CommandBars::run(int id) {
    ++running_;
    router_.execute(id);
    if (--running_ == 0) deleteRetired();
}

void CommandBars::retire(const QList<QMenu*>& menus) {
    for (QMenu* menu : menus) retired_.append(menu);
    if (running_ == 0) deleteRetired();
}

// The list is emptied before the loop, and a menu that its parent has deleted in the meantime
// shows up as a null QPointer and is skipped.
void CommandBars::deleteRetired() {
    // Posted from here, the deletion waits until the input event that chose the command
    // has been handled in full, the menu's own part of it included.
    for (const QPointer<QMenu>& menu : std::exchange(retired_, {}))
        if (menu) menu->deleteLater();
}

QToolBar* CommandBars::addToolBar(const ToolbarTable& table) {
    const QString title = QString::fromStdString(table.title);
    QToolBar* bar = frame_.addToolBar(plainCaption(title));
    bar->setObjectName(title);
    // Images only, as the toolbars of every interface theme show them: the tooltip names
    // the command and the status bar says what it does.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    std::vector<MenuItem> items;
    // An id of 0 in the table stands for a separator. captionOf() searches the menu bars
    // registered so far, so those must be added before the toolbars for the items to get their
    // menu text.
    for (int id : table.ids) items.push_back(id == 0 ? separator() : MenuItem(id, captionOf(id).toStdString()));
    // A toolbar without an id enters neither toolBars_ nor the layout, so toolBar() does not find
    // it and setLayout() does not touch it. The local record suffices, as its items hold no menus
    // that would have to be retired later.
    if (table.id == 0) {
        ShippedToolBar fixed{0, table.title, items, bar, {}};
        fillToolBar(fixed, items);
        return bar;
    }
    toolBars_.push_back({toolbarKey(table.id), table.title, items, bar, {}});
    std::vector<BarContent> bars = layout_.bars();
    bars.push_back({toolbarKey(table.id), table.title, false, items});
    layout_ = CommandBarLayout(std::move(bars));
    fillToolBar(toolBars_.back(), items);
    return bar;
}

QToolBar* CommandBars::toolBar(int id) const {
    for (const ShippedToolBar& shipped : toolBars_)
        if (shipped.key == toolbarKey(id)) return shipped.bar;
    return nullptr;
}

// Refills the bar in place, so the QToolBar pointer handed out by addToolBar() stays valid. The
// old menus leave the bar before they are retired.
void CommandBars::fillToolBar(ShippedToolBar& shipped, const std::vector<MenuItem>& items) {
    QToolBar* bar = shipped.bar;
    bar->clear();
    retire(shipped.menus);
    shipped.menus.clear();
    for (const MenuItem& item : items) {
        if (item.isSeparator()) {
            bar->addSeparator();
        } else if (item.isPopup()) {
            // A menu on a toolbar: a button that opens it, named by its caption.
            QMenu* menu = buildMenu(item, bar);
            shipped.menus.append(menu);
            QAction* opener = menu->menuAction();
            opener->setIconText(plainCaption(menu->title()));
            bar->addAction(opener);
            // The bar shows icons only, so the button of a menu is switched to text on its own,
            // and InstantPopup opens the menu at a plain click.
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(opener))) {
                button->setPopupMode(QToolButton::InstantPopup);
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
        } else {
            QAction* a = action(item.id);
            const QString tip = strings_ ? QString::fromStdString(strings_->tip(item.id)) : QString();
            a->setIconText(!tip.isEmpty() ? tip : plainCaption(a->text()));
            bar->addAction(a);
        }
    }
}

// Starts from the bars of layout_ to keep their keys, titles and order, and swaps in the shipped
// items by key. layoutText() compares against the result and setLayoutText() reads on top of it.
CommandBarLayout CommandBars::shippedLayout() const {
    std::vector<BarContent> bars;
    for (const BarContent& now : layout_.bars()) {
        BarContent shipped = now;
        for (const ShippedMenu& m : menuBars_)
            if (m.key == now.key) shipped.items = *m.table;
        for (const ShippedToolBar& t : toolBars_)
            if (t.key == now.key) shipped.items = t.items;
        bars.push_back(std::move(shipped));
    }
    return CommandBarLayout(std::move(bars));
}

// Takes over only the items of bars that are registered here; other bars in the given layout are
// ignored. layout_ must be replaced before anything is rebuilt, because menusOf() reads it.
void CommandBars::setLayout(const CommandBarLayout& layout) {
    std::vector<BarContent> bars = layout_.bars();
    for (BarContent& now : bars)
        if (const BarContent* given = layout.bar(now.key)) now.items = given->items;
    layout_ = CommandBarLayout(std::move(bars));
    for (ShippedToolBar& shipped : toolBars_)
        if (const BarContent* b = layout_.bar(shipped.key)) fillToolBar(shipped, b->items);
    const MenuTable* shown = shown_;
    dropMenus();
    // Without this reset showMenus() would see the same table and return early, leaving the menu
    // bar empty.
    shown_ = nullptr;
    if (shown) showMenus(shown);
    // Actions made for the new layout start disabled, so their state is fetched at once.
    updateAll();
}

bool CommandBars::setLayoutText(std::string_view text) {
    // The text is read in full before any bar changes, which is why damaged text leaves everything
    // as it was.
    std::optional<CommandBarLayout> read = CommandBarLayout::fromText(
        text, shippedLayout(), [this](int id) { return knowsCommand(id); },
        [this](int id) { return captionOf(id).toStdString(); });
    if (!read) return false;
    setLayout(*read);
    return true;
}

namespace {

// Searches depth first in menu order and returns the first match. A menu's own id is not compared,
// only the items in it. The pointer refers into the given list and lasts no longer than that list.
const MenuItem* findCommand(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.isPopup()) {
            if (const MenuItem* found = findCommand(item.items, id)) return found;
        } else if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

// Searches the shipped content and not layout_, so a command the user has taken off every bar is
// still known and can be put back.
bool CommandBars::knowsCommand(int id) const {
    if (id <= 0) return false;
    for (const ShippedMenu& m : menuBars_)
        if (findCommand(*m.table, id)) return true;
    for (const ShippedToolBar& t : toolBars_)
        if (findCommand(t.items, id)) return true;
    return false;
}

// The first registered menu bar that has the command decides, and the text keeps its access key
// and dots. Without a menu text or a string table the result is empty.
QString CommandBars::captionOf(int id) const {
    for (const ShippedMenu& m : menuBars_)
        if (const MenuItem* found = findCommand(*m.table, id)) return QString::fromStdString(found->caption);
    return strings_ ? QString::fromStdString(strings_->tip(id)) : QString();
}

void CommandBars::apply(QAction* a, const CommandState& state) {
    a->setEnabled(state.isEnabled());
    // Any nonzero check value is shown as a plain check mark. The action is checkable only while
    // marked, since Qt toggles a checkable action by itself at a click, before the handler has had
    // its say.
    if (state.check() != 0) {
        a->setCheckable(true);
        a->setChecked(true);
    } else if (a->isCheckable()) {
        a->setChecked(false);
        a->setCheckable(false);
    }
    // A radio mark is drawn for actions of an exclusive group; each such action gets a
    // group of its own so that marks never affect one another.
    if (state.isRadio() && !a->actionGroup()) {
        auto* group = new QActionGroup(a);
        // The optional policy allows a group with nothing checked, which a group of one needs when
        // its mark goes off.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        a->setActionGroup(group);
    } else if (!state.isRadio() && a->actionGroup()) {
        QActionGroup* group = a->actionGroup();
        a->setActionGroup(nullptr);
        delete group;
    }
    // A state without a text leaves the present one, including one set by an earlier state.
    if (state.text()) a->setText(QString::fromStdString(*state.text()));
}

void CommandBars::fillRecentFiles(QMenu* menu) {
    QAction* placeholder = nullptr;
    // actions() returns a copy of the list, so entries can be removed from the menu inside the
    // loop.
    for (QAction* a : menu->actions()) {
        if (a->property(kRecentProperty).toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        } else if (a->property(kRecentPlaceholder).toBool()) {
            placeholder = a;
        }
    }
    // A menu without the placeholder has no place for recent files.
    if (!placeholder) return;
    const int count = recentFiles_ ? recentFiles_->count() : 0;
    placeholder->setVisible(count == 0);
    // Stops at the end of the list or of the id range, whichever comes first. Each entry goes in
    // directly before the placeholder, so files 0, 1, 2 appear in that order with the ids FIRST,
    // FIRST + 1, FIRST + 2.
    for (int i = 0; i < count && ID_FILE_MRU_FIRST + i <= ID_FILE_MRU_LAST; ++i) {
        const int id = ID_FILE_MRU_FIRST + i;
        auto* a = new QAction(recentFiles_->menuText(i), menu);
        a->setProperty(kRecentProperty, true);
        a->setProperty(kCommandProperty, id);
        a->setStatusTip(recentFiles_->path(i));
        connect(a, &QAction::triggered, this, [this, id] { run(id); });
        menu->insertAction(placeholder, a);
        // These actions are not in actions_, so updateAll() passes them by and their state is set
        // here, at each opening.
        apply(a, router_.query(id));
    }
}

void CommandBars::updateMenu(QMenu* menu) {
    fillRecentFiles(menu);
    for (QAction* a : menu->actions()) {
        if (a->property(kRecentProperty).toBool()) continue;  // done above
        // Separators, submenus and the recent-file placeholder have id 0 and are skipped.
        if (int id = commandOf(a)) apply(a, router_.query(id));
    }
}

void CommandBars::updateAll() {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) apply(it.value(), router_.query(it.key()));
}

IdleUpdater::IdleUpdater(std::function<void()> update, QObject* parent) : QObject(parent), update_(std::move(update)) {
    // A filter on the application object sees the events of all widgets, so no window has to be
    // registered.
    qApp->installEventFilter(this);
    fallbackTimer_ = startTimer(1000, Qt::CoarseTimer);
    // A pass skipped during a modal step is made up for as soon as the step ends.
    connect(ModalStep::notifier(), &ModalStepSignals::ended, this, &IdleUpdater::schedule);
    schedule();
}

// Any number of calls before the timer fires give one pass. pending_ is cleared before the update
// runs, so an event that arrives during the pass can ask for another.
void IdleUpdater::schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (ModalStep::allows(this)) update_();
    });
}

// Only asks for a pass and returns false, so the event still reaches its receiver and the update
// runs after it has been handled.
bool IdleUpdater::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::Wheel:
        schedule();
        break;
    default:
        break;
    }
    return false;
}

void IdleUpdater::timerEvent(QTimerEvent* event) {
    // The tick goes through schedule() as well, so it merges with a pass already waiting.
    if (event->timerId() == fallbackTimer_) schedule();
}

}  // namespace fw
