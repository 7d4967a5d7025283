#include "fw/DocumentWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/Failure.h"
#include "fw/KeyboardFocus.h"
#include "fw/PaneSplitter.h"
#include "fw/TabWorkspace.h"

namespace fw {

namespace {
// The focus comes back to a window that had it (a dialog, a menu or another program's
// window closed or went behind): it comes back to the control that had it, which is no
// choice of a view by the person.
bool focusComesBack(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}
}  // namespace

DocumentWindow::DocumentWindow(DocumentBase* document) : document_(document) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (document_) {
        document_->addWindow(this);
        connect(document_, &DocumentBase::titleChanged, this, &DocumentWindow::updateTitle);
    }
    // The active view follows the focus; the focus event says why the focus moved.
    qApp->installEventFilter(this);
    updateTitle();
}

DocumentWindow::~DocumentWindow() {
    // Focus changes while the children go must not reach a half-destroyed window.
    qApp->removeEventFilter(this);
    if (document_) document_->removeWindow(this);
}

const CommandTable& DocumentWindow::commands() {
    static const CommandTable table = handlers()
                                          .on(ID_NEXT_PANE, &DocumentWindow::onNextPane)
                                          .on(ID_PREV_PANE, &DocumentWindow::onPrevPane)
                                          .onUpdate(ID_NEXT_PANE, &DocumentWindow::onUpdatePane)
                                          .onUpdate(ID_PREV_PANE, &DocumentWindow::onUpdatePane)
                                          .on(ID_WINDOW_CLOSE, &DocumentWindow::onWindowClose);
    return table;
}

DocumentBase* DocumentWindow::document() const { return document_; }

bool DocumentWindow::create(const ViewContext& context, const ViewFactory& view) { return onCreateClient(context, view); }

bool DocumentWindow::onCreateClient(const ViewContext& context, const ViewFactory& view) {
    ViewBase* v = createView(view, &context, this);
    if (!v) return false;
    setClient(v);
    return true;
}

void DocumentWindow::setClient(QWidget* client) {
    if (client_ == client) return;
    if (client_) {
        layout()->removeWidget(client_);
        detachViews(client_);
        client_->hide();
        client_->deleteLater();
    }
    client_ = client;
    if (client_) {
        client_->setParent(this);
        layout()->addWidget(client_);
        client_->show();
    }
}

ViewBase* DocumentWindow::createView(const ViewFactory& factory, const ViewContext* context, QWidget* parent) {
    ViewBase* view = factory.create();
    if (!view) return nullptr;
    view->setParent(parent);
    view->setDocument(context && context->document ? context->document : document_.data());
    return view;
}

namespace {
// The views inside a widget in pane order: row by row through a splitter's panes, else in
// the order of the children.
void collectViews(QWidget* widget, QList<QPointer<ViewBase>>& views) {
    if (!widget) return;
    if (auto* view = qobject_cast<ViewBase*>(widget)) {
        views.append(view);
        return;
    }
    if (auto* splitter = qobject_cast<PaneSplitter*>(widget)) {
        for (int r = 0; r < splitter->rowCount(); ++r)
            for (int c = 0; c < splitter->columnCount(); ++c) collectViews(splitter->pane(r, c), views);
        return;
    }
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child)) collectViews(w, views);
}
}  // namespace

void DocumentWindow::initialUpdateFrame() {
    QList<QPointer<ViewBase>> views;
    collectViews(client_, views);
    if (!activeView() && !views.isEmpty()) setActiveView(views.first(), false);
    // An initial update may replace other views (the tree selects its root and the content
    // pane changes); a replaced view gets no update of its own.
    for (const auto& v : views)
        if (v && !v->isDetached()) guarded([&] { v->onInitialUpdate(); });
    ready_ = true;
    if (ViewBase* v = activeView()) focusIntoArea(v, Qt::OtherFocusReason);
}

ViewBase* DocumentWindow::activeView() const {
    ViewBase* v = activeView_.data();
    return v && !v->isDetached() ? v : nullptr;
}

void DocumentWindow::setActiveView(ViewBase* view, bool giveFocus) {
    if (view && view->isDetached()) view = nullptr;
    if (activeView_ != view) {
        activeView_ = view;
        emit activeViewChanged(view);
    }
    if (view && giveFocus) focusIntoArea(view, Qt::OtherFocusReason);
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A dialog shown sends its window's focus widget a focus event without moving the focus.
    if (closing_ || !widget->hasFocus() || !isAncestorOf(widget)) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A window that goes behind another in the tabbed area is hidden for a moment, and the
    // focus is moved on from its control as from any hidden one; when it comes to the front
    // again the area gives the focus to that other control, before restoreFocus puts back
    // the one the window had. Neither is a move of the person's.
    if (!isVisible()) {
        behind_ = true;
        return false;
    }
    if (behind_ && (reason == Qt::OtherFocusReason || focusComesBack(reason))) return false;
    // The window itself is given the focus when it comes to the front of its group with
    // the keyboard in another group (fw/TabWorkspace.cpp); restoreFocus then hands it on
    // to the control the window had.
    if (widget == this) return false;
    behind_ = false;  // the person has moved the focus (a click, Tab, F6)
    lastFocus_ = widget;
    if (!focusComesBack(reason)) followFocus(widget);
    return false;
}

void DocumentWindow::restoreFocus() {
    // After the tabbed area has given the window the focus it kept for it; a focus put
    // elsewhere meanwhile stays there.
    QTimer::singleShot(0, this, [this] {
        // Another window may have come to the front since.
        if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea() && sub->mdiArea()->currentSubWindow() != sub) return;
        behind_ = false;
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != this && !isAncestorOf(focus)) return;
        if (lastFocus_ && lastFocus_->isVisible() && lastFocus_->isEnabled() && focus != lastFocus_)
            lastFocus_->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void DocumentWindow::followFocus(QWidget* now) {
    if (!now || closing_ || !ready_ || !isAncestorOf(now)) return;
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        if (auto* view = qobject_cast<ViewBase*>(w); view && !view->isDetached()) {
            setActiveView(view, false);
            return;
        }
    }
}

std::vector<QWidget*> DocumentWindow::focusAreas() const {
    QList<QPointer<ViewBase>> views;
    collectViews(client_, views);
    std::vector<QWidget*> areas;
    for (const auto& v : views)
        if (v && !v->isDetached()) areas.push_back(v);
    return areas;
}

void DocumentWindow::moveToPane(bool next) {
    // Only areas with a control to go to: an empty view and the tree column hidden by the
    // tree toggle are passed over.
    std::vector<QWidget*> areas;
    for (QWidget* area : focusAreas())
        if (area && !tabStops(area).empty()) areas.push_back(area);
    if (areas.empty()) return;
    const int count = int(areas.size());
    // From the area that holds the focus, else from the active view.
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
        if (focus && (areas[std::size_t(i)] == focus || areas[std::size_t(i)]->isAncestorOf(focus))) at = i;
    for (int i = 0; i < count && at < 0; ++i)
        if (areas[std::size_t(i)] == activeView()) at = i;
    const int target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* area = areas[std::size_t(target)];
    if (auto* view = qobject_cast<ViewBase*>(area)) setActiveView(view, false);
    focusIntoArea(area, Qt::ShortcutFocusReason);
}

void DocumentWindow::onNextPane() { moveToPane(true); }

void DocumentWindow::onPrevPane() { moveToPane(false); }

void DocumentWindow::onUpdatePane(CommandState& state) { state.enable(!focusAreas().empty()); }

bool DocumentWindow::focusNextPrevChild(bool next) {
    // The views go round their own controls; here the focus is in a pane or elsewhere in
    // the window.
    QWidget* area = this;
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<QDockWidget*>(w)) {
            area = w;
            break;
        }
    return moveFocusWithin(area, next) || QWidget::focusNextPrevChild(next);
}

void DocumentWindow::onWindowClose() {
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

QMdiSubWindow* DocumentWindow::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void DocumentWindow::activate() {
    QMdiSubWindow* sub = subWindow();
    if (!sub || !sub->mdiArea()) return;
    // In the main frame's tabbed area the window's group becomes the active one too.
    for (QWidget* w = sub->mdiArea(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<TabWorkspace*>(w)) {
            tabs->setActiveSubWindow(sub);
            return;
        }
    }
    sub->mdiArea()->setActiveSubWindow(sub);
}

QString DocumentWindow::captionText(const QString& title) {
    QString caption = title;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void DocumentWindow::updateTitle() {
    const QString title = document_ ? document_->title() : QString();
    setWindowTitle(title);
    if (QMdiSubWindow* sub = subWindow()) sub->setWindowTitle(captionText(title));
}

void DocumentWindow::closeForDocument() {
    if (closing_) return;
    closing_ = true;
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        deleteLater();
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (document_ && !document_->canCloseFrame(this)) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
    if (!subWindow()) deleteLater();
    // The last window of a document takes the document with it.
    if (document_) {
        bool others = false;
        for (DocumentWindow* w : document_->windows())
            if (w != this && !w->isClosing()) others = true;
        if (!others) document_->onCloseDocument();
    }
}

}  // namespace fw
