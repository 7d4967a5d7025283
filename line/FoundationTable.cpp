/*
 * Shows and edits the foundations of the current tower. Most columns are described by three
 * tables, for coded, real and whole values, which findKey searches by column key; the field
 * pointer found there leads to the value in the row. The cushion type and its grade are handled
 * before the tables are searched, because the grade's list depends on the type stored in the same
 * row.
 */
#include "line/FoundationTable.h"

#include "model/Numbers.h"
#include "model/SystemData.h"

namespace lumo::line {

namespace {

// Ties a column to its field and to the two parallel lists that translate between the name shown
// and the code stored.
struct Coded {
    const char* key;
    int GtJc::*field;
    const StringList* keys;
    const StringList* values;
};
const Coded kCoded[] = {
    {"方量类型", &GtJc::fllx, &g_vord_VolumeTypeKeys, &g_vord_VolumeTypeValues},
    {"计算类型", &GtJc::jslx, &g_vord_CalcTypeKeys, &g_vord_CalcTypeField1},
    {"基坑土质", &GtJc::jktz, &g_vord_SoilKeys, &g_vord_SoilField1},
    {"混凝土标号", &GtJc::hntbh, &g_xl2001_ConcreteGradeKeys, &g_xl2001_ConcreteGradeField1},
    {"保护帽标号", &GtJc::bhmbh, &g_xl2001_MortarGradeKeys, &g_xl2001_MortarGradeField1},
    {"垫层类型", &GtJc::dclx, &g_vord_CushionTypeKeys, &g_vord_CushionTypeValues},
};

// Sizes, volumes, weights and the area: none is negative.
struct Real {
    const char* key;
    double GtJc::*field;
};
constexpr Real kReals[] = {
    {"基坑底长", &GtJc::jkdc}, {"基坑底宽", &GtJc::jkdk},   {"基坑深", &GtJc::jks},        {"砂土亚粘土深", &GtJc::stytsd},
    {"粘土深", &GtJc::ntsd},   {"砂砾石深", &GtJc::slssd}, {"混凝土方量", &GtJc::hntfl},   {"保护帽方量", &GtJc::bhmfl},
    {"基础钢筋", &GtJc::jcgj}, {"地脚螺栓", &GtJc::djls},  {"垫层厚", &GtJc::dch},         {"防腐面积", &GtJc::ffmj},
};

struct Whole {
    const char* key;
    int GtJc::*field;
    // Passed to storeInt with the typed text, so each count carries its own rule about negative
    // numbers.
    NumberRange range;
};
// 基础系数 is how many of the foundation one tower has; the cushion's share (percent) and
// coefficient follow the rule of percentages and coefficients.
constexpr Whole kWholes[] = {{"基坑数量", &GtJc::jksl, NumberRange::NotNegative},
                             {"基础系数", &GtJc::jcxs, NumberRange::NotNegative},
                             {"垫层比例", &GtJc::dcbl, NumberRange::Signed},
                             {"垫层系数", &GtJc::dcxs, NumberRange::Signed}};

// Works for the three tables although their entry types differ, as it needs only a member called
// key. The pointer returned leads into the table itself, and null means that the key is not one of
// its columns.
template <class Table>
auto findKey(const Table& table, std::string_view key) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (key == entry.key) return &entry;
    return nullptr;
}

// The grade list of a cushion type: mortar for 2, concrete for 3, none for the others.
std::optional<CodeList> cushionGrades(int cushionType) {
    if (cushionType == 2) return CodeList{&g_xl2001_MortarGradeKeys, &g_xl2001_MortarGradeField1};
    if (cushionType == 3) return CodeList{&g_xl2001_ConcreteGradeKeys, &g_xl2001_ConcreteGradeField1};
    // No list is the signal the other methods build on: the cell then refuses edits, becomes
    // read-only and offers no names.
    return std::nullopt;
}

}  // namespace

std::unique_ptr<GtJc> FoundationTable::makeRecord() const {
    auto f = std::make_unique<GtJc>();
    f->jslx = 1;
    f->jcxs = 1;
    f->dcxs = 4;
    return f;
}

std::string FoundationTable::cellText(std::string_view key, int row) const {
    const GtJc* f = recordAt(row);
    if (!f) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "基础型式") return f->jcmc;
    if (key == "垫层标号") {
        // 0 stands for no grade and shows empty, whatever the cushion type is.
        if (f->dcbh <= 0) return {};
        std::optional<CodeList> grades = cushionGrades(f->dclx);
        // A grade left in a row whose cushion type has no list is shown as not found rather than
        // hidden.
        return grades ? grades->nameOf(f->dcbh, "垫层标号") : notFoundText(f->dcbh, "垫层标号");
    }
    if (const Coded* c = findKey(kCoded, key)) return CodeList{c->keys, c->values}.nameOf(f->*c->field, c->key);
    if (const Real* r = findKey(kReals, key)) return fixedText(f->*r->field, 3);
    if (const Whole* w = findKey(kWholes, key)) return intText(f->*w->field);
    return {};
}

EditOutcome FoundationTable::setCellText(std::string_view key, int row, std::string_view text) {
    GtJc* f = recordAt(row);
    if (!f) return EditOutcome::ignored();
    if (key == "基础型式") return marked(storeValue(f->jcmc, std::string(text)));
    // This key is in kCoded too, so the branch must stay ahead of the table search; the general
    // store would change the type alone and leave grade and proportion as they were.
    if (key == "垫层类型") {
        const std::string* value = CodeList{&g_vord_CushionTypeKeys, &g_vord_CushionTypeValues}.valueOf(text);
        if (!value) return EditOutcome::ignored();
        f->dclx = parseInt(GetStringField(*value, 1));
        // Grade codes count only within their own list. Going from mortar (2) with grade 5 to
        // concrete (3) leaves grade 0, an empty cell, instead of concrete grade 5.
        f->dcbh = 0;
        f->dcbl = parseInt(GetStringField(*value, 2));
        return marked(EditOutcome::stored());
    }
    if (key == "垫层标号") {
        std::optional<CodeList> grades = cushionGrades(f->dclx);
        // The typed name is searched in the list of the row's present cushion type, so the type
        // has to be chosen first.
        return grades ? marked(storeCode(f->dcbh, *grades, text)) : EditOutcome::ignored();
    }
    if (const Coded* c = findKey(kCoded, key)) return marked(storeCode(f->*c->field, CodeList{c->keys, c->values}, text));
    if (const Real* r = findKey(kReals, key)) return marked(storeFixed(f->*r->field, text, 3, NumberRange::NotNegative));
    if (const Whole* w = findKey(kWholes, key)) return marked(storeInt(f->*w->field, text, w->range));
    return EditOutcome::ignored();
}

std::vector<std::string> FoundationTable::pickList(std::string_view key) const {
    if (key == "垫层标号") return g_xl2001_MortarGradeKeys;  // replaced row by row (cellEditor)
    if (const Coded* c = findKey(kCoded, key)) return *c->keys;
    return {};
}

std::optional<CellEditorChoice> FoundationTable::cellEditor(std::string_view key, int row) const {
    const GtJc* f = recordAt(row);
    if (!f || key != "垫层标号") return std::nullopt;
    if (std::optional<CodeList> grades = cushionGrades(f->dclx))
        return CellEditorChoice{CellEditorChoice::Kind::PickList, grades->names()};
    // Without a grade list the cell gets a plain text editor in place of the column's mortar list;
    // isCellReadOnly then keeps it from being edited.
    return CellEditorChoice{CellEditorChoice::Kind::Text, {}};
}

bool FoundationTable::isCellReadOnly(std::string_view key, int row) const {
    const GtJc* f = recordAt(row);
    return f && key == "垫层标号" && !cushionGrades(f->dclx);
}

}  // namespace lumo::line
