/*
 * Shows and edits the fittings, keeps the document's current fitting in step with the grid's row,
 * and supplies new and copied fittings with an id of their own.
 */
#include "line/FittingTable.h"

namespace lumo::line {

std::string FittingTable::cellText(std::string_view key, int row) const {
    const Jj* j = recordAt(row);
    if (!j) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "金具图号") return j->jjth;
    if (key == "备注") return j->bz;
    if (key == "单位") return j->dw;
    if (key == "数量") return intText(j->sl);
    return {};
}

EditOutcome FittingTable::setCellText(std::string_view key, int row, std::string_view text) {
    Jj* j = recordAt(row);
    if (!j) return EditOutcome::ignored();
    if (key == "金具图号") return marked(storeValue(j->jjth, std::string(text)));
    if (key == "备注") return marked(storeValue(j->bz, std::string(text)));
    if (key == "单位") return marked(storeValue(j->dw, std::string(text)));
    if (key == "数量") return marked(storeInt(j->sl, text, NumberRange::NotNegative));
    return EditOutcome::ignored();
}

bool FittingTable::followCurrentRow(int row) {
    Jj* now = recordAt(row);
    // False tells the caller that the fitting is the same as before. A row without a record gives
    // null, which clears the current fitting.
    if (doc_.m_pCurJj == now) return false;
    doc_.m_pCurJj = now;
    return true;
}

int FittingTable::freshId() const {
    // The document keeps no fitting counter: the id goes past every fitting's id.
    int counter = 1;
    std::vector<int> ids;
    doc_.m_jjList.Ajj.forEach([&](const Jj& j) { ids.push_back(j.id); });
    // The counter is local and starts at 1 on every call, so the collected ids alone keep the
    // result from clashing.
    return takeFreshId(counter, ids);
}

std::unique_ptr<Jj> FittingTable::makeRecord() const {
    auto j = std::make_unique<Jj>();
    j->id = freshId();
    // One quantity per material row, at the same position: with 4 material rows the fitting starts
    // with four zeros.
    j->Azcsl.assign(doc_.m_jjList.Ajjzc.size(), 0.0);
    return j;
}

std::unique_ptr<Jj> FittingTable::copyRecord(const Jj& source) const {
    auto j = std::make_unique<Jj>(&source);
    j->id = freshId();
    j->dw = source.dw;  // the record's copy leaves the unit out; the fitting keeps it
    return j;
}

}  // namespace lumo::line
