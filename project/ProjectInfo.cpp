/*
 * Connects the page's fields to the members of the document's docinfo. textField() turns a field
 * into a pointer to its string, which text() and setText() share, while the capacity is a number
 * and takes its own path in both. setText() compares before it stores, so the modified flag and
 * nameChanged follow real changes only.
 */
#include "project/ProjectInfo.h"

#include <cmath>

#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::project {

const std::vector<InfoControl>& projectInfoControls() {
    static const std::vector<InfoControl> controls = {
        {InfoField::Name, 1010, "工程名称"},       {InfoField::SearchNo, 1023, "检索编号"},
        {InfoField::CostType, IDC_INFO_COST_TYPE, "造价类型"},
        {InfoField::Voltage, IDC_INFO_VOLTAGE, "电压等级"},
        {InfoField::Capacity, IDC_INFO_CAPACITY, "变压器容量 (KVA)"},
        {InfoField::Date, 1709, "编制日期"},       {InfoField::Owner, 1013, "建设单位"},
        {InfoField::Constructor, 1014, "施工单位"}, {InfoField::Designer, 1015, "设计单位"},
        {InfoField::CompilingUnit, 1016, "编制单位"}, {InfoField::Compiler, 1017, "编    制"},
        {InfoField::Reviewer, 1018, "审    核"},    {InfoField::Manager, 1019, "负 责 人"},
        {InfoField::Remark, 1021, "备    注"},
    };
    return controls;
}

// The pointer leads into the document itself, so writing through it changes the budget without
// setting the modified flag; setText() does that. Null stands for a field without a string, the
// capacity.
std::string* ProjectInfoEditor::textField(InfoField field) const {
    docinfo& info = doc_.m_docInfo;
    switch (field) {
    case InfoField::Name: return &info.gcmc;
    case InfoField::SearchNo: return &info.jsbh;
    case InfoField::CostType: return &info.zjlx;
    case InfoField::Voltage: return &info.dydj;
    case InfoField::Capacity: return nullptr;
    case InfoField::Date: return &info.bzrq;
    case InfoField::Owner: return &info.jsdw;
    case InfoField::Constructor: return &info.sgdw;
    case InfoField::Designer: return &info.sjdw;
    case InfoField::CompilingUnit: return &info.bzdw;
    case InfoField::Compiler: return &info.bzr;
    case InfoField::Reviewer: return &info.shr;
    case InfoField::Manager: return &info.fzr;
    case InfoField::Remark: return &info.bz;
    }
    return nullptr;
}

std::string ProjectInfoEditor::text(InfoField field) const {
    if (field == InfoField::Capacity) return formatShortest(doc_.m_docInfo.byqrl);
    const std::string* stored = textField(field);
    return stored ? *stored : std::string();
}

bool ProjectInfoEditor::setText(InfoField field, std::string_view text) {
    if (field == InfoField::Capacity) {
        const std::optional<double> typed = parseTypedNumber(text);
        if (!typed) return false;  // "12a", "1,5" or "" is no capacity
        const double value = *typed;
        if (!std::isfinite(value)) return false;  // "1e999": too large for any capacity
        // Compared as numbers, so typing "50.0" over 50 counts as unchanged and still returns
        // true.
        if (doc_.m_docInfo.byqrl == value) return true;
        doc_.m_docInfo.byqrl = value;
        doc_.SetModifiedFlag();
        return true;
    }
    std::string* stored = textField(field);
    if (!stored) return false;
    if (*stored == text) return true;
    *stored = std::string(text);
    doc_.SetModifiedFlag();
    // Called after the name is stored and the document marked, so a listener already finds the new
    // state.
    if (field == InfoField::Name && nameChanged) nameChanged(*stored);
    return true;
}

bool ProjectInfoEditor::typeFieldsEnabled() const { return doc_.m_nDocType != 0; }

// The loop stops at the shorter of the two lists, and the first match wins. A value that does not
// start with a number is skipped before parsing, so it cannot match a type.
int ProjectInfoEditor::docTypeIndex() const {
    for (std::size_t i = 0; i < g_ysdata_DocTypeKeys.size() && i < g_ysdata_DocTypeValues.size(); ++i)
        if (startsWithNumber(g_ysdata_DocTypeValues[i]) && parseInt(g_ysdata_DocTypeValues[i]) == doc_.m_nDocType)
            return int(i);
    return -1;
}

}  // namespace lumo::project
