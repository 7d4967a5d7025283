/*
 * Serves the grid of the document's current material table: reads and edits its rows and per-base
 * columns, generates rows, and rebuilds the columns from a dialog. The table is fetched from the
 * document through table() on each call, so a switch of the current table needs no notice here. A
 * stored cell edit first restores the row's quantity rule, then goes through changed(), which
 * updates the totals and marks the document modified. The row commands do not set that mark
 * themselves; RowEngine does it after running them. SharedRows keeps rows and columns in step, and
 * direct writes into a column's djsl come only after it has done so.
 */
#include "line/PerBaseTable.h"

#include "line/MaterialColumns.h"
#include "model/Amounts.h"
#include "model/ConcreteMix.h"
#include "model/Numbers.h"
#include "model/RecordCopy.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {

// The subtraction works because the enum runs from 0 to 3 in the same order as types 2 to 5: type
// 4 gives 2, Stringing, while type 7 falls back to Foundation.
MaterialTableKind preselectedKind(int tableType) {
    if (tableType >= 2 && tableType <= 5) return static_cast<MaterialTableKind>(tableType - 2);
    return MaterialTableKind::Foundation;
}

Zcb* PerBaseTable::table() const { return doc_.m_pCurZcb; }

// Dereferences the current table without a check, so callers must have tested table() first.
SharedRows PerBaseTable::rows() const { return tableRows(*table()); }

int PerBaseTable::rowCount() const { return table() ? table()->Azc.count() : 0; }

std::string PerBaseTable::cellText(std::string_view key, int row) const {
    const Zc* z = table() ? table()->Azc.at(row) : nullptr;
    if (!z) return {};
    if (key == "#") return rowNumberText(row);
    if (std::optional<std::string> text = materialCellText(*z, key)) return *text;
    if (key == "数量") return fixedText(z->sl, 3);
    if (key == "临时量") return fixedText(z->sgsl, 3);
    if (key == "运输类别") return GetTransportClassName(z->yslb);
    return {};
}

// An edit of a missing table or an empty row slot is ignored. Otherwise the key decides which
// field is stored and which side of the quantity rule is recomputed.
EditOutcome PerBaseTable::setCellText(std::string_view key, int row, std::string_view text) {
    Zcb* t = table();
    Zc* z = t ? t->Azc.at(row) : nullptr;
    if (!z) return EditOutcome::ignored();
    EditOutcome outcome;
    // A filled optional means the key is a shared material column, even if the text was refused,
    // so the keys below are then not tried.
    if (std::optional<EditOutcome> shared = setMaterialCellText(*z, key, text)) {
        outcome = *shared;
    } else if (key == "数量") {
        outcome = storeFixed(z->sl, text, 3, NumberRange::Signed);
        // The typed total wins and the manual part gives way: with 6 bases at 1.5 each, typing 10
        // leaves 1 as 临时量.
        if (outcome.isStored()) t->SplitRowQuantity(row);
    } else if (key == "临时量") {
        outcome = storeFixed(z->sgsl, text, 3, NumberRange::Signed);
        // The opposite direction: with the same 9 from the bases, typing 2 as 临时量 makes the total
        // 11.
        if (outcome.isStored()) t->SumRowQuantity(row);
    } else if (key == "运输类别") {
        outcome = storeValue(z->yslb, GetTransportClassCode(text));
    }
    if (outcome.isStored()) changed();
    return outcome;
}

void PerBaseTable::keepTotals() const {
    if (Zcb* t = table()) t->KeepTotals();
}

void PerBaseTable::changed() const {
    keepTotals();
    doc_.SetModifiedFlag();
}

std::vector<std::string> PerBaseTable::baseColumnCaptions() const {
    std::vector<std::string> captions;
    if (Zcb* t = table())
        for (std::size_t j = 0; j < t->Adj.size(); ++j) {
            const Dj* d = t->Adj.at(j);
            // An empty column slot still yields a caption, so caption j always belongs to column
            // j.
            captions.push_back(d ? d->mc + "|" + formatInt(d->js) + d->dw : std::string("|"));
        }
    return captions;
}

std::string PerBaseTable::baseCellText(int column, int row) const {
    const Zcb* t = table();
    const Dj* d = t ? t->Adj.at(column) : nullptr;
    // d is null whenever t is, so testing d first makes the use of t safe.
    if (!d || !t->Azc.at(row)) return {};
    return fixedText(d->quantity(row), 3);
}

EditOutcome PerBaseTable::setBaseCellText(int column, int row, std::string_view text) {
    Zcb* t = table();
    Dj* d = t ? t->Adj.at(column) : nullptr;
    if (!d || !t->Azc.at(row)) return EditOutcome::ignored();
    // The edit works on a local copy, so refused text leaves the column as it was.
    float value = static_cast<float>(d->quantity(row));  // a column keeps its quantities as floats
    EditOutcome outcome = storeFixed(value, text, 3, NumberRange::Signed);
    if (!outcome.isStored()) return outcome;
    // djsl is indexed directly by row below, so the columns must first be lined up with the rows.
    rows().normalise();
    d->djsl[static_cast<std::size_t>(row)] = value;
    t->SumRowQuantity(row);
    changed();
    return outcome;
}

void PerBaseTable::insertNewRow(int index) {
    if (table()) rows().insertNew(index);
}

// The copy lands right below its source, so copying row 4 splits the quantity of row 5. A copied
// quantity of 12 becomes a manual part of 12.
void PerBaseTable::insertCopyRow(int source) {
    if (!table()) return;
    rows().insertCopy(source, false);
    table()->SplitRowQuantity(source + 1);  // no per-base quantities: the manual part is the quantity
    keepTotals();
}

void PerBaseTable::removeRow(int index) {
    if (!table()) return;
    rows().remove(index);
    keepTotals();
}

void PerBaseTable::removeAllRows() {
    if (!table()) return;
    rows().removeAll();
    keepTotals();
}

// Takes ownership of the row, which is destroyed if there is no table. It marks the document
// itself because this append is not a RowEngine command.
int PerBaseTable::appendRow(std::unique_ptr<Zc> row) {
    if (!table()) return -1;
    const int index = rows().append(std::move(row));
    changed();
    return index;
}

void PerBaseTable::moveRow(int from, int to) {
    if (table()) rows().move(from, to);
}

std::string regenerateMaterialsQuestion(std::string_view tableName, int rows, int rowsTypedByHand) {
    std::string text = "重新生成将删除装材表“" + std::string(tableName) + "”现有的 " + formatInt(rows) + " 行，";
    if (rowsTypedByHand > 0) text += "其中 " + formatInt(rowsTypedByHand) + " 行是手工输入的，重新生成后不会再有。";
    else text += "其中没有手工输入的行。";
    return text + "\n确定要重新生成吗？";
}

namespace {

// The generator of `kind` on `target` with the document's line data and the given towers.
bool generateInto(MaterialTableKind kind, Zcb& target, GtList& towers, const CVordDoc& doc,
                  const ConcreteConversion& conversion, GenerationWay way) {
    switch (kind) {
    case MaterialTableKind::Foundation: return GenerateFoundationMaterials(target, towers, doc.m_gcInfo, conversion, way);
    case MaterialTableKind::Tower: return GenerateTowerMaterials(target, towers, doc.m_gcInfo, way);
    case MaterialTableKind::Stringing: return GenerateStringingMaterials(target, doc.m_gcInfo, false, way);
    case MaterialTableKind::Fitting: return GenerateFittingMaterials(target, doc.m_jjList, way);
    }
    return false;
}

}  // namespace

int PerBaseTable::rowsNotRegenerated(MaterialTableKind kind, const ConcreteConversion& conversion) const {
    Zcb scratch;
    // Only the foundations' generator changes the towers (their foundation totals): it runs
    // on a copy.
    GtList* towers = &doc_.m_gtList;
    // Declared outside the block because towers points into this copy until the generator has run.
    std::unique_ptr<Record> copy;
    if (kind == MaterialTableKind::Foundation) {
        copy = cloneRecord(&doc_.m_gtList);
        towers = recordCast<GtList>(copy.get());
        if (!towers) return 0;
    }
    try {
        // Scratch starts empty, so appending leaves in it just the rows the generator makes, ready
        // to compare with the real table.
        generateInto(kind, scratch, *towers, doc_, conversion, GenerationWay::Append);
    } catch (const AmountOverflow&) {
        // the rows are made; only the sums did not fit
    }
    return RowsNotRegenerated(*table(), scratch);
}

bool PerBaseTable::generate(MaterialTableKind kind, GenerationWay way, LineQuestions& questions) {
    Zcb* t = table();
    if (!t) return false;
    ConcreteConversion conversion;
    if (kind == MaterialTableKind::Foundation) {
        // Asked before the regeneration question, because counting the rows that would be lost
        // already needs the conversion.
        std::optional<ConcreteConversion> asked = doc_.prompter().askConcreteConversion();
        if (!asked) return false;
        conversion = *asked;
    }
    // The trial generation behind the count runs only when the first two conditions hold;
    // appending, or filling an empty table, asks nothing here.
    if (way == GenerationWay::Regenerate && !t->Azc.empty() &&
        !questions.askOkCancel(regenerateMaterialsQuestion(t->mc, t->Azc.count(), rowsNotRegenerated(kind, conversion)),
                               "确认"))
        return false;
    bool changed = false;
    try {
        changed = generateInto(kind, *t, doc_.m_gtList, doc_, conversion, way);
    } catch (const AmountOverflow& e) {
        // The new rows are in place; the sums stay as they were until 计算.
        questions.showMessage(e.what(), kEditMessageTitle);
        // The exception skipped the assignment above, so without this line the new rows would not
        // mark the document modified.
        changed = true;
    }
    if (changed) doc_.SetModifiedFlag();
    return changed;
}

// Needs a current table. Removes each separator row together with the generated groups that
// directly follow it, and leaves other rows alone.
void PerBaseTable::removeConcreteBlocks() {
    Zcb& t = *table();
    auto nameAt = [&](int row) -> std::string {
        const Zc* z = t.Azc.at(row);
        return z ? z->mc : std::string();
    };
    auto isSand = [](const std::string& name) { return name == "黄沙(干中砂)" || name == "自然砂"; };
    // The rows of one group after its header, in order; a sand row of either kind.
    const std::vector<std::string> concrete = {"  基础混凝土", "水泥", "", "碎石", "水"};
    const std::vector<std::string> mortar = {"  沙浆", "水泥", "", "水"};
    // Matches a whole group or nothing: one renamed or missing row gives 0 and the group stays.
    // Running past the last row also fails the match, since nameAt then returns an empty name.
    auto groupAt = [&](int row, const std::vector<std::string>& names) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string name = nameAt(row + static_cast<int>(k));
            if (names[k].empty() ? !isSand(name) : name != names[k]) return 0;
        }
        return static_cast<int>(names.size());
    };
    // Going upwards means a removal shifts only rows already visited.
    for (int s = t.Azc.count() - 1; s >= 0; --s) {
        if (nameAt(s) != kBaseConcreteSeparator) continue;
        int end = s + 1;
        // With the separator at row 10 and both groups complete, end goes from 11 to 16 to 20, and
        // rows 19 down to 10 are removed.
        end += groupAt(end, concrete);
        end += groupAt(end, mortar);
        SharedRows shared = rows();
        for (int r = end - 1; r >= s; --r) shared.remove(r);
    }
}

// The given columns must not be the table's own, because Adj is cleared before they are copied.
void PerBaseTable::applyBaseDetails(const std::vector<const Dj*>& columns, bool generateFoundation,
                                    const std::optional<ConcreteConversion>& conversion) {
    Zcb* t = table();
    if (!t) return;
    t->Adj.clear();
    for (const Dj* d : columns) {
        auto copy = std::make_unique<Dj>(d);
        if (d) copy->bz = d->bz;  // the record's copy leaves the remarks out; the column keeps them
        t->Adj.add(std::move(copy));
    }
    rows().normalise();

    // Without a conversion this is all skipped, so an earlier block stays too.
    if (generateFoundation && conversion) {
        removeConcreteBlocks();
        auto appendRow = [&](std::unique_ptr<Zc> row, const std::vector<double>& perColumn) {
            const int index = t->Azc.count();
            // insertNew gives every column a slot for the new row; the default record it made is
            // then replaced by the prepared one. perColumn needs one value for each column.
            rows().insertNew(index);
            t->Azc.elements()[static_cast<std::size_t>(index)] = std::move(row);
            for (std::size_t j = 0; j < t->Adj.size(); ++j)
                if (Dj* d = t->Adj.at(j)) d->djsl[static_cast<std::size_t>(index)] = static_cast<float>(perColumn[j]);
        };
        auto separator = std::make_unique<Zc>();
        separator->mc = kBaseConcreteSeparator;
        appendRow(std::move(separator), std::vector<double>(t->Adj.size(), 0.0));

        // One converted group: its rows and, per column, the quantities of the column's volume.
        auto group = [&](const char* header, bool concrete) {
            bool present = false;
            std::vector<std::vector<double>> perColumn;
            // Every column adds an entry, even an empty slot or one without volume, so that index
            // j means the same column here and in appendRow.
            for (std::size_t j = 0; j < t->Adj.size(); ++j) {
                const Dj* d = t->Adj.at(j);
                ConcreteMix mix;
                if (d && concrete && d->hntfl != 0) AddConcrete(mix, d->hntbh, d->hntfl, *conversion);
                if (d && !concrete && d->sjfl != 0) AddMortar(mix, d->sjbh, d->sjfl, *conversion);
                present |= mix.volume != 0;
                perColumn.push_back(ConcreteMixQuantities(mix, concrete));
            }
            // When no column has a volume for this group, not even its header row is made.
            if (!present) return;
            std::vector<std::unique_ptr<Zc>> materials = ConcreteMixRows(header, concrete, *conversion);
            for (std::size_t r = 0; r < materials.size(); ++r) {
                std::vector<double> values;
                // Turns the numbers from per column to per row. Entry r of the quantities must
                // belong to row r of ConcreteMixRows, so both must keep the same order.
                for (const auto& q : perColumn) values.push_back(q[r]);
                appendRow(std::move(materials[r]), values);
            }
        };
        // These header texts and the order of the two groups must match the patterns in
        // removeConcreteBlocks, or the next run would not recognise the block it has to replace.
        group("  基础混凝土", true);
        group("  沙浆", false);
    }
    // Row -1 stands for all rows; the totals in changed() build on these quantities, so this comes
    // first.
    t->SumRowQuantity(-1);
    changed();  // the rows' totals follow the new numbers of bases
}

}  // namespace lumo::line
