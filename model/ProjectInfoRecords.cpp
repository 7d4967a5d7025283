/*
 * Lists the fields of the two project records for an archive, handing over each member by
 * reference under a key equal to its name. Documents copy these records only through archives, so
 * a member without a line here would be lost in a copy. Values pass unchanged: nothing here checks
 * a range, converts a unit or recalculates a total.
 */
#include "model/ProjectInfoRecords.h"

#include "model/Archive.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(docinfo, "docinfo", 0, false)
LUMO_IMPLEMENT_RECORD(GcInfo, "GcInfo", 0, false)

void docinfo::Serialize(Archive& ar) {
    ar.io("jsbh", jsbh);
    ar.io("gcmc", gcmc);
    ar.io("byqrl", byqrl);
    ar.io("xlcd", xlcd);
    ar.io("dydj", dydj);
    ar.io("zjlx", zjlx);
    ar.io("jsdw", jsdw);
    ar.io("sgdw", sgdw);
    ar.io("sjdw", sjdw);
    ar.io("bzdw", bzdw);
    ar.io("bzr", bzr);
    ar.io("shr", shr);
    ar.io("fzr", fzr);
    ar.io("bz", bz);
    ar.io("bzrq", bzrq);
    // Text here, while the same key in GcInfo carries an integer: keys are shared between the two
    // records, types are not.
    ar.io("spare2", spare2);
    ar.io("spare3", spare3);
    // A calculation result, archived with the inputs, so a copy keeps the last total without
    // recalculating.
    ar.io("hj", hj);
}

void GcInfo::Serialize(Archive& ar) {
    ar.io("spare1", spare1);
    ar.io("spare2", spare2);
    ar.io("spare3", spare3);
    ar.io("xlcd", xlcd);
    ar.io("dy", dy);
    ar.io("zl", zl);
    ar.io("hls", hls);
    ar.io("ttjs", ttjs);
    ar.io("tsjs", tsjs);
    ar.io("gydycd", gydycd);
    ar.io("ljfs", ljfs);
    ar.io("dxxh", dxxh);
    ar.io("dxjm", dxjm);
    ar.io("dxdz", dxdz);
    ar.io("fls", fls);
    ar.io("fxfs", fxfs);
    ar.io("qzcd", qzcd);
    ar.io("gbfs", gbfs);
    // The unit travels as text beside the weight in dxdz; changing one without the other alters
    // what the stored weight means.
    ar.io("dxdw", dxdw);
    ar.io("dxdj", dxdj);
    ar.io("dixlx", dixlx);
    ar.io("dixxh", dixxh);
    ar.io("dixjm", dixjm);
    ar.io("dixdz", dixdz);
    ar.io("dixcd", dixcd);
    ar.io("dixgs", dixgs);
    ar.io("dixdw", dixdw);
    ar.io("dixdj", dixdj);
    ar.io("kytl", kytl);
    ar.io("kygl", kygl);
    ar.io("kygs", kygs);
    ar.io("kygy", kygy);
    ar.io("kydy", kydy);
    ar.io("kyrd", kyrd);
    ar.io("kyfw", kyfw);
    ar.io("kygyu", kygyu);
    ar.io("kyjjzw", kyjjzw);
    ar.io("kyhl50", kyhl50);
    ar.io("kyhl150", kyhl150);
    ar.io("kyhl300", kyhl300);
    ar.io("pbxcd", pbxcd);
    ar.io("pbxlx", pbxlx);
    ar.io("pbxxh", pbxxh);
    ar.io("pbxjm", pbxjm);
    ar.io("pbxdz", pbxdz);
    ar.io("pbxgs", pbxgs);
    ar.io("pbxdw", pbxdw);
    ar.io("pbxdj", pbxdj);
    ar.io("lhx150", lhx150);
    ar.io("lhx300", lhx300);
    ar.io("lhx300w", lhx300w);
    ar.io("czdc", czdc);
    ar.io("czsc", czsc);
    ar.io("czxj", czxj);
    ar.io("hxt", hxt);
    ar.io("yjs", yjs);
    ar.io("zhh", zhh);
    ar.io("jyhzx", jyhzx);
    ar.io("jyhnz", jyhnz);
    ar.io("pbhzx", pbhzx);
    ar.io("pbhnz", pbhnz);
    ar.io("zhc", zhc);
    ar.io("zhcmxzl", zhcmxzl);
    // The spare fields carry no meaning to the program but are archived like the rest, so their
    // values survive a copy.
    ar.io("spare4", spare4);
    ar.io("spare5", spare5);
    ar.io("spare6", spare6);
    ar.io("spare7", spare7);
    ar.io("spare8", spare8);
    ar.io("spare9", spare9);
    ar.io("spare10", spare10);
    ar.io("spare11", spare11);
    ar.io("znx", znx);
    ar.io("cczzx", cczzx);
    ar.io("fzc", fzc);
    ar.io("jgb", jgb);
    ar.io("zbh", zbh);
    // Held as a percentage, as are the overpour rates below: 5.0 means 5 %, so a formula divides
    // by 100.
    ar.io("tcdy", tcdy);
    ar.io("dyjrtz", dyjrtz);
    ar.io("gzzcgl", gzzcgl);
    ar.io("twcgl", twcgl);
    ar.io("zkbpcgl", zkbpcgl);
    ar.io("ysgjcgl", ysgjcgl);
    ar.io("jzjck", jzjck);
}

}  // namespace lumo
