/*
 * Maps a column key and a row to one field of a tower type, for showing, editing, ticking and
 * choosing from a list. Constant tables pair each key with a pointer to member, so reading and
 * writing a column go through the same entry, while free texts have branches of their own. An edit
 * may also rewrite dependent fields of the same record before it is marked. New and copied records
 * draw their ids from the document, which also holds the current tower set from the cursor's row.
 */
#include "line/TowerTable.h"

#include <tuple>

#include "model/Numbers.h"
#include "model/SystemData.h"

namespace lumo::line {

namespace {

// The field holds a code, while the cell shows the name at the same position in the key list. The
// entries keep the addresses of the lists, so their contents are read at each lookup and not when
// this table is set up.
struct Coded {
    const char* key;
    int Gt::*field;
    const StringList* keys;
    const StringList* values;
};
const Coded kCoded[] = {
    {"组立形式", &Gt::zlxs, &g_vord_ErectionMethodKeys, &g_vord_ErectionMethodValues},
    {"杆型", &Gt::gx, &g_vord_PoleTypeKeys, &g_vord_PoleTypeValues},
    {"土质", &Gt::tz, &g_vord_SoilKeys, &g_vord_SoilField1},
    {"基础类型", &Gt::jclx, &g_vord_FoundationTypeKeys, &g_vord_FoundationTypeValues},
    {"接地方式", &Gt::jdfs, &g_vord_GroundingMethodKeys, &g_vord_GroundingMethodValues},
    {"接地土质", &Gt::jdtz, &g_vord_GroundingSoilKeys, &g_vord_GroundingSoilValues},
    {"钢环焊接", &Gt::ghhj, &g_vord_RingWeldingKeys, &g_vord_RingWeldingValues},
    {"钢环直径", &Gt::ghzj, &g_vord_RingDiameterKeys, &g_vord_RingDiameterValues},
    {"封头尺寸", &Gt::ftcc, &g_vord_EndCapSizeKeys, &g_vord_EndCapSizeValues},
    {"拉线棒防腐方式", &Gt::lxbff, &g_vord_GuyRodCoatingKeys, &g_vord_GuyRodCoatingValues},
};

struct Whole {
    const char* key;
    int Gt::*field;
};
constexpr Whole kWholes[] = {
    {"基数", &Gt::js},        {"跳跃基数", &Gt::tyjs},         {"岩石基础孔径", &Gt::ysjckj},
    {"高空引下线", &Gt::gkyxx}, {"降阻剂50m以内", &Gt::jzj50}, {"降阻剂100m以内", &Gt::jzj100},
    {"钢环数量", &Gt::ghsl},   {"封头数量", &Gt::ftsl},         {"30/4m以内", &Gt::lxb30n},
    {"30/4m以上", &Gt::lxb30w},
};

// The decimals apply both to the text shown and to the value stored, so a cell reads back as it
// was kept.
struct Real {
    const char* key;
    double Gt::*field;
    int decimals;
    bool editable;
};
constexpr Real kReals[] = {
    {"呼称高", &Gt::hcg, 1, true},       {"全高", &Gt::qg, 1, true},          {"岩石基础孔深", &Gt::ysjcks, 2, true},
    {"接地长", &Gt::jdc, 3, true},       {"接地宽", &Gt::jdk, 2, true},       {"接地深", &Gt::jds, 2, true},
    {"圆钢单重", &Gt::ygdz, 3, true},    {"接地圆钢kg", &Gt::jdygkg, 3, true}, {"接地螺栓kg", &Gt::jdlskg, 3, true},
    {"接地联板kg", &Gt::jdlbkg, 3, true}, {"A3F", &Gt::a3f, 3, true},         {"16Mn", &Gt::m16mn, 3, true},
    {"螺栓", &Gt::ls, 3, true},
    // computed by the document (norm quantities, foundation-material generation)
    {"杆塔重量", &Gt::gtzl, 3, false},   {"混凝土", &Gt::hntzl, 3, false},     {"保护帽", &Gt::bhmzl, 3, false},
    {"基础钢筋", &Gt::jcgjzl, 3, false}, {"地脚螺栓", &Gt::djlszl, 3, false},
};

struct Flag {
    const char* key;
    int Gt::*field;
};
constexpr Flag kFlags[] = {{"高低腿基础", &Gt::gdtjc}, {"锥形基础", &Gt::zxjc}, {"搭设浇注平台", &Gt::dsjzpt}};

// Compares the text of the key, not its address, and returns a pointer into the constant table, or
// null when the key belongs to another kind of column. Callers use that null to go on to the next
// table.
template <class Table>
auto findKey(const Table& table, std::string_view key) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (key == entry.key) return &entry;
    return nullptr;
}

// Length times unit weight: 12.5 x 0.888 gives 11.1. It overwrites whatever weight was there, so
// it may run only after one of its two factors was edited.
void updateSteelWeight(Gt& t) { t.jdygkg = roundTo(t.jdc * t.ygdz, 3); }

}  // namespace

// In the listed forms the tens digit equals the cap count, and the rings are either none or as
// many as the caps. The pair is rings first, caps second; setCellText unpacks it in that order.
std::pair<int, int> TowerTable::ringsAndCapsOf(int form) {
    switch (form) {
    case 11:
    case 12: return {0, 1};
    case 13: return {1, 1};
    case 21: return {0, 2};
    case 22: return {2, 2};
    case 31:
    case 32: return {0, 3};
    case 33: return {3, 3};
    default: return {0, 0};
    }
}

std::string TowerTable::cellText(std::string_view key, int row) const {
    const Gt* t = recordAt(row);
    if (!t) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "杆号") return t->gh;
    if (key == "杆塔名称") return t->mc;
    if (key == "接地圆钢") return t->jdyg;
    if (key == "备注") return t->bz;
    if (const Coded* c = findKey(kCoded, key)) return CodeList{c->keys, c->values}.nameOf(t->*c->field, c->key);
    if (const Whole* w = findKey(kWholes, key)) return intText(t->*w->field);
    if (const Real* r = findKey(kReals, key)) return fixedText(t->*r->field, r->decimals);
    return {};
}

EditOutcome TowerTable::setCellText(std::string_view key, int row, std::string_view text) {
    Gt* t = recordAt(row);
    if (!t) return EditOutcome::ignored();
    if (key == "杆号") return marked(storeValue(t->gh, std::string(text)));
    if (key == "杆塔名称") return marked(storeValue(t->mc, std::string(text)));
    if (key == "备注") return marked(storeValue(t->bz, std::string(text)));
    if (key == "接地圆钢") {
        t->jdyg = std::string(text);
        // A name that is not in the list is still stored as typed; the unit weight and the total
        // then stay as they were.
        if (const std::string* weight = CodeList{&g_xl2001_RoundSteelKeys, &g_xl2001_RoundSteelValues}.valueOf(text)) {
            t->ygdz = roundTo(parseDouble(*weight), 3);
            updateSteelWeight(*t);
        }
        return marked(EditOutcome::stored());
    }
    if (const Coded* c = findKey(kCoded, key)) {
        EditOutcome outcome = storeCode(t->*c->field, CodeList{c->keys, c->values}, text);
        // Choosing a form replaces ring and cap counts typed earlier: form 22 sets both to 2. The
        // counts can be edited again afterwards, since they are ordinary whole-number columns.
        if (outcome.isStored() && c->field == &Gt::zlxs) std::tie(t->ghsl, t->ftsl) = ringsAndCapsOf(t->zlxs);
        return marked(outcome);
    }
    // Every number of a tower type is a count, a size or a weight: none is negative.
    if (const Whole* w = findKey(kWholes, key)) return marked(storeInt(t->*w->field, text, NumberRange::NotNegative));
    if (const Real* r = findKey(kReals, key)) {
        if (!r->editable) return EditOutcome::ignored();
        EditOutcome outcome = storeFixed(t->*r->field, text, r->decimals, NumberRange::NotNegative);
        // Only the two factors trigger the product. An edit of the weight itself passes through
        // here without being recalculated, which lets a typed value stand.
        if (outcome.isStored() && (r->field == &Gt::jdc || r->field == &Gt::ygdz)) updateSteelWeight(*t);
        return marked(outcome);
    }
    return EditOutcome::ignored();
}

int TowerTable::checkState(std::string_view key, int row) const {
    const Gt* t = recordAt(row);
    const Flag* f = findKey(kFlags, key);
    return t && f && t->*f->field ? 1 : 0;
}

bool TowerTable::toggleCheck(std::string_view key, int row) {
    Gt* t = recordAt(row);
    const Flag* f = findKey(kFlags, key);
    return t && f && markedToggle(t->*f->field);
}

std::vector<std::string> TowerTable::pickList(std::string_view key) const {
    if (key == "接地圆钢") return g_xl2001_RoundSteelKeys;
    if (const Coded* c = findKey(kCoded, key)) return *c->keys;
    return {};
}

// Compares record pointers, so moving within the same row reports no change and the caller can
// skip its refresh. A row without a record sets the current tower to null.
bool TowerTable::followCurrentRow(int row) {
    Gt* now = recordAt(row);
    if (doc_.m_pCurGt == now) return false;
    doc_.m_pCurGt = now;
    return true;
}

int TowerTable::freshId() const {
    std::vector<int> ids;
    doc_.m_gtList.Agt.forEach([&](const Gt& t) { ids.push_back(t.id); });
    return takeFreshId(doc_.m_nNextGtId, ids);
}

std::unique_ptr<Gt> TowerTable::makeRecord() const {
    auto t = std::make_unique<Gt>();
    t->id = freshId();
    const GtList& list = doc_.m_gtList;
    // These arrays run parallel to the shared lists: entry i is this tower's quantity for material
    // row i. With three tower-material rows a new tower gets three zeros; a shorter array would
    // leave rows without an entry.
    t->Agtsl.assign(list.Agtzc.size(), 0.0f);
    t->Ajcsl.assign(list.Ajczc.size(), 0.0f);
    for (std::size_t i = 0; i < list.Alx.size(); ++i) t->Alx.add(std::make_unique<GtLx>());
    return t;
}

std::unique_ptr<Gt> TowerTable::copyRecord(const Gt& source) const {
    auto t = std::make_unique<Gt>(&source);
    // Set after the copy, so that the new row does not go by the id of its source.
    t->id = freshId();
    return t;
}

}  // namespace lumo::line
