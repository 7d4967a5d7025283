#include "model/ProjectRecords.h"

#include <climits>
#include <vector>

#include "model/Amounts.h"
#include "model/Archive.h"
#include "model/RecordCopy.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(xm, "xm", 0, true)
LUMO_IMPLEMENT_RECORD(xms, "xms", 0, false)
LUMO_IMPLEMENT_RECORD(zxm, "zxm", 0, false)
LUMO_IMPLEMENT_RECORD(zxmArray, "zxmArray", 0, false)

// ---------------------------------------------------------------- xms

xms::~xms() {
    // Item trees can be deeper than the stack allows recursive destructors to go: the
    // descendants are moved into one flat list and deleted from there, so each item's own
    // destructor finds no children left.
    std::vector<std::unique_ptr<Record>> doomed;
    auto takeAll = [&doomed](ObjArray<xm>& list) {
        for (auto& slot : list.elements())
            if (slot) doomed.push_back(std::move(slot));
        list.elements().clear();
    };
    takeAll(items);
    while (!doomed.empty()) {
        std::unique_ptr<Record> record = std::move(doomed.back());
        doomed.pop_back();
        if (xm* item = recordCast<xm>(record.get())) takeAll(item->Axm.items);
    }
}

void xms::Serialize(Archive& ar) { ar.io("items", items); }

// ---------------------------------------------------------------- xm

xm::xm(int id_, std::string mc_) {
    id = id_;
    mc = std::move(mc_);
    lb = 2;
}

xm::xm(int* nextXmId, int* nextDeId, const xm* src) {
    if (!src) {
        // There is no source id to keep: without a usable counter the item gets id 0.
        mc = kCopyFailedName;
        id = nextXmId && *nextXmId >= 0 ? (*nextXmId)++ : 0;
        return;
    }
    copyOwnFrom(*src, nextXmId, nextDeId);

    // The sub-items, depth first in document order, with an explicit stack instead of
    // recursion: every copy takes its ids when it is reached, as a recursive copy would, and
    // the slots of each list are filled in order.
    struct Pending {
        const Record* from;  // a sub-item, an empty slot or a record of another class
        xm* parent;
    };
    std::vector<Pending> pending;
    auto pushChildren = [&pending](const xm& from, xm& parent) {
        const auto& slots = from.Axm.items.elements();
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) pending.push_back({it->get(), &parent});
    };
    pushChildren(*src, *this);
    while (!pending.empty()) {
        Pending next = pending.back();
        pending.pop_back();
        const xm* child = recordCast<xm>(next.from);
        if (!child) {
            next.parent->Axm.items.addRaw(cloneRecord(next.from));
            continue;
        }
        auto copy = std::make_unique<xm>();
        copy->copyOwnFrom(*child, nextXmId, nextDeId);
        xm* made = next.parent->Axm.items.add(std::move(copy));
        pushChildren(*child, *made);
    }
}

void xm::copyOwnFrom(const xm& src, int* nextXmId, int* nextDeId) {
    static_cast<ItemValues&>(*this) = src;
    static_cast<ItemSums&>(*this) = src;
    id = takeId(nextXmId, src.id);
    copySlots(Atzxs, src.Atzxs, [](const tzxs& c) { return std::make_unique<tzxs>(&c); });
    copySlots(Ade, src.Ade, [nextDeId](const de& row) {
        return std::make_unique<de>(takeId(nextDeId, row.id), &row);
    });
    copySlots(Aqf, src.Aqf, [](const qf& fee) { return std::make_unique<qf>(&fee); });
}

void xm::Serialize(Archive& ar) {
    // One layout whatever schema an archive gives for the class.
    ar.io("id", id);
    ar.io("spare1", spare1);
    ar.io("xh", xh);
    ar.io("mc", mc);
    ar.io("sm", sm);
    ar.io("qffa", qffa);
    ar.io("flfa", flfa);
    ar.io("zcb", zcb);
    ar.io("zc", zc);
    ar.io("fy", fy);
    ar.io("gs", gs);
    ar.io("spare2", spare2);
    ar.io("ygs", ygs);
    ar.io("bjs", bjs);
    ar.io("dy", dy);
    ar.io("spare3", spare3);
    ar.io("spare4", spare4);
    ar.io("derg", derg);
    ar.io("decl", decl);
    ar.io("dejx", dejx);
    ar.io("dxrg", dxrg);
    ar.io("dxcl", dxcl);
    ar.io("dxjx", dxjx);
    ar.io("qtrg", qtrg);
    ar.io("qtcl", qtcl);
    ar.io("qtjx", qtjx);
    ar.io("spare5", spare5);
    ar.io("cc", cc);
    ar.io("lb", lb);
    ar.io("sb", sb);
    ar.io("sbyzf", sbyzf);
    ar.io("tsf", tsf);
    ar.io("jg", jg);
    ar.io("dqtrg", dqtrg);
    ar.io("Atzxs", Atzxs);
    ar.io("Ade", Ade);
    ar.io("Aqf", Aqf);
    ar.embedded("Axm", Axm);
}

void xm::ClearSums() {
    zc = fy = 0;
    derg = decl = dejx = 0;
    dxrg = dxcl = dxjx = 0;
    qtrg = qtcl = qtjx = 0;
    dqtrg = cc = sb = sbyzf = tsf = jg = 0;
    static_cast<ItemSums&>(*this) = ItemSums{};
}

namespace {

bool fitsInt(long long total) { return total >= INT_MIN && total <= INT_MAX; }

// The message is made only for a sum that does not fit: these sums run for every item.
int itemSum(long long total, const char* code, const xm& item) {
    if (fitsInt(total)) return static_cast<int>(total);
    return storedAmount(total, "单位工程“" + item.mc + "”的" + code);
}

}  // namespace

int xm::GetNormInstallCost() const { return itemSum(0LL + derg + decl + dejx, "DEAZ", *this); }
int xm::GetTerrainInstallCost() const { return itemSum(0LL + dxrg + dxcl + dxjx, "DXAZ", *this); }
int xm::GetOtherInstallCost() const { return itemSum(0LL + qtrg + qtcl + qtjx, "QTAZ", *this); }

int xm::GetInstallFee() const {
    long long total = 0LL + GetNormInstallCost() + GetTerrainInstallCost() + GetOtherInstallCost() + dqtrg + zc;
    return itemSum(total, "AZF", *this);
}

int xm::GetLabourCost() const { return itemSum(0LL + derg + dqtrg + qtrg + dxrg, "RG", *this); }
int xm::GetMaterialCost() const { return itemSum(0LL + qtcl + dxcl + decl, "CL", *this); }
int xm::GetMachineryCost() const { return itemSum(0LL + dxjx + qtjx + dejx, "JX", *this); }

int xm::GetInstallCost() const {
    return itemSum(0LL + GetMaterialCost() + GetMachineryCost() + GetLabourCost(), "AZ", *this);
}

bool xm::MoveNormUp(int index) {
    if (index < 1 || index >= Ade.count()) return false;
    exchangeNorms(index, index - 1);
    return true;
}

bool xm::MoveNormDown(int index) {
    if (index < 0 || index >= Ade.count() - 1) return false;
    exchangeNorms(index, index + 1);
    return true;
}

void xm::exchangeNorms(int a, int b) {
    de* first = Ade.at(a);
    de* second = Ade.at(b);
    if (!first || !second) {
        // A null slot or a record of another class read from a file has no contents to
        // exchange: the slots change places instead.
        Ade.swapItems(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
        return;
    }
    // The row objects stay where they are (views keep pointers to them); their contents move.
    de held;
    held.CopyFrom(first);
    first->CopyFrom(second);
    second->CopyFrom(&held);
}

// ---------------------------------------------------------------- zxm

zxm::zxm(int id_, std::string xh_, std::string mc_, int /*flag*/, std::string gs_) {
    id = id_;
    xh = std::move(xh_);
    mc = std::move(mc_);
    gs = std::move(gs_);
    ygs = gs.empty() ? 0 : 1;
}

zxm::zxm(int* nextZxmId, int* nextXmId, int* nextDeId, const zxm* src) {
    if (!src) {
        id = nextZxmId && *nextZxmId >= 0 ? (*nextZxmId)++ : 0;
        return;
    }
    static_cast<ProjectValues&>(*this) = *src;
    static_cast<ProjectSums&>(*this) = *src;
    id = takeId(nextZxmId, src->id);
    copySlots(Axm.items, src->Axm.items,
              [&](const xm& item) { return std::make_unique<xm>(nextXmId, nextDeId, &item); });
}

void zxm::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("spare1", spare1);
    ar.io("xh", xh);
    ar.io("mc", mc);
    ar.io("hj", hj);
    ar.io("gs", gs);
    ar.io("sm", sm);
    ar.io("ygs", ygs);
    ar.io("bjs", bjs);
    ar.io("jz", jz);
    ar.io("sb", sb);
    ar.io("az", az);
    ar.io("qt", qt);
    ar.io("dq", dq);
    ar.io("xl", xl);
    ar.io("tsf", tsf);
    ar.io("jzgs", jzgs);
    ar.io("sbgs", sbgs);
    ar.io("azgs", azgs);
    ar.io("qtgs", qtgs);
    ar.embedded("Axm", Axm);
}

void zxm::ClearSums() {
    hj = jz = sb = az = qt = dq = xl = tsf = 0;
    static_cast<ProjectSums&>(*this) = ProjectSums{};
}

void zxm::AddItemSums(const xm& item) {
    if (item.bjs) return;
    // Each project sum with the item amount that adds to it; the label names the sum in the
    // message, as the project's variable suffix where it has one.
    struct Term {
        int* sum;
        int amount;
        const char* label;
    };
    const Term terms[] = {
        {&hj, item.fy, "the total"},
        {&derg, item.derg, "定额人工"},
        {&decl, item.decl, "定额材料"},
        {&dejx, item.dejx, "定额机械"},
        {&dxrg, item.dxrg, "DXRG"},
        {&dxcl, item.dxcl, "DXCL"},
        {&dxjx, item.dxjx, "DXJX"},
        {&qtrg, item.qtrg, "QTRG"},
        {&qtcl, item.qtcl, "QTCL"},
        {&qtjx, item.qtjx, "QTJX"},
        {&dqtrg, item.dqtrg, "DQTRG"},
        {&sbyj, item.sb, "设备原价"},
        {&sbyzf, item.sbyzf, "设备运杂费"},
        {&zc, item.zc, "装材"},
        {&cc, item.cc, "材差"},
        {&jg, item.jg, "甲供"},
        {&jz, item.jzl, "建筑"},
        {&sb, item.sbl, "设备费"},
        {&az, item.azl, "安装"},
        {&qt, item.qtl, "其它"},
        {&dq, item.dql, "电气"},
        {&xl, item.xll, "线路"},
        {&tsf, item.tsf, "调试费"},
        {&njc, item.njc, "年价差"},
        {&zsb, item.zsb, "主设备"},
        {&qtsb, item.qtsb, "其它设备"},
        {&jksb, item.jksb, "进口设备"},
        {&xxsb, item.xxsb, "新型设备"},
        {&zsbyzf, item.zsbyzf, "主设备运杂费"},
        {&qtsbyzf, item.qtsbyzf, "其它设备运杂费"},
        {&jksbyzf, item.jksbyzf, "进口设备运杂费"},
        {&xxsbyzf, item.xxsbyzf, "新型设备运杂费"},
    };
    constexpr std::size_t n = sizeof terms / sizeof terms[0];
    int results[n];
    for (std::size_t i = 0; i < n; ++i) {
        long long total = static_cast<long long>(*terms[i].sum) + terms[i].amount;
        results[i] = fitsInt(total) ? static_cast<int>(total)
                                    : storedAmount(total, "工程“" + mc + "”的" + terms[i].label);
    }
    for (std::size_t i = 0; i < n; ++i) *terms[i].sum = results[i];
    zhgr += item.zhgr;
    tsgr += item.tsgr;
}

// ---------------------------------------------------------------- zxmArray

void zxmArray::Serialize(Archive& ar) { ar.io("items", items); }

void zxmArray::AddCopy(const zxm& project) {
    items.add(std::make_unique<zxm>(nullptr, nullptr, nullptr, &project));
}

}  // namespace lumo
