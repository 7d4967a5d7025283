/*
 * Connects the line windows to the shell's navigation nodes and finds where a new material row
 * belongs. Registration pairs view classes with node types and panes. For a row, materialTarget()
 * works out from the current view which table is meant, and the returned target's append() adds
 * the row and then updates the grid form or, without one, the view. A target holds plain pointers
 * to live tables and forms, so use it at once and do not store it.
 */
#include "line/LineViews.h"

#include "line/FittingForms.h"
#include "line/LineForms.h"
#include "line/MaterialTableForms.h"
#include "line/TowerForms.h"
#include "line/XlInfoForm.h"
#include "model/MaterialTableRecords.h"
#include "shell/NodeTypes.h"
#include "shell/NodeViews.h"

namespace lumo::line {

// Towers and fittings take two registrations each, a list form above and a detail view below.
// ZcbView is registered twice because it fills the content pane for its own node but sits in the
// material pane for the project nodes.
void registerLineViews() {
    using shell::ViewPane;
    shell::registerNodeView<XlInfoForm>({shell::NODE_LINE_INFO}, ViewPane::Content);
    shell::registerNodeView<TsfForm>({shell::NODE_EARTHWORK}, ViewPane::Content);
    shell::registerNodeView<YslForm>({shell::NODE_TRANSPORT}, ViewPane::Content);
    shell::registerNodeView<DxxsForm>({shell::NODE_TERRAIN}, ViewPane::Content);
    shell::registerNodeView<GtListForm>({shell::NODE_TOWERS}, ViewPane::Upper);
    shell::registerNodeView<GtView>({shell::NODE_TOWERS}, ViewPane::Lower, &GtView::RefreshPages);
    shell::registerNodeView<JjListForm>({shell::NODE_FITTINGS}, ViewPane::Upper);
    shell::registerNodeView<ZcView>({shell::NODE_FITTINGS}, ViewPane::Lower, &ZcView::LoadFromDocument);
    shell::registerNodeView<ZcbView>({shell::NODE_ZCB}, ViewPane::Content, &ZcbView::RefreshPages);
    shell::registerNodeView<ZcbView>({shell::NODE_XM_NOT_SUMMED, shell::NODE_XM_CATEGORY0, shell::NODE_XM_CATEGORY1,
                                      shell::NODE_XM_CATEGORY2, shell::NODE_XM_CATEGORY3},
                                     ViewPane::MaterialBelow, &ZcbView::RefreshPages);
}

// Takes ownership of the row. The table is preferred over the callback; with neither, the result
// is -1 and the row is destroyed on return. A negative index means nothing was added, so neither
// form nor view is touched.
int MaterialTarget::append(std::unique_ptr<Zc> row) const {
    const int index = rows ? rows->appendRow(std::move(row)) : appendRow ? appendRow(std::move(row)) : -1;
    if (index < 0) return index;
    if (form) form->showAppendedRow(index);
    else if (view) takeModified(*view);
    return index;
}

namespace {

// A target whose grid shows the table the rows go into.
MaterialTarget rowsTarget(LineGridForm* form, MaterialRowsTable* rows) {
    MaterialTarget target;
    target.form = form;
    target.rows = rows;
    return target;
}

}  // namespace

// Tries the view classes in turn; a null or unrelated view fails every cast and gives no target.
std::optional<MaterialTarget> materialTarget(fw::ViewBase* view) {
    if (auto* fittingMaterials = qobject_cast<ZcView*>(view))
        if (MaterialRowsTable* rows = fittingMaterials->materials()) return rowsTarget(fittingMaterials, rows);
    if (auto* tables = qobject_cast<ZcbView*>(view)) {
        if (tables->activeGridForm() == tables->perBase()->perBaseForm()) {
            PerBaseTable* rows = tables->perBase()->perBaseForm()->perBase();
            if (!rows || !rows->table()) return std::nullopt;
            // The rows member stays null and a callback does the adding, since this table is
            // reached through its own appendRow(). The callback captures the bare table pointer.
            return MaterialTarget{tables->perBase()->perBaseForm(), nullptr,
                                  [rows](std::unique_ptr<Zc> row) { return rows->appendRow(std::move(row)); }};
        }
        if (tables->activeGridForm() == tables->summary()->summaryForm()) {
            MaterialSummaryTable* rows = tables->summary()->summaryForm()->summary();
            if (!rows || !rows->table()) return std::nullopt;
            return MaterialTarget{tables->summary()->summaryForm(), nullptr,
                                  [rows](std::unique_ptr<Zc> row) { return rows->appendRow(std::move(row)); }};
        }
        // 名称及属性 on top: the row goes to the table shown all the same; the grid pages
        // show it when they come on top.
        MaterialSummaryTable* rows = tables->summary()->summaryForm()->summary();
        if (!rows || !rows->table()) return std::nullopt;
        MaterialTarget target{nullptr, nullptr,
                              [rows](std::unique_ptr<Zc> row) { return rows->appendRow(std::move(row)); }};
        // No grid form is on top to show the row, so append() goes through the view instead.
        target.view = tables;
        return target;
    }
    auto* towers = qobject_cast<GtView*>(view);
    if (!towers) return std::nullopt;
    LineGridPage* page = towers->activeMaterialPage();
    // The cast is unchecked: a page returned as the active material page must have a
    // MaterialRowsTable behind its form. A missing page and a missing table both end as null and
    // give no target.
    auto* rows = page ? static_cast<MaterialRowsTable*>(page->form()->table()) : nullptr;
    if (!rows) return std::nullopt;
    return rowsTarget(page->form(), rows);
}

}  // namespace lumo::line
