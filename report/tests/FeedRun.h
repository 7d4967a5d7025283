// Runs the data feed on a report object the way the engine does (event 1, then event 2) and
// shows the records as text: one line per record, the fields it set in the recordset's
// order, "name=value" with texts in quotes, integers bare, floats with a point
// (2.0, 0.714) and flags as true or false. Unset fields are left out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Numbers.h"
#include "model/VordDoc.h"
#include "report/ReportDataKind.h"
#include "report/ReportEventSink.h"
#include "report/ReportObject.h"
#include "report/ReportTemplate.h"

namespace report::testing {

inline std::string valueText(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Null: return {};
    case Value::Kind::Text: return "\"" + v.text + "\"";
    case Value::Kind::Integer: return lumo::formatInt(v.integer);
    case Value::Kind::Boolean: return v.flag ? "true" : "false";
    case Value::Kind::Float: {
        std::string s = lumo::formatFixed(v.number, 6);
        while (s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
        return s;
    }
    }
    return {};
}

inline std::vector<std::string> recordLines(const Recordset& records) {
    std::vector<std::string> lines;
    for (int r = 0; r < records.recordCount(); ++r) {
        std::string line;
        for (int f = 1; f <= records.fieldCount(); ++f) {
            const Value& v = records.recordValue(r, f - 1);
            if (v.isNull()) continue;
            if (!line.empty()) line += ' ';
            line += records.field(f)->name() + "=" + valueText(v);
        }
        lines.push_back(line);
    }
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// A report object with the default template of the choice's kind and a sink on it.
struct FeedRun {
    ReportObject report;
    ReportPrintChoice choice;
    std::unique_ptr<ReportEventSink> sink;

    FeedRun(const lumo::CVordDoc* doc, ReportPrintChoice c) : choice(std::move(c)) {
        report.loadTemplateText(defaultTemplateText(choice.kind));
        sink = std::make_unique<ReportEventSink>(report, doc, choice);
    }
    // Events 1 and 2; the records as text.
    std::string run() {
        if (DetailGrid* grid = report.detailGrid()) grid->recordset().clearRecords();
        sink->initializeReport();
        sink->fetchRecords();
        return report.detailGrid() ? joined(recordLines(report.detailGrid()->recordset())) : std::string();
    }
};

inline ReportPrintChoice choiceOf(int kind, int objectId = 0, bool subProject = false, int option1 = 0, int option2 = 0) {
    ReportPrintChoice c;
    c.kind = kind;
    c.objectId = objectId;
    c.subProject = subProject;
    c.option1 = option1;
    c.option2 = option2;
    return c;
}

// What an estimator would choose to print a report entry of the sample budget: its first
// sub-project (kind 4 with both tables appended), its first material table with a
// material and a column (every column chosen), the first fee schedule for both schemes of
// kind 13.
inline ReportPrintChoice sampleChoiceOf(const lumo::CVordDoc& doc, int kind) {
    ReportPrintChoice choice = choiceOf(kind);
    switch (printObjectOf(kind)) {
    case PrintObjectKind::Project:
    case PrintObjectKind::ProjectOrItem:
        if (const lumo::zxm* project = doc.ZXMArray.at(0)) {
            choice.objectId = project->id;
            choice.subProject = true;
            choice.objectName = project->mc;
        }
        choice.option1 = choice.option2 = 1;
        break;
    case PrintObjectKind::MaterialTable: {
        const lumo::Zcb* table = nullptr;
        doc.m_aZcb.forEach([&](const lumo::Zcb& t) {
            if (!table && !t.Azc.empty() && !t.Adj.empty()) table = &t;
        });
        if (!table) break;
        choice.objectId = table->id;
        choice.objectName = table->mc;
        for (int c = 0; c < table->Adj.count(); ++c) choice.columnIds.push_back(c);
        choice.askObject = true;
        break;
    }
    case PrintObjectKind::None:
        break;
    }
    if (kind == RDK_FEE_SUMMARY && doc.m_aQfb.at(0)) choice.option1 = choice.option2 = doc.m_aQfb.at(0)->id;
    return choice;
}

// A report entry of a budget generated as an estimator prints it: the entry's own template
// (its default when that does not load), the print object sampleChoiceOf picks.
struct SampleRun {
    ReportObject report;
    ReportPrintChoice choice;
    std::unique_ptr<ReportEventSink> sink;

    SampleRun(const lumo::CVordDoc& doc, const lumo::PrintList& entry) : choice(sampleChoiceOf(doc, entry.bbxh)) {
        std::string message;
        report.loadTemplateOrDefault(entry.mbwb, entry.bbxh, message);
        sink = std::make_unique<ReportEventSink>(report, &doc, choice);
        report.connectEvents(sink.get());
        report.generate();
    }
};

}  // namespace report::testing
