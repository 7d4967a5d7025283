// The report data feed: the sink through which the report engine pulls a budget's data.
//
// The report printing dialog makes one sink for every template it loads into its report
// object and connects it to the object's events. Every generation of the report (a viewer
// starting or refreshing, a print) raises event 1, on which the sink sets the report
// parameters from the document information and looks up, or builds, the recordset fields
// and columns of the current report data kind; then event 2, on which the record writer of
// that kind appends the records. The writers are in ReportSummaryRecords.cpp (kinds 1-3),
// ReportLineRecords.cpp (8-12), ReportFeeSummaryRecords.cpp (13, 14),
// ReportItemRecords.cpp (4-6) and ReportMaterialRecords.cpp (7).
//
// The sink only reads the document and the dialog's current choice, which it reads anew at
// every event and never copies. It writes nothing back into the document: the amounts of
// material rows are computed as the rows' own getters would, without refreshing their
// cached totals.
//
// What a template lacks never escapes as an exception into the engine. When the report is
// generated the sink checks the template against its kind and reports the missing fields
// once, through the problem handler; a writer that meets a missing field stops there, and the
// records it posted before stay, as they would on paper. Any other failure while writing (an
// amount too large) is reported the same way and ends that writer.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportDataKind.h"
#include "report/ReportObject.h"

namespace lumo {
class CVordDoc;
class qf;
class xm;
class zxm;
class Zc;
class Zcb;
template <class T> class ObjArray;
}  // namespace lumo

namespace report {

// The current print choice of the report printing dialog for the template it loaded last.
struct ReportPrintChoice {
    int kind = 0;               // the ReportDataKind of the loaded report
    int objectId = 0;           // id of the chosen project (zxm::id), item (xm::id) or
                                // material table (Zcb::id); 0 when the kind asks for none
    bool subProject = false;    // the chosen object is an extended unit project (kinds 4-6)
    int option1 = 0;            // kind 4: append the material table; kind 13: the fee
                                // schedule of the transport and earthwork rates
    int option2 = 0;            // kind 4: append the fee table; kind 13: the schedule of
                                // the installation rates
    std::string objectName;     // the text of the parameter 项目名称
    std::vector<int> columnIds; // kind 14: positions of the chosen columns in Zcb::Adj
    bool askObject = false;     // kind 14: the object was chosen anew (rebuild the columns)
};

class ReportEventSink : public ReportEvents {
public:
    // The sink of `report` (the dialog's report object), reading `doc` (may be null: nothing
    // is written) and the dialog's `choice`; none of them is owned.
    ReportEventSink(ReportObject& report, const lumo::CVordDoc* doc, const ReportPrintChoice& choice);

    // Told what the template lacks or what failed, each text once per sink.
    void setProblemHandler(std::function<void(const std::string&)> handler) { m_problemHandler = std::move(handler); }
    // Everything reported so far, in order.
    const std::vector<std::string>& problems() const { return m_problems; }

    // Event 1: the parameters, then the fields (and columns) of the current kind.
    void initializeReport() override { InitReportFields(); }
    // Event 2: the records of the current kind.
    void fetchRecords() override { FetchReportRecords(); }

    void InitReportFields();
    void FetchReportRecords();

private:
    // A field the template lacks, met by a writer; it ends the writer.
    struct MissingField {
        std::string name;
    };
    // The fields of the record being written, set on the recordset when it is posted, so a
    // record that cannot be finished is never appended.
    struct PendingValue {
        Field* field;
        Value value;
    };

    // ---- event 1 ----
    void SetParameters();
    void LookUpFields();
    void CheckTemplate();
    void BuildFeeSummaryColumns();
    void BuildFeeSummaryGroup(const lumo::xm& item, ColumnTitle* parentGroup);
    void AddFeeSummaryColumn(const lumo::xm& item, ColumnTitle* group);
    // Kind 1: the caption of the unit investment names its unit.
    void LabelUnitInvestment();
    void BuildMaterialQuantityColumns();

    // ---- event 2: the writers ----
    void FetchSummary();
    void FetchItemTotals();
    void FetchItemTotalsItem(const lumo::xm& item);
    void FetchItemCosts();
    void FetchItemCostsItem(const lumo::xm& item);
    void FetchNormBudget();
    void FetchNormBudgetItem(const lumo::xm& item);
    void WriteNormBudgetRows(const lumo::xm& item);
    void FetchFeeCalc();
    void FetchFeeCalcItem(const lumo::xm& item);
    void WriteFeeCalcRows(const lumo::xm& item);
    void FetchItemMaterials();
    void FetchMaterialsOfItem(const lumo::xm& item);
    void WriteItemMaterialRows(const lumo::xm& item, bool recursive);
    void FetchMaterialTable();
    void FetchEarthwork();
    void FetchTransportWeights();
    void FetchTransportDistances();
    void FetchTerrain();
    void FetchTowers();
    void FetchFeeSummary();
    // The amounts of the leaves below `item` for one fee row of the schedule that gives the
    // rows (null for an empty slot); returns their sum.
    long long FetchFeeSummaryItem(const lumo::xm& item, const lumo::qf* row);
    long long WriteFeeSummaryAmount(const lumo::xm& leaf, const lumo::qf* row);
    void FetchMaterialQuantities();

    // The walk of kinds 4 to 6 over the chosen project or item: `recursive` writes an item
    // with its subtree, `leafRows` the rows of a top-level item without children.
    void WalkChosenObject(const std::function<void(const lumo::xm&)>& heading,
                          const std::function<void(const lumo::xm&)>& leafRows,
                          const std::function<void(const lumo::xm&)>& recursive);
    const lumo::xm* FindItem(const lumo::xm& parent);
    const lumo::zxm* FindProject(int id) const;
    const lumo::Zcb* FindTable(int id) const;

    // ---- writing a record ----
    void Set(int slot, std::string text);
    void Set(int slot, long long value);
    void Set(int slot, int value) { Set(slot, static_cast<long long>(value)); }
    void SetFloat(int slot, double value);
    void SetBoolean(int slot, bool value);
    void SetField(Field* field, std::string_view name, Value value);
    void Post();
    // Posts a heading: printed, it stays on the page of the row it heads.
    void PostHeading();
    void PostEmpty();
    void PostRecord(bool heading);

    // Tells the problem handler, once for each text.
    void Tell(const std::string& message);

    ReportObject& m_report;
    const lumo::CVordDoc* m_pDoc;
    const ReportPrintChoice& m_choice;
    Field* m_fields[kFieldSlots] = {};
    std::vector<std::string_view> m_slotNames;  // the names looked up into the slots
    std::vector<PendingValue> m_pending;
    int m_bChosenLeaf = 0;
    bool m_bQuantityColumnsBuilt = false;  // kind 14: this sink made the generated columns
    std::function<void(const std::string&)> m_problemHandler;
    std::vector<std::string> m_problems;
    std::set<std::string> m_reported;
    std::set<std::string> m_missingNames;  // told when the template was checked
};

}  // namespace report
