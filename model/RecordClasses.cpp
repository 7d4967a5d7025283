#include "model/RecordClasses.h"

#include "model/FeeRecords.h"
#include "model/GridSet.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/OlderRecords.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"
#include "model/ReportListRecords.h"
#include "model/TowerRecords.h"

namespace lumo {

const std::vector<const RecordClass*>& recordClassTable() {
    static const std::vector<const RecordClass*> table = {
        // Tower, fitting, earthwork, transport and terrain records; installed-material tables.
        &Gt::classInfo, &GtJc::classInfo, &GtLx::classInfo, &GtList::classInfo, &JcList::classInfo,
        &Jj::classInfo, &JjList::classInfo, &Tsf::classInfo, &Ysl::classInfo, &Dxxs::classInfo,
        &Zc::classInfo, &Zcb::classInfo, &Dj::classInfo,
        // Older and library classes, kept so that files holding them still load.
        &zzcl::classInfo, &tsf::classInfo, &gj::classInfo, &gt::classInfo, &djl::classInfo,
        &clb::classInfo, &tsfb::classInfo, &tsftj::classInfo, &clzl::classInfo, &ysl::classInfo,
        &zlyslb::classInfo, &dxxs::classInfo, &dxxsb::classInfo, &ysinfo::classInfo, &dwys::classInfo,
        &dercj::classInfo, &dexm::classInfo, &deml::classInfo, &zcjg::classInfo, &zcml::classInfo,
        &CDeglDoc::classInfo, &CZcglDoc::classInfo,
        // project breakdown, norm rows, fee schedules
        &zxm::classInfo, &xm::classInfo, &xms::classInfo, &zxmArray::classInfo,
        &de::classInfo, &rcj::classInfo, &qf::classInfo, &qfb::classInfo, &tzxs::classInfo,
        // project information
        &docinfo::classInfo, &GcInfo::classInfo,
        // report list and page layout
        &PrintList::classInfo, &PrintOb::classInfo, &PageH::classInfo, &PageF::classInfo,
        &ReportSetupInfo::classInfo,
        // grid settings
        &GridSet::classInfo, &GridLayout::classInfo,
    };
    return table;
}

}  // namespace lumo
