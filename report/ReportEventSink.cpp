/*
 * Fills a report with the data of a budget document in two events. InitReportFields sets parameter
 * texts, finds the template's fields for the chosen kind of report and checks the template;
 * FetchReportRecords then runs the feed for that kind. A feed gathers values in m_pending with the
 * Set methods and writes them as one record of the detail grid with Post. Feeds write through the
 * slots in m_fields, so the first event must run before the second. Failures caught in the events
 * are passed on through Tell.
 */
#include "report/ReportEventSink.h"

#include <exception>
#include <utility>

#include "model/Numbers.h"
#include "model/VordDoc.h"
#include "report/ReportFeedRows.h"

namespace report {

using feed::hasChildren;

// doc may be null: the parameters then stay as the template has them and no records are fetched.
ReportEventSink::ReportEventSink(ReportObject& report, const lumo::CVordDoc* doc, const ReportPrintChoice& choice)
    : m_report(report), m_pDoc(doc), m_choice(choice) {}

// ------------------------------------------------------------------ event 1

void ReportEventSink::InitReportFields() {
    // Nothing may leave the event towards the engine: what fails is told, and the report
    // prints what the template and the data allow.
    try {
        // CheckTemplate comes last because it looks at the slots that LookUpFields fills in the
        // switch.
        SetParameters();
        switch (m_choice.kind) {
        case RDK_NOTES:
            if (Box* notes = m_report.boxByName("说明"); notes && m_pDoc) notes->setRtfText(m_pDoc->m_strNotes);
            break;
        case RDK_FEE_SUMMARY:
            BuildFeeSummaryColumns();
            break;
        case RDK_MATERIAL_QUANTITIES:
            BuildMaterialQuantityColumns();
            break;
        case RDK_SUMMARY:
            LookUpFields();
            LabelUnitInvestment();
            break;
        default:
            LookUpFields();
            break;
        }
        CheckTemplate();
    } catch (const std::exception& e) {
        Tell(std::string("报表无法准备：") + e.what());
    }
}

void ReportEventSink::SetParameters() {
    if (!m_pDoc) return;
    const lumo::docinfo& info = m_pDoc->m_docInfo;
    // Line length and capacity print empty rather than as zero, and a unit investment is
    // printed only where it has a divisor.
    const auto measure = [](double value, const char* unit) {
        return value != 0 ? lumo::formatFixed(value, 3) + unit : std::string();
    };
    const double total = info.hj;
    const double divisor = feed::unitInvestmentDivisor(*m_pDoc);
    // With a total of 1234567 and a divisor of 10 the four amounts read 1234567元, 123.457万元,
    // 123456.700元 and 12.35万元.
    const std::pair<const char*, std::string> parameters[] = {
        {"检索编号", info.jsbh},
        {"工程名称", info.gcmc},
        {"造价类型", info.zjlx},
        {"编制日期", info.bzrq},
        {"施工单位", info.sgdw},
        {"设计单位", info.sjdw},
        {"编制单位", info.bzdw},
        {"建设单位", info.jsdw},
        {"编制人", info.bzr},
        {"审核人", info.shr},
        {"负责人", info.fzr},
        {"电压等级", info.dydj},
        {"线路长度", measure(info.xlcd, " Km")},
        {"变压器容量", measure(info.byqrl, " KVA")},
        {"总造价(元)", lumo::formatFixed(total, 0) + "元"},
        {"总造价(万元)", lumo::formatFixed(total * 0.0001, 3) + "万元"},
        {"单位投资(元)", divisor != 0 ? lumo::formatFixed(total / divisor, 3) + "元" : std::string()},
        {"单位投资(万元)", divisor != 0 ? lumo::formatFixed(total / divisor * 0.0001, 2) + "万元" : std::string()},
        {"项目名称", m_choice.objectName},
    };
    for (const auto& [name, text] : parameters)
        if (Parameter* p = m_report.parameterByName(name)) p->setText(text);
}

void ReportEventSink::LookUpFields() {
    const auto& names = lookedUpFields(m_choice.kind);
    if (names.empty()) return;
    // A slot points into the template's recordset: it is filled anew at every event 1, as
    // the template may have been reloaded or redesigned in between.
    for (Field*& slot : m_fields) slot = nullptr;
    // m_slotNames runs parallel to m_fields, so that a slot left null can still be named in a
    // message.
    m_slotNames.assign(names.begin(), names.end());
    for (std::size_t i = 0; i < names.size() && i < std::size(m_fields); ++i)
        m_fields[i] = m_report.fieldByName(names[i]);
}

void ReportEventSink::CheckTemplate() {
    const int kind = m_choice.kind;
    // Kinds without looked-up fields have nothing to check, except the fee summary, which still
    // needs a detail grid.
    if (lookedUpFields(kind).empty() && kind != RDK_FEE_SUMMARY) return;
    if (!m_report.detailGrid()) {
        Tell("报表模板中没有明细表格，无法打印这种报表的数据。请改用这种报表的默认模板。");
        return;
    }
    std::string missing;
    // The required fields come first in slot order; a missing one further on draws no message
    // here. The names go into m_missingNames so that FetchReportRecords does not tell of them a
    // second time.
    const int required = requiredFieldCount(kind);
    for (int i = 0; i < required; ++i) {
        if (m_fields[i]) continue;
        if (!missing.empty()) missing += "、";
        missing += m_slotNames[static_cast<std::size_t>(i)];
        m_missingNames.insert(std::string(m_slotNames[static_cast<std::size_t>(i)]));
    }
    if (!missing.empty())
        Tell("报表模板缺少字段：" + missing + "。报表只打印到第一个要用缺少字段的行之前；请在报表设计器中补上这些字段，"
               "或改用这种报表的默认模板。");
}

// ------------------------------------------------------------------ event 2

void ReportEventSink::FetchReportRecords() {
    // The steps below rely on both: PostRecord uses the grid and the finders use the document
    // without a test.
    if (!m_pDoc || !m_report.detailGrid()) return;
    m_pending.clear();
    try {
        switch (m_choice.kind) {
        case RDK_SUMMARY: FetchSummary(); break;
        case RDK_ITEM_TOTALS: FetchItemTotals(); break;
        case RDK_ITEM_COSTS: FetchItemCosts(); break;
        case RDK_NORM_BUDGET: FetchNormBudget(); break;
        case RDK_FEE_CALC: FetchFeeCalc(); break;
        case RDK_ITEM_MATERIALS: FetchItemMaterials(); break;
        case RDK_MATERIAL_TABLE: FetchMaterialTable(); break;
        case RDK_EARTHWORK: FetchEarthwork(); break;
        case RDK_TRANSPORT_WEIGHT: FetchTransportWeights(); break;
        case RDK_TRANSPORT_DISTANCE: FetchTransportDistances(); break;
        case RDK_TERRAIN: FetchTerrain(); break;
        case RDK_TOWERS: FetchTowers(); break;
        case RDK_FEE_SUMMARY: FetchFeeSummary(); break;
        case RDK_MATERIAL_QUANTITIES: FetchMaterialQuantities(); break;
        default: break;
        }
    } catch (const MissingField& missing) {
        // Told once already when the template was checked, unless the field is one the feed
        // made itself and the template lost since.
        if (!m_missingNames.count(missing.name))
            Tell("报表模板缺少字段：" + missing.name + "。报表只打印到要用它的行之前；请改用这种报表的默认模板。");
    } catch (const std::exception& e) {
        Tell(std::string("报表数据未能全部取出：") + e.what());
    }
    // Values of a record cut short by an exception are dropped here; records already posted are
    // not taken back.
    m_pending.clear();
}

// ------------------------------------------------------------------ finding objects

const lumo::zxm* ReportEventSink::FindProject(int id) const {
    // The callback cannot stop forEach, so the test of found is what makes the first match win.
    const lumo::zxm* found = nullptr;
    m_pDoc->ZXMArray.forEach([&](const lumo::zxm& project) {
        if (!found && project.id == id) found = &project;
    });
    return found;
}

const lumo::Zcb* ReportEventSink::FindTable(int id) const {
    const lumo::Zcb* found = nullptr;
    m_pDoc->m_aZcb.forEach([&](const lumo::Zcb& table) {
        if (!found && table.id == id) found = &table;
    });
    return found;
}

// Searches below parent, depth first; parent itself is not tested. Besides the result it records
// in m_bChosenLeaf whether the match has no children. A branch without the id gives null and the
// search goes on with the next child.
const lumo::xm* ReportEventSink::FindItem(const lumo::xm& parent) {
    const lumo::xm* found = nullptr;
    parent.Axm.items.forEach([&](const lumo::xm& child) {
        if (found) return;
        if (child.id == m_choice.objectId) {
            found = &child;
            m_bChosenLeaf = hasChildren(child) ? 0 : 1;
        } else if (hasChildren(child)) {
            found = FindItem(child);
        }
    });
    return found;
}

// Offers the chosen object to the feed's callbacks. For a sub-project or an item with children it
// goes through the direct children: one with children goes to recursive, a leaf to heading and
// then leafRows. A chosen leaf goes to recursive alone. An id that is not found gives no records.
void ReportEventSink::WalkChosenObject(const std::function<void(const lumo::xm&)>& heading,
                                       const std::function<void(const lumo::xm&)>& leafRows,
                                       const std::function<void(const lumo::xm&)>& recursive) {
    m_bChosenLeaf = 0;
    const lumo::ObjArray<lumo::xm>* items = nullptr;
    if (m_choice.subProject) {
        const lumo::zxm* project = FindProject(m_choice.objectId);
        if (!project) return;
        items = &project->Axm.items;
    } else {
        const lumo::xm* chosen = nullptr;
        m_pDoc->ZXMArray.forEach([&](const lumo::zxm& project) {
            project.Axm.items.forEach([&](const lumo::xm& item) {
                if (chosen) return;
                if (item.id == m_choice.objectId) {
                    chosen = &item;
                    m_bChosenLeaf = hasChildren(item) ? 0 : 1;
                } else if (hasChildren(item)) {
                    chosen = FindItem(item);
                }
            });
        });
        if (!chosen) return;
        if (!hasChildren(*chosen)) {
            recursive(*chosen);
            return;
        }
        items = &chosen->Axm.items;
    }
    // An empty record separates neighbours: three items give two, with none before the first or
    // after the last.
    bool first = true;
    items->forEach([&](const lumo::xm& item) {
        if (!first) PostEmpty();
        first = false;
        if (hasChildren(item)) {
            recursive(item);
        } else {
            heading(item);
            leafRows(item);
        }
    });
}

// ------------------------------------------------------------------ writing a record

void ReportEventSink::SetField(Field* field, std::string_view name, Value value) {
    // A null slot means the template lacks the field, and the throw ends the whole feed. A field
    // set twice before Post keeps the later value, so a record holds each field once.
    if (!field) throw MissingField{std::string(name)};
    for (PendingValue& p : m_pending)
        if (p.field == field) {
            p.value = std::move(value);
            return;
        }
    m_pending.push_back({field, std::move(value)});
}

namespace {
std::string_view slotName(const std::vector<std::string_view>& names, int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < names.size() ? names[static_cast<std::size_t>(slot)]
                                                                      : std::string_view();
}
}  // namespace

// The Set methods differ in the kind of Value they make. slot indexes m_fields unchecked, so it
// must lie within that array.
void ReportEventSink::Set(int slot, std::string text) {
    SetField(m_fields[slot], slotName(m_slotNames, slot), Value::ofText(std::move(text)));
}
void ReportEventSink::Set(int slot, long long value) {
    SetField(m_fields[slot], slotName(m_slotNames, slot), Value::ofInteger(value));
}
void ReportEventSink::SetFloat(int slot, double value) {
    SetField(m_fields[slot], slotName(m_slotNames, slot), Value::ofFloat(value));
}
void ReportEventSink::SetBoolean(int slot, bool value) {
    SetField(m_fields[slot], slotName(m_slotNames, slot), Value::ofBoolean(value));
}

void ReportEventSink::Post() { PostRecord(false); }

void ReportEventSink::PostHeading() { PostRecord(true); }

// Writes the gathered values into a newly appended record. A Null value writes nothing to its
// field. Clearing m_pending afterwards keeps this record's values out of the next one.
void ReportEventSink::PostRecord(bool heading) {
    Recordset& records = m_report.detailGrid()->recordset();
    records.append();
    if (heading) records.keepWithNext();
    for (PendingValue& p : m_pending) {
        switch (p.value.kind) {
        case Value::Kind::Text: p.field->setText(std::move(p.value.text)); break;
        case Value::Kind::Integer: p.field->setInteger(p.value.integer); break;
        case Value::Kind::Float: p.field->setFloat(p.value.number); break;
        case Value::Kind::Boolean: p.field->setBoolean(p.value.flag); break;
        case Value::Kind::Null: break;
        }
    }
    records.post();
    m_pending.clear();
}

void ReportEventSink::PostEmpty() {
    // Anything gathered but not yet posted is thrown away, or it would land in the separating
    // record.
    m_pending.clear();
    Post();
}

void ReportEventSink::Tell(const std::string& message) {
    // insert reports whether the text is new, so a problem met again in a later event is not told
    // twice. Without a handler it is still kept in m_problems.
    if (!m_reported.insert(message).second) return;
    m_problems.push_back(message);
    if (m_problemHandler) m_problemHandler(message);
}

}  // namespace report
