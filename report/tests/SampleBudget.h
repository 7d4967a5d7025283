// The shipped sample budget with the shipped system data, for the tests of the report
// windows: its report entries, without print jobs, unmodified.
#pragma once

#include "model/ProgramFolder.h"
#include "model/VordDoc.h"
#include "report/tests/FeedFixture.h"

namespace report::testing {

struct SampleBudget {
    SampleBudget() {
        loadShippedSystemData();
        doc.LoadFile(lumo::appPath("examples/35kV示例线路工程.lmo"));
        doc.m_aPrintJobs.clear();
        doc.SetModifiedFlag(false);
    }
    int entryOfKind(int kind) const {
        for (int i = 0; i < doc.m_aReports.count(); ++i)
            if (doc.m_aReports.at(i)->bbxh == kind) return i;
        return -1;
    }
    lumo::CVordDoc doc;
};

}  // namespace report::testing
