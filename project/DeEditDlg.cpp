/*
 * Connects a NormEditor, which holds the editing rules, to a property grid and to the budget
 * window around it. The constructor gives the editor the grid's model, the terrain names and the
 * document's current row; edits then come back through two callbacks, one for a stored edit and
 * one for a refused one. The pane gets no message when the row changes elsewhere except from pages
 * that call it, so it also reads the row again when it is shown, entered or focused.
 */
#include "project/DeEditDlg.h"

#include <QEvent>
#include <QVBoxLayout>

#include "fw/UiService.h"
#include "grid/VirtualGridCtrl.h"
#include "model/VordDoc.h"
#include "project/DePage.h"
#include "project/NormFields.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/NodeViews.h"
#include "propertygrid/PropertyGrid.h"

namespace lumo::project {

// editor_ is built on the grid's model, so grid_ has to stay declared before it. A frame without a
// budget gives an empty pane: no terrain names and a null row.
DeEditDlg::DeEditDlg(shell::CChildFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(&frame), grid_(new shell::PropertyGrid(this)), editor_(grid_->model()) {
    setObjectName(QStringLiteral("DeEditDlg"));
    grid_->setObjectName(QStringLiteral("DeEditGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(grid_);
    CVordDoc* doc = frame.budget() ? &frame.budget()->vordDoc() : nullptr;
    if (doc) editor_.setTerrainNames(terrainNames(*doc));
    editor_.build();
    editor_.SetNormItem(doc ? doc->m_pCurDe : nullptr, doc);
    editor_.rowEdited = [this] { rowEdited(); };
    editor_.refused = [this](const std::string& why) {
        fw::messageBox(QString::fromStdString(why), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    };
}

DeEditDlg::~DeEditDlg() = default;

bool DeEditDlg::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Enter:
    case QEvent::FocusIn:
        // An open edit is left alone, since a refresh would work on the field being typed in. The
        // next of these events catches up.
        if (!grid_->isEditing()) editor_.RefreshAll();
        break;
    default: break;
    }
    return QWidget::event(event);
}

// frame_ becomes null when the window is destroyed, hence the first test. A repaint is enough for
// the norm page because its grid asks for cell texts while painting; the cast gives null when
// another kind of page is in front.
void DeEditDlg::rowEdited() {
    if (!frame_) return;
    if (shell::BudgetDocument* budget = frame_->budget()) budget->setModifiedFlag(true);
    // The norm page in front shows the edited row at once.
    if (auto* page = dynamic_cast<DePage*>(activeNormPage(*frame_))) page->grid()->viewport()->update();
}

void registerNormEditorPane() {
    shell::registerPaneDialog(shell::IDP_NORM_EDITOR,
                              [](shell::CChildFrame& frame) -> QWidget* { return new DeEditDlg(frame); });
}

}  // namespace lumo::project
