#include "RecordClasses.h"

#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/OlderRecords.h"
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
    };
    return table;
}

}  // namespace lumo
