#include "fw/ViewBase.h"

#include <QFocusEvent>
#include <QPointer>

#include <algorithm>
#include <typeinfo>

#include "fw/DialogBase.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/KeyboardFocus.h"
#include "fw/PaneSplitter.h"
#include "fw/Printing.h"

namespace fw {

// Neither a click on a spot without a control nor Tab leaves the focus on the view itself,
// where nothing would show it and typed keys would be lost.
ViewBase::ViewBase(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

ViewBase::~ViewBase() {
    if (document_) document_->removeView(this);
}

DocumentBase* ViewBase::document() const { return document_; }

void ViewBase::setDocument(DocumentBase* document) {
    if (document_ == document) return;
    if (document_) document_->removeView(this);
    document_ = document;
    if (document_) document_->addView(this);
}

DocumentWindow* ViewBase::documentWindow() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* window = qobject_cast<DocumentWindow*>(w)) return window;
    return nullptr;
}

PaneSplitter* ViewBase::paneSplitter(int* row, int* column) const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* splitter = qobject_cast<PaneSplitter*>(w)) return splitter->paneOf(this, row, column) ? splitter : nullptr;
    return nullptr;
}

void ViewBase::onInitialUpdate() { onUpdate(nullptr, lumo::ChangeHint::everything()); }

void ViewBase::onUpdate(ViewBase* sender, const lumo::ChangeHint& hint) {
    update();
    // A page may go while an earlier one handles the update.
    std::vector<QPointer<DialogBase>> live;
    for (DialogBase* page : pages()) live.emplace_back(page);
    for (const auto& page : live)
        if (page) page->onUpdate(sender, hint);
}

std::vector<DialogBase*> ViewBase::pages() const {
    std::vector<DialogBase*> found;
    for (DialogBase* page : findChildren<DialogBase*>()) {
        if (!page->isChildPage()) continue;
        QWidget* w = page->parentWidget();
        while (w && !qobject_cast<ViewBase*>(w)) w = w->parentWidget();
        if (w == this) found.push_back(page);
    }
    std::sort(found.begin(), found.end(), [](DialogBase* a, DialogBase* b) { return a->pageNumber() < b->pageNumber(); });
    return found;
}

bool ViewBase::onPreparePrinting(PrintInfo& info) { return doPreparePrinting(info); }

void ViewBase::onBeginPrinting(PageCanvas&, PrintInfo&) {}

void ViewBase::onPrepareCanvas(PageCanvas&, PrintInfo& info) {
    if (info.maxPage == PrintInfo::kUnknownLength) info.continuePrinting = info.currentPage == 1;
}

void ViewBase::onPrint(PageCanvas&, PrintInfo&) {}

void ViewBase::onEndPrinting(PageCanvas&, PrintInfo&) {}

bool ViewBase::doPreparePrinting(PrintInfo& info) { return preparePrinter(info, this); }

void ViewBase::onFilePrint() { printView(*this, PrintMode::Print); }

void ViewBase::onFilePrintDirect() { printView(*this, PrintMode::Direct); }

void ViewBase::onFilePrintPreview() { printView(*this, PrintMode::Preview); }

void ViewBase::detach() {
    detached_ = true;
    // Out of the document's list (no more updates), but the document stays known: the
    // handler that took the view out may still be running in it.
    if (document_) document_->removeView(this);
}

void ViewBase::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (hasFocus()) focusIntoArea(this, event->reason());
}

bool ViewBase::focusNextPrevChild(bool next) {
    // A view with no control left to show the focus lets the window move it on.
    return moveFocusWithin(this, next) || QWidget::focusNextPrevChild(next);
}

bool ViewBase::onCommandMessage(CommandMessage& message) {
    if (detached_) return false;
    return CommandTarget::onCommandMessage(message);
}

void detachViews(QWidget* widget) {
    if (!widget) return;
    if (auto* view = qobject_cast<ViewBase*>(widget)) view->detach();
    for (ViewBase* view : widget->findChildren<ViewBase*>()) view->detach();
}

bool ViewFactory::isClassOf(const ViewBase* view) const {
    return view && create_ && std::type_index(typeid(*view)) == type_;
}

}  // namespace fw
