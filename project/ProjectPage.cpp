/*
 * Writes the page's edits straight into the document's current project and turns that project's
 * calculated integers into display text. Every setter stores one field and ends in changed(),
 * which flags the document first and then hands the project to nodeChanged if asked to.
 */
#include "project/ProjectPage.h"

#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"

namespace lumo::project {

// The initialisers are matched by position, so their order must follow the members of
// ProjectAmounts, where equipment (sb) comes last.
ProjectAmounts projectAmounts(const zxm& project) {
    return {formatInt(project.hj), formatInt(project.jz), formatInt(project.az), formatInt(project.qt),
            formatInt(project.sb)};
}

void ProjectPageEditor::changed(bool node) {
    doc_.SetModifiedFlag();
    // nodeChanged may be unset; m_pCurZxm is not, as each setter returns early without a project.
    if (node && nodeChanged) nodeChanged(*doc_.m_pCurZxm);
}

void ProjectPageEditor::setName(const std::string& text) {
    if (!doc_.m_pCurZxm) return;
    doc_.m_pCurZxm->mc = text;
    changed(true);
}

void ProjectPageEditor::setFormula(const std::string& text) {
    if (!doc_.m_pCurZxm) return;
    doc_.m_pCurZxm->gs = text;
    changed(true);
}

void ProjectPageEditor::setSeqNumber(const std::string& text) {
    if (!doc_.m_pCurZxm) return;
    doc_.m_pCurZxm->xh = text;
    changed(true);
}

void ProjectPageEditor::setRemark(const std::string& text) {
    if (!doc_.m_pCurZxm) return;
    doc_.m_pCurZxm->sm = text;
    changed(false);
}

void ProjectPageEditor::setNotComputed(bool on) {
    if (!doc_.m_pCurZxm) return;
    doc_.m_pCurZxm->bjs = on ? 1 : 0;
    changed(true);
}

}  // namespace lumo::project
