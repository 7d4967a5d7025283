/*
 * Copies and archives three record types, where a qfb owns a list of qf rows and a list of tzxs
 * entries. Copying a qfb clones both lists through the row types' own pointer constructors, and
 * its Serialize hands the archive its plain fields first, then the two lists.
 */
#include "model/FeeRecords.h"

#include "model/Archive.h"
#include "model/RecordCopy.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(qf, "qf", 0, false)
LUMO_IMPLEMENT_RECORD(qfb, "qfb", 0, false)
LUMO_IMPLEMENT_RECORD(tzxs, "tzxs", 0, false)

// ---------------------------------------------------------------- qf

qf::qf(const qf* src) {
    // The cast limits the assignment to the FeeRowValues part; a null src leaves the row as
    // default-built.
    if (src) static_cast<FeeRowValues&>(*this) = *src;
}

void qf::Serialize(Archive& ar) {
    ar.io("xh", xh);
    ar.io("qfmc", qfmc);
    ar.io("sm", sm);
    ar.io("gs", gs);
    ar.io("azfl", azfl);
    ar.io("tsfl", tsfl);
    ar.io("bz", bz);
    ar.io("spare1", spare1);
    ar.io("bm", bm);
    ar.io("je", je);
    ar.io("js", js);
    ar.io("hjx", hjx);
    ar.io("njcx", njcx);
    ar.io("glbj", glbj);
}

// ---------------------------------------------------------------- tzxs

tzxs::tzxs(const tzxs* src) {
    if (!src) return;
    // Fields are copied by hand, so a new one must be added both here and in Serialize, or copies
    // lose it.
    str1 = src->str1;
    num = src->num;
    str2 = src->str2;
    int1 = src->int1;
    str3 = src->str3;
}

void tzxs::Serialize(Archive& ar) {
    ar.io("str1", str1);
    ar.io("num", num);
    ar.io("str2", str2);
    ar.io("int1", int1);
    ar.io("str3", str3);
}

// ---------------------------------------------------------------- qfb

qfb::qfb(int id_, std::string mc_) : id(id_), mc(std::move(mc_)) {}

// The id comes from newId even when src has another: copying id 3 with newId 8 gives 8.
qfb::qfb(int newId, const qfb* src) : id(newId) {
    if (!src) return;
    mc = src->mc;
    bz = src->bz;
    rgtz = src->rgtz;
    cltz = src->cltz;
    jxtz = src->jxtz;
    spare1 = src->spare1;
    spare2 = src->spare2;
    dqrgtz = src->dqrgtz;
    // Every clone is a separate object, so editing the copy's rows leaves those of src unchanged.
    copySlots(Aqf, src->Aqf, [](const qf& row) { return std::make_unique<qf>(&row); });
    copySlots(Atzxs, src->Atzxs, [](const tzxs& c) { return std::make_unique<tzxs>(&c); });
}

void qfb::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("mc", mc);
    ar.io("bz", bz);
    ar.io("rgtz", rgtz);
    ar.io("cltz", cltz);
    ar.io("jxtz", jxtz);
    ar.io("spare1", spare1);
    ar.io("spare2", spare2);
    ar.io("dqrgtz", dqrgtz);
    ar.io("Atzxs", Atzxs);
    ar.io("Aqf", Aqf);
}

}  // namespace lumo
