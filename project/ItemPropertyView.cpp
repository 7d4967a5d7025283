/*
 * Holds the export, import and tree handling that the item views have in common. The two exchange
 * commands work on the list page that the derived view supplies, whichever tab is open, and an
 * import is followed by RefreshPages so that the pages show the budget as it now stands.
 */
#include "project/ItemPropertyView.h"

#include <QLineEdit>

#include "fw/CommandIds.h"
#include "model/VordDoc.h"
#include "project/FormulaDlg.h"
#include "project/ViewExchange.h"
#include "res/CommandIds.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"

namespace lumo::project {

ItemPropertyView::ItemPropertyView(int exchangeSource, int listTab, QWidget* parent)
    : WithCommands(parent), exchangeSource_(exchangeSource), listTab_(listTab) {}

const fw::CommandTable& ItemPropertyView::commands() {
    static const fw::CommandTable table =
        handlers().on(ID_DATA_EXPORT, &ItemPropertyView::onDataExport).on(ID_DATA_IMPORT, &ItemPropertyView::onDataImport);
    return table;
}

bool ItemPropertyView::onCommandMessage(fw::CommandMessage& message) {
    // Names fw::ScrollView to step over shell::CPropertyView's handling, which the remaining
    // commands still go through.
    if (message.id == ID_DATA_EXPORT || message.id == ID_DATA_IMPORT) return fw::ScrollView::onCommandMessage(message);
    return shell::CPropertyView::onCommandMessage(message);
}

void ItemPropertyView::onDataExport() {
    if (CVordDoc* doc = budgetOfPage(listPage())) exportFromView(*this, *doc, exchangeSource_, listPage(), listTab_);
}

void ItemPropertyView::onDataImport() {
    if (CVordDoc* doc = budgetOfPage(listPage())) {
        importIntoView(*this, *doc, exchangeSource_, listPage());
        RefreshPages();
    }
}

void ItemPropertyView::showNode(const Record* record, const std::string& label, int image) {
    auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
    shell::HTreeView* tree = frame ? frame->GetTreeView() : nullptr;
    // Compares record addresses, so an edit leaves the tree alone when another node is selected.
    if (!tree || !tree->selected() || tree->selected()->record() != record) return;
    tree->SetSelectedText(label);
    // The second image is the next index: image 4 passes 4 and 5.
    tree->SetNodeImage(image, image + 1);
}

void editFormulaInto(QWidget* parent, CVordDoc& doc, const std::string& formula, QLineEdit* box) {
    FormulaDlg dialog(parent);
    dialog.m_pDoc = &doc;
    dialog.m_strFormula = formula;
    // Leaving the dialog by anything but OK keeps the box, and so the stored formula, as it was.
    if (dialog.doModal() != fw::IDOK) return;
    box->setText(QString::fromStdString(dialog.m_strFormula));
}

}  // namespace lumo::project
