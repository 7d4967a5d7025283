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

#include "fw/CommandIds.h"
#include "fw/CommandRouter.h"
#include "fw/ModalStep.h"
#include "fw/RecentFileList.h"
#include "fw/StringTable.h"

namespace fw {

namespace {
const char* const kCommandProperty = "fwCommand";
const char* const kRecentProperty = "fwRecentFile";
const char* const kRecentPlaceholder = "fwRecentPlaceholder";

// The caption of a command in a toolbar: the tooltip, or the menu text without its
// access key and dots.
QString plainCaption(const QString& text) {
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    t.remove(QLatin1Char('&'));
    if (t.endsWith(QStringLiteral("..."))) t.chop(3);
    return t.trimmed();
}
}  // namespace

CommandBars::CommandBars(QMainWindow& frame, const CommandRouter& router) : QObject(&frame), frame_(frame), router_(router) {}

CommandBars::~CommandBars() = default;

int CommandBars::commandOf(const QAction* action) { return action ? action->property(kCommandProperty).toInt() : 0; }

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
    for (const Accelerator& a : accelerators)
        action(a.id)->setShortcut(QKeySequence::fromString(QString::fromStdString(a.keys), QKeySequence::PortableText));
}

QAction* CommandBars::action(int id) {
    if (QAction* a = actions_.value(id)) return a;
    auto* a = new QAction(&frame_);
    a->setProperty(kCommandProperty, id);
    a->setEnabled(false);  // until an update says otherwise
    if (strings_) {
        const QString tip = QString::fromStdString(strings_->tip(id));
        if (!tip.isEmpty()) {
            a->setToolTip(tip);
            a->setText(tip);
        }
        a->setStatusTip(QString::fromStdString(strings_->prompt(id)));
    }
    connect(a, &QAction::triggered, this, [this, id] { router_.execute(id); });
    // The frame carries every action, so shortcuts work whichever menu is shown.
    frame_.addAction(a);
    actions_.insert(id, a);
    return a;
}

QMenu* CommandBars::buildMenu(const MenuItem& popup) {
    auto* menu = new QMenu(QString::fromStdString(popup.caption), &frame_);
    for (const MenuItem& item : popup.items) {
        if (item.isSeparator()) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            menu->addMenu(buildMenu(item));
        } else if (item.id == ID_FILE_MRU_FIRST) {
            // The recent files go here when the menu opens; the caption shows while there
            // are none.
            QAction* placeholder = menu->addAction(QString::fromStdString(item.caption));
            placeholder->setProperty(kRecentPlaceholder, true);
            placeholder->setEnabled(false);
        } else {
            QAction* a = action(item.id);
            if (!a->property("fwCaptionSet").toBool()) {
                a->setText(QString::fromStdString(item.caption));
                a->setProperty("fwCaptionSet", true);
            }
            menu->addAction(a);
        }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
    return menu;
}

QList<QMenu*> CommandBars::menusOf(const MenuTable* table) {
    auto it = menus_.find(table);
    if (it != menus_.end()) return it->second;
    QList<QMenu*> menus;
    if (table)
        for (const MenuItem& item : *table)
            if (item.isPopup()) menus.append(buildMenu(item));
    menus_[table] = menus;
    return menus;
}

void CommandBars::showMenus(const MenuTable* table) {
    if (table == shown_) return;
    QList<QMenu*> menus = menusOf(table);
    QMenuBar* bar = frame_.menuBar();
    bar->clear();
    for (QMenu* m : menus) bar->addMenu(m);
    shown_ = table;
}

QToolBar* CommandBars::addToolBar(const ToolbarTable& table) {
    const QString title = QString::fromStdString(table.title);
    QToolBar* bar = frame_.addToolBar(plainCaption(title));
    bar->setObjectName(title);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int id : table.ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = action(id);
        const QString tip = strings_ ? QString::fromStdString(strings_->tip(id)) : QString();
        a->setIconText(!tip.isEmpty() ? tip : plainCaption(a->text()));
        bar->addAction(a);
    }
    return bar;
}

void CommandBars::apply(QAction* a, const CommandState& state) {
    a->setEnabled(state.isEnabled());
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
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        a->setActionGroup(group);
    } else if (!state.isRadio() && a->actionGroup()) {
        QActionGroup* group = a->actionGroup();
        a->setActionGroup(nullptr);
        delete group;
    }
    if (state.text()) a->setText(QString::fromStdString(*state.text()));
}

void CommandBars::fillRecentFiles(QMenu* menu) {
    QAction* placeholder = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->property(kRecentProperty).toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        } else if (a->property(kRecentPlaceholder).toBool()) {
            placeholder = a;
        }
    }
    if (!placeholder) return;
    const int count = recentFiles_ ? recentFiles_->count() : 0;
    placeholder->setVisible(count == 0);
    for (int i = 0; i < count && ID_FILE_MRU_FIRST + i <= ID_FILE_MRU_LAST; ++i) {
        const int id = ID_FILE_MRU_FIRST + i;
        auto* a = new QAction(recentFiles_->menuText(i), menu);
        a->setProperty(kRecentProperty, true);
        a->setProperty(kCommandProperty, id);
        a->setStatusTip(recentFiles_->path(i));
        connect(a, &QAction::triggered, this, [this, id] { router_.execute(id); });
        menu->insertAction(placeholder, a);
        apply(a, router_.query(id));
    }
}

void CommandBars::updateMenu(QMenu* menu) {
    fillRecentFiles(menu);
    for (QAction* a : menu->actions()) {
        if (a->property(kRecentProperty).toBool()) continue;  // done above
        if (int id = commandOf(a)) apply(a, router_.query(id));
    }
}

void CommandBars::updateAll() {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) apply(it.value(), router_.query(it.key()));
}

IdleUpdater::IdleUpdater(std::function<void()> update, QObject* parent) : QObject(parent), update_(std::move(update)) {
    qApp->installEventFilter(this);
    fallbackTimer_ = startTimer(1000, Qt::CoarseTimer);
    // A pass skipped during a modal step is made up for as soon as the step ends.
    connect(ModalStep::notifier(), &ModalStepSignals::ended, this, &IdleUpdater::schedule);
    schedule();
}

void IdleUpdater::schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (ModalStep::allows(this)) update_();
    });
}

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
    if (event->timerId() == fallbackTimer_) schedule();
}

}  // namespace fw
