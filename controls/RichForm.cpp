/*
 * Creates the editor in the constructor and, on the first initial update, a tab strip and the
 * layout that stacks them; tabs_ being set keeps a repeated update from building them twice.
 */
#include "controls/RichForm.h"

#include <QTabBar>
#include <QVBoxLayout>

#include "controls/FormatRichEdit.h"

namespace lumo {

RichForm::RichForm(QWidget* parent) : fw::FormView(kTemplateId, parent), editor_(new CFormatRichEdit(this)) {
    addControl(IDC_RICHEDIT, editor_);
}

void RichForm::onInitialUpdate() {
    fw::FormView::onInitialUpdate();
    if (tabs_) return;
    tabs_ = new QTabBar(this);
    tabs_->setShape(QTabBar::RoundedSouth);
    addControl(IDC_FOLDER_TABS, tabs_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_, 1);
    layout->addWidget(tabs_, 0);
    // Grows the frame where needed but never shrinks it.
    if (QWidget* frame = window(); frame != this) frame->resize(frame->size().expandedTo(sizeHint()));
}

}  // namespace lumo
