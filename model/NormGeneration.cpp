/*
 * Turns the norms of a library item into rows with quantities calculated for a line, and puts them
 * into an item of the document. The work has two stages: GenerateNorms only calculates, on copies
 * of the norms, and ApplyGeneratedNorms alone changes the document. LineSnapshot holds copies of
 * the line's records, so the first stage can work on data apart from the document, while
 * GenerateNormRows runs both stages on the document itself.
 */
#include "model/NormGeneration.h"

#include "model/LineRecords.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"
#include "model/RecordCopy.h"
#include "model/TowerRecords.h"
#include "model/VordDoc.h"

namespace lumo {

namespace {

template <class T>
std::unique_ptr<T> cloneAs(const T& record) {
    std::unique_ptr<Record> copy = cloneRecord(&record);
    // A copy that is missing or of another type is replaced by a default record, so the result is
    // never null. Ownership is released only after this check.
    if (!recordCast<T>(copy.get())) return std::make_unique<T>();
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

template <class T>
void cloneArray(ObjArray<T>& to, const ObjArray<T>& from) {
    copySlots(to, from, [](const T& r) { return cloneAs(r); });
}

}  // namespace

LineSnapshot::LineSnapshot(const CVordDoc& doc)
    : info_(cloneAs(doc.m_gcInfo)), towers_(cloneAs(doc.m_gtList)) {
    cloneArray(transport_, doc.m_aYsl);
    cloneArray(earthwork_, doc.m_aTsf);
}

LineSnapshot::~LineSnapshot() = default;

LineData LineSnapshot::data() { return {*info_, transport_, earthwork_, *towers_}; }

GeneratedNorms GenerateNorms(const xm& libraryItem, const LineData& line, const std::atomic<bool>* cancel,
                             const std::function<void(int done)>& progress) {
    GeneratedNorms out;
    const int count = libraryItem.Ade.count();
    for (int i = 0; i < count; ++i) {
        if (const de* source = libraryItem.Ade.at(i)) {
            // The copy keeps the library's id for now; ApplyGeneratedNorms gives it one of the
            // document.
            auto row = std::make_unique<de>(source->id, source);
            CalcFailures failures = CalcNormQuantity(*row, line);
            // Kept even when the row itself is dropped below for a quantity of 0.
            out.failures.insert(out.failures.end(), failures.begin(), failures.end());
            if (row->sl != 0) {
                row->gs = formatQuantity(row->sl);
                out.rows.push_back(std::move(row));
            }
        }
        out.done = i + 1;
        if (progress) progress(out.done);
        // A cancel seen after the last norm is ignored, as the result is complete. With 10 norms
        // and a cancel seen after the fourth, done is 4 and the rows made so far are kept.
        if (cancel && cancel->load() && out.done < count) {
            out.cancelled = true;
            break;
        }
    }
    return out;
}

bool IsGeneratedNorm(const de& row) {
    // The separator is known by its text together with an empty deh, so a row with that text and a
    // deh of its own does not match.
    return !row.scgs.empty() || (row.deh.empty() && row.demc == kGeneratedNormsSeparator);
}

int CountGeneratedNorms(const xm& item) {
    int n = 0;
    item.Ade.forEach([&n](const de& row) { n += IsGeneratedNorm(row) ? 1 : 0; });
    return n;
}

GenerationResult ApplyGeneratedNorms(CVordDoc& doc, xm& target, std::vector<std::unique_ptr<de>> rows,
                                     GenerationMode mode) {
    GenerationResult result;
    if (mode == GenerationMode::Regenerate) {
        // Backwards, so that a deletion does not shift the rows still to be visited.
        for (int i = target.Ade.count() - 1; i >= 0; --i) {
            const de* row = target.Ade.at(i);
            if (row && IsGeneratedNorm(*row) && doc.DeleteRecord(target.Ade, i)) ++result.removed;
        }
    }
    // Tested after the removal, so an item left empty gets no separator. With 5 rows left and 3
    // new ones, appended is 4.
    if (!target.Ade.empty()) {
        target.Ade.add(std::make_unique<de>(doc.m_nNextDeId++, "", kGeneratedNormsSeparator));
        ++result.appended;
    }
    for (std::unique_ptr<de>& row : rows) {
        // The pointers in `rows` must not be null.
        row->id = doc.m_nNextDeId++;
        target.Ade.add(std::move(row));
        ++result.appended;
    }
    if (result.removed || result.appended) doc.SetModifiedFlag(true);
    return result;
}

CalcFailures GenerateNormRows(CVordDoc& doc, xm& libraryItem, xm& target) {
    GeneratedNorms generated =
        GenerateNorms(libraryItem, {doc.m_gcInfo, doc.m_aYsl, doc.m_aTsf, doc.m_gtList});
    // Append keeps rows generated earlier, so a second call adds a second set.
    ApplyGeneratedNorms(doc, target, std::move(generated.rows), GenerationMode::Append);
    return generated.failures;
}

}  // namespace lumo
