#include "fw/DocumentWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "fw/DocumentBase.h"
#include "fw/Failure.h"
#include "fw/PaneSplitter.h"
#include "fw/TabWorkspace.h"

namespace fw {

DocumentWindow::DocumentWindow(DocumentBase* document) : document_(document) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (document_) {
        document_->addWindow(this);
        connect(document_, &DocumentBase::titleChanged, this, &DocumentWindow::updateTitle);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    updateTitle();
}

DocumentWindow::~DocumentWindow() {
    // Focus changes while the children go must not reach a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
    if (document_) document_->removeWindow(this);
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
    if (ViewBase* v = activeView()) v->setFocus(Qt::OtherFocusReason);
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
    if (view && giveFocus) view->setFocus(Qt::OtherFocusReason);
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

void DocumentWindow::updateTitle() {
    const QString title = document_ ? document_->title() : QString();
    setWindowTitle(title);
    if (QMdiSubWindow* sub = subWindow()) sub->setWindowTitle(title);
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
