/*
 * Runs the main window around the tabbed document windows: it builds the command route, keeps
 * menus, title and status indicators in step with the current window, and handles closing and
 * dropped files. Commands and their update queries share one router, whose route is worked out
 * from the current window and the focus. After a command, a window change or a new set of
 * indicators, an update pass is scheduled, and it refreshes the bars, the indicators and the
 * visible forms and pages. Strings have to be set before the indicators, whose widths are measured
 * from them.
 */
#include "fw/MainFrameBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>

#include "fw/Application.h"
#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentTemplate.h"
#include "fw/DocumentWindow.h"
#include "fw/FormView.h"
#include "fw/KeyboardLocks.h"
#include "fw/StringTable.h"
#include "fw/TabWorkspace.h"

namespace fw {

MainFrameBase::MainFrameBase(QWidget* parent)
    : QMainWindow(parent), tabs_(new TabWorkspace(this)), router_([this] { return commandRoute(); }) {
    setCentralWidget(tabs_);
    statusBar();
    setAcceptDrops(true);
    bars_ = new CommandBars(*this, router_);
    idle_ = new IdleUpdater([this] { updateCommandUi(); }, this);
    // A command may change what other commands allow, so the state of bars and buttons is brought
    // up to date after it.
    router_.setAfterExecute([this](int) { scheduleCommandUi(); });
    connect(tabs_, &TabWorkspace::subWindowActivated, this, &MainFrameBase::windowActivated);
    if (Application* app = Application::instance()) bars_->setRecentFiles(&app->recentFiles());
}

MainFrameBase::~MainFrameBase() {
    // The tabbed area reports activation changes while its windows go; by then this frame
    // is only a QWidget.
    disconnect(tabs_, nullptr, this, nullptr);
    if (titleWindow_ && titleWindow_->document()) disconnect(titleWindow_->document(), nullptr, this, nullptr);
}

const CommandTable& MainFrameBase::commands() {
    // Built on the first call and kept from then on. One handler serves the whole range of lock
    // indicators and tells them apart by id.
    static const CommandTable table =
        handlers().onUpdateRange(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, &MainFrameBase::onUpdateKeyIndicator);
    return table;
}

void MainFrameBase::onUpdateKeyIndicator(CommandState& state) {
    const std::optional<KeyboardLocks> locks = keyboardLocks();
    // Where the platform cannot tell the lock state, the indicator is disabled and so shows blank,
    // just as for a lock that is off.
    if (!locks) {
        state.enable(false);
        return;
    }
    switch (state.id()) {
    case ID_INDICATOR_CAPS: state.enable(locks->caps); break;
    case ID_INDICATOR_NUM: state.enable(locks->num); break;
    default: state.enable(locks->scroll); break;
    }
}

// Lists the command targets from the tabbed area outwards to this frame. The view's own document
// goes before the window's, and one that is closing is left out. Entries can be null: with no
// current window, the view, document and window all are.
std::vector<CommandTarget*> MainFrameBase::commandRoute() {
    DocumentWindow* window = activeDocumentWindow();
    ViewBase* view = window ? window->activeView() : nullptr;
    DocumentBase* document = view && view->document() ? view->document() : window ? window->document() : nullptr;
    if (document && document->isClosing()) document = nullptr;
    // A control of the view that handles commands of its own (a grid's copy, cut and
    // paste) takes them while it has the keyboard focus, before the view.
    QWidget* focus = QApplication::focusWidget();
    auto* control = dynamic_cast<CommandTarget*>(focus);
    if (control && view && focus != view && view->isAncestorOf(focus))
        return {tabs_, control, view, document, window, Application::instance(), this};
    return {tabs_, view, document, window, Application::instance(), this};
}

void MainFrameBase::setAppTitle(const QString& title) {
    appTitle_ = title;
    updateFrameTitle();
}

void MainFrameBase::setDefaultMenu(const MenuTable* menu) {
    defaultMenu_ = menu;
    // Replays the activation of the current window, so the new default shows at once if that
    // window's document brings no menu. The table is kept by pointer and has to outlive its use
    // here.
    windowActivated(tabs_->currentSubWindow());
}

void MainFrameBase::setStrings(const StringTable* strings) {
    strings_ = strings;
    bars_->setStrings(strings);
}

void MainFrameBase::setStatusIndicators(const std::vector<int>& ids) {
    // Deleting a label also takes it out of the status bar, so calling this again replaces the old
    // set.
    for (auto& [id, label] : indicators_) delete label;
    indicators_.clear();
    for (int id : ids) {
        auto* label = new QLabel(this);
        const QString text = strings_ ? QString::fromStdString(strings_->prompt(id)) : QString();
        // The width is reserved for the full text, so the bar does not shift when the label goes
        // blank: a text 30 pixels wide gets at least 42. Without strings the text is empty and
        // just the 12 remain.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
        label->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(label);
        indicators_.emplace_back(id, label);
    }
    scheduleCommandUi();
}

void MainFrameBase::setMessageText(const QString& text) { statusBar()->showMessage(text); }

void MainFrameBase::addDocumentWindow(DocumentWindow* window) {
    QMdiSubWindow* sub = tabs_->addSubWindow(window);
    // Closing the tab destroys the sub-window and, with it, the document window it holds.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 is the frame's own key (ID_WINDOW_CLOSE, which asks the same question); the
    // window's close item keeps its other keys (Ctrl+W). Where the platform gives that item
    // Ctrl+F4 as well, the two would cancel each other out and the key would do nothing.
    if (QMenu* menu = sub->systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0) action->setShortcuts(keys);
        }
    sub->setWindowTitle(DocumentWindow::captionText(window->windowTitle()));
    window->show();
    sub->showMaximized();
    tabs_->setActiveSubWindow(sub);
}

DocumentWindow* MainFrameBase::activeDocumentWindow() const {
    // The current window stays current while a dialog has the focus.
    QMdiSubWindow* sub = tabs_->currentSubWindow();
    auto* window = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
    // A window that is closing counts as no window, so commands and the update pass do not reach
    // it.
    return window && !window->isClosing() ? window : nullptr;
}

std::vector<DocumentWindow*> MainFrameBase::documentWindows() const {
    std::vector<DocumentWindow*> windows;
    for (QMdiSubWindow* sub : tabs_->subWindowList())
        if (auto* w = qobject_cast<DocumentWindow*>(sub->widget()); w && !w->isClosing()) windows.push_back(w);
    return windows;
}

void MainFrameBase::updateCommandUi() {
    bars_->updateAll();
    for (auto& [id, label] : indicators_) {
        // Enabled here means lit: with Caps Lock on, the query comes back enabled and the label
        // shows its prompt; with it off, the label is emptied.
        const bool on = router_.query(id).isEnabled();
        label->setText(on && strings_ ? QString::fromStdString(strings_->prompt(id)) : QString());
    }
    // The buttons of the forms and pages on screen.
    if (DocumentWindow* window = activeDocumentWindow()) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            // Hidden forms and pages are skipped and catch up in a pass that finds them visible. A
            // dialog counts only when it is a child page.
            if (auto* form = qobject_cast<FormView*>(w))
                form->updateCommandUi();
            else if (auto* page = qobject_cast<DialogBase*>(w); page && page->isChildPage())
                page->updateCommandUi();
        }
    }
}

void MainFrameBase::scheduleCommandUi() { idle_->schedule(); }

void MainFrameBase::windowActivated(QMdiSubWindow* sub) {
    auto* window = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
    // The menu of the document's template wins over the default. With neither, the bars keep the
    // menus they have.
    const MenuTable* menu = defaultMenu_;
    if (window && window->document() && window->document()->documentTemplate() &&
        window->document()->documentTemplate()->menu())
        menu = window->document()->documentTemplate()->menu();
    if (menu) bars_->showMenus(menu);
    // The frame follows the title of one document at a time. The old connection is dropped before
    // the new one is made, and a repeated activation of the same window does not connect twice.
    if (titleWindow_ != window) {
        if (titleWindow_ && titleWindow_->document()) disconnect(titleWindow_->document(), nullptr, this, nullptr);
        titleWindow_ = window;
        if (window && window->document())
            connect(window->document(), &DocumentBase::titleChanged, this, &MainFrameBase::updateFrameTitle);
    }
    updateFrameTitle();
    // The window brought to the front has the focus where it was when it went behind.
    if (window) window->restoreFocus();
    // Comes after the focus is restored, because the command route depends on which control has
    // it.
    scheduleCommandUi();
}

void MainFrameBase::updateFrameTitle() {
    QString title = appTitle_;
    // With the application title "A" and a document titled "B" this gives "A - B"; without a
    // document, or with an untitled one, the application title stands alone.
    if (titleWindow_ && titleWindow_->document() && !titleWindow_->document()->title().isEmpty())
        title += QStringLiteral(" - ") + titleWindow_->document()->title();
    setWindowTitle(title);
}

void MainFrameBase::closeEvent(QCloseEvent* event) {
    if (Application* app = Application::instance()) {
        // Saving is settled before anything closes: a false answer keeps the frame and all its
        // documents open.
        if (!app->saveAllModified()) {
            event->ignore();
            return;
        }
        app->closeAllDocuments();
    }
    event->accept();
}

void MainFrameBase::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) {
                // One local file among the dragged items is enough to accept; the drop itself then
                // skips the items that are not local files.
                event->acceptProposedAction();
                return;
            }
    event->ignore();
}

void MainFrameBase::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    Application* app = Application::instance();
    if (!data || !app) return;
    event->acceptProposedAction();
    activateWindow();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) app->openDocumentFile(url.toLocalFile());
}

}  // namespace fw
