/*
 * Builds norm, material and generation libraries as CVordDoc documents from line-based text
 * sources, and finds, loads and searches the libraries that filek.dat lists. Each Apply function
 * passes its source line by line to a builder: the base class handles the name, chapters and
 * sections, and the derived class handles its own rows. The builder remembers the open chapter,
 * section and sub-section, so a line's position decides where its content lands. Objects go into
 * the caller's document at once, so a source that fails halfway leaves the earlier ones there.
 * Generation sources load a listed norm library from disk, so that library must exist first, and
 * their formulas are tried on made-up line data before a row is accepted.
 */
#include "tools/make-sample-data/LibrarySource.h"

#include <set>
#include <vector>

#include "model/Archive.h"
#include "model/LineRecords.h"
#include "model/NormQuantity.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/TowerRecords.h"
#include "model/VordDoc.h"

namespace lumo {

// An empty result means that the lookup gave no file name; it does not tell whether a file exists
// at a returned path.
std::string ListedLibraryPath(LibraryKind kind, std::string_view name) {
    std::string file;
    const char* folder = "";
    switch (kind) {
    case LibraryKind::Norm:
        file = LookupValue(g_filek_DekKeys, g_filek_DekField2, name);
        folder = "dek/";
        break;
    case LibraryKind::Material:
        file = LookupValue(g_filek_ZckKeys, g_filek_ZckField2, name);
        folder = "zck/";
        break;
    case LibraryKind::Generation:
        file = LookupValue(g_filek_SckKeys, g_filek_SckValues, name);
        folder = "sck/";
        break;
    }
    return file.empty() ? std::string() : appPath(folder + file);
}

// Generation libraries have no code column here, so their result is empty, just like a name whose
// lookup gives nothing.
std::string ListedLibraryCode(LibraryKind kind, std::string_view name) {
    switch (kind) {
    case LibraryKind::Norm: return LookupValue(g_filek_DekKeys, g_filek_DekField1, name);
    case LibraryKind::Material: return LookupValue(g_filek_ZckKeys, g_filek_ZckField1, name);
    case LibraryKind::Generation: break;
    }
    return {};
}

// Every problem is reported through the entry, so the message belongs to the source line that
// named the library. The caller owns the returned document.
std::unique_ptr<CVordDoc> LoadListedLibrary(LibraryKind kind, const std::string& name, const SourceEntry& entry) {
    // Indexed by the numeric value of LibraryKind, so the order must stay Norm, Material,
    // Generation.
    static const char* const kSections[] = {"dek", "zck", "sck"};
    const std::string path = ListedLibraryPath(kind, name);
    if (path.empty())
        entry.fail("“" + name + "”不在filek.dat的[" + kSections[static_cast<int>(kind)] + "]中");
    auto library = std::make_unique<CVordDoc>();
    try {
        library->LoadFile(path);
    } catch (const std::exception& e) {
        entry.fail("库文件[" + path + "]无法读取: " + e.what());
    }
    return library;
}

namespace {

// Visits an item before the items nested in it, to any depth. The list is const but its items are
// handed out as changeable.
void visitItems(const xms& list, const std::function<void(xm&)>& visit) {
    list.items.forEach([&](xm& item) {
        visit(item);
        visitItems(item.Axm, visit);
    });
}

}  // namespace

void ForEachItem(const CVordDoc& doc, const std::function<void(xm&)>& visit) {
    doc.ZXMArray.forEach([&](const zxm& chapter) { visitItems(chapter.Axm, visit); });
}

// Returns the first match in document order, or null if there is none. The walk does not stop
// early, so the test of found is what keeps a later duplicate from replacing the first. The row
// still belongs to the library, and the pointer is valid only as long as the library is.
de* FindLibraryRow(const CVordDoc& library, std::string_view number) {
    de* found = nullptr;
    ForEachItem(library, [&](xm& section) {
        section.Ade.forEach([&](de& row) {
            if (!found && row.deh == number) found = &row;
        });
    });
    return found;
}

// The name must match exactly; an empty range is refused.
bool IsGenerationRange(std::string_view range) {
    static const char* const kRanges[] = {"运输", "土方", "架线", "杆塔", "拉线", "基础装材", "垫层", "灌注桩"};
    for (const char* r : kRanges)
        if (range == r) return true;
    return false;
}

namespace {

// Line data with one of everything and no zero a formula could divide by.
struct CheckLineData {
    GcInfo info;
    ObjArray<Ysl> transport;
    ObjArray<Tsf> earthwork;
    GtList towers;

    CheckLineData() {
        info.xlcd = info.gydycd = info.dixcd = info.pbxcd = 1;
        info.dy = 35;
        info.dxjm = info.dixjm = info.pbxjm = 50;
        info.zhcmxzl = 1;

        auto r = std::make_unique<Ysl>("砂", 620, 1.0);
        r->rlyj = r->qcyj = r->tljyj = r->cbyj = 1;
        r->yszl = r->rlyl = r->qcyl = r->tljyl = r->cbyl = 1;
        transport.add(std::move(r));

        auto pit = std::make_unique<Tsf>();
        pit->tz = 1;
        pit->fllx = 4;
        pit->c = pit->k = pit->s = 2;
        pit->zfl = pit->zdtl = 1;
        earthwork.add(std::move(pit));

        auto guy = std::make_unique<GtLx>();
        guy->dz = 100;
        guy->jm = 50;
        towers.Alx.add(std::move(guy));
        auto material = std::make_unique<Zc>();
        material->dz = 100;
        material->zclb = 5;
        towers.Agtzc.add(std::move(material));
        auto tower = std::make_unique<Gt>();
        tower->js = tower->tyjs = 1;
        tower->zlxs = 41;
        tower->a3f = 1000;
        auto foundation = std::make_unique<GtJc>();
        foundation->jcxs = foundation->jksl = foundation->dcxs = 1;
        foundation->jkdc = foundation->jkdk = foundation->jks = 1;
        foundation->hntfl = foundation->dch = foundation->stytsd = foundation->ntsd = foundation->slssd = 1;
        tower->Ajc.add(std::move(foundation));
        auto use = std::make_unique<GtLx>();
        use->gs = 2;
        use->cd = 10;
        tower->Alx.add(std::move(use));
        tower->Agtsl = {1};
        towers.Agt.add(std::move(tower));
    }
};

}  // namespace

// Tries the row's conditions and formulas on the made-up line and returns what could not be
// computed; an empty list means that the row is accepted. The results themselves are not looked
// at.
CalcFailures CheckGenerationRow(const de& row) {
    CheckLineData data;
    const LineData line{data.info, data.transport, data.earthwork, data.towers};
    // The calculation gets a copy, so the caller's row keeps its own values and its main
    // condition, which is cleared below for the second run.
    de copy(row.id, &row);
    CalcFailures failures = CalcNormQuantity(copy, line);
    if (row.scfw == "架线" && !row.ztj.empty()) {
        // Without its main condition the formula is computed whatever the condition says.
        copy.ztj.clear();
        for (CalcFailure& f : CalcNormQuantity(copy, line))
            if (f.field != "主条件") failures.push_back(std::move(f));
    }
    // A stringing formula that fails in both runs can be listed twice; the builder below reports
    // only the first entry.
    return failures;
}

namespace {

// The chapters and sections every library source has.
class LibraryBuilder {
public:
    explicit LibraryBuilder(CVordDoc& doc, const char* sectionKeyword) : doc_(doc), sectionKeyword_(sectionKeyword) {}
    virtual ~LibraryBuilder() = default;

    // Handles one source line. The shared keywords are tried first and the rest go to applyRow, so
    // a derived class cannot redefine them. The last SourceEntry argument matches the number of
    // fields the branch reads, so change the two together.
    void apply(int line, std::string_view keyword, std::string_view rest) {
        if (keyword == "库名称") {
            SourceEntry e(line, keyword, rest, 2);
            doc_.m_docInfo.gcmc = e.required(0, "名称");
            doc_.m_docInfo.bz = e.text(1);
        } else if (keyword == "章") {
            // Closing the open row first means an incomplete norm is reported before anything in
            // this line is.
            finishRow();
            SourceEntry e(line, keyword, rest, 3);
            auto chapter = std::make_unique<zxm>(doc_.m_nNextZxmId++, e.text(0), e.required(1, "名称"), 0, "");
            chapter->sm = e.text(2);
            chapter_ = doc_.ZXMArray.add(std::move(chapter));
            // Without this reset, rows after a new chapter would still go into the previous
            // chapter's section.
            section_ = subSection_ = nullptr;
        } else if (keyword == sectionKeyword_) {
            finishRow();
            SourceEntry e(line, keyword, rest, 3);
            if (!chapter_) e.fail(std::string(sectionKeyword_) + "前没有章");
            section_ = chapter_->Axm.items.add(makeSection(e));
            subSection_ = nullptr;
        } else if (keyword == "子节" && hasSubSections()) {
            finishRow();
            SourceEntry e(line, keyword, rest, 3);
            if (!section_) e.fail("子节前没有节");
            // Later rows go here until the next section or chapter; no keyword leads back to the
            // parent section.
            subSection_ = section_->Axm.items.add(makeSection(e));
        } else if (!applyRow(line, keyword, rest)) {
            throw SourceError(line, "不认识的关键字“" + std::string(keyword) + "”");
        }
    }

    // Ends the source: the last row must be complete.
    void finish() { finishRow(); }

protected:
    // The rows of the library kind; false for a keyword that is not one of them.
    virtual bool applyRow(int line, std::string_view keyword, std::string_view rest) = 0;
    // Where this is false, 子节 falls through to applyRow and ends as an unknown keyword.
    virtual bool hasSubSections() const { return true; }
    // Called before a new chapter, section or row and at the end.
    virtual void finishRow() {}

    // The section or sub-section that takes the rows.
    xm& rowsSection(const SourceEntry& e) const {
        // The innermost open section wins. The function has no return after fail, so it relies on
        // fail throwing.
        if (xm* s = subSection_ ? subSection_ : section_) return *s;
        e.fail(e.keyword() + "前没有" + sectionKeyword_);
    }

    // Numbers and codes are unique within a library: the panes and the sample find rows by them.
    void claimNumber(const SourceEntry& e, const std::string& number, const char* what) {
        // The set covers the whole source, so the same number in two different chapters is also
        // refused.
        if (!numbers_.insert(number).second) e.fail(std::string(what) + "“" + number + "”重复");
    }

    CVordDoc& doc_;

private:
    std::unique_ptr<xm> makeSection(const SourceEntry& e) {
        auto section = std::make_unique<xm>();
        section->id = doc_.m_nNextXmId++;
        section->xh = e.text(0);
        section->mc = e.required(1, "名称");
        section->sm = e.text(2);
        return section;
    }

    const char* sectionKeyword_;
    // These three point at objects owned by the document, which must therefore outlive the
    // builder.
    zxm* chapter_ = nullptr;
    xm* section_ = nullptr;
    xm* subSection_ = nullptr;
    std::set<std::string> numbers_;
};

class NormLibraryBuilder : public LibraryBuilder {
public:
    explicit NormLibraryBuilder(CVordDoc& doc) : LibraryBuilder(doc, "节") {}

private:
    // A norm spans several lines: 定额 opens it, and the 人工, 材料 and 机械 lines that follow add its
    // consumption.
    bool applyRow(int line, std::string_view keyword, std::string_view rest) override {
        if (keyword == "定额") {
            finishRow();
            SourceEntry e(line, keyword, rest, 7);
            xm& section = rowsSection(e);
            claimNumber(e, e.required(0, "定额号"), "定额号");
            auto row = std::make_unique<de>(doc_.m_nNextDeId++, e.text(0), e.required(1, "名称"));
            row->dw = e.required(2, "单位");
            row->dxtzlx = terrainRow(e);
            if (!e.text(4).empty())
                row->lb = e.code(4, "定额类别", g_ysdata_NormCategoryKeys, g_ysdata_NormCategoryValues);
            row->tzsm = e.text(5);
            row->bz = e.text(6);
            // The row is stored before its consumption is known; norm_ keeps pointing at the
            // stored row so that later lines can fill it.
            norm_ = section.Ade.add(std::move(row));
            normLine_ = line;
            return true;
        }
        static const char* const kKinds[] = {"人工", "材料", "机械"};
        // The kind is 1 for labour, 2 for material and 3 for machinery; it is stored in int1 and
        // picks the price slot in priceNorm.
        for (int kind = 1; kind <= 3; ++kind) {
            if (keyword != kKinds[kind - 1]) continue;
            SourceEntry e(line, keyword, rest, 4);
            if (!norm_) e.fail(e.keyword() + "前没有定额");
            auto r = std::make_unique<rcj>();
            r->id = norm_->Arcj.count() + 1;
            r->str1 = e.required(0, "名称");
            r->str2 = e.required(1, "单位");
            r->num1 = e.number(2, "消耗量");
            r->num2 = e.number(3, "单价");
            r->int1 = kind;
            norm_->Arcj.add(std::move(r));
            // Recomputed from all lines after each one, so the prices are up to date without a
            // closing step.
            priceNorm();
            return true;
        }
        return false;
    }

    // The norm's prices and workdays from its consumption lines.
    void priceNorm() {
        // Four slots let int1, from 1 to 3, serve directly as the index.
        double price[4] = {};
        double workdays = 0;
        norm_->Arcj.forEach([&](const rcj& r) {
            price[r.int1] += r.num1 * r.num2;
            if (r.int1 == 1) workdays += r.num1;
        });
        // Rounding comes after summing. Two labour lines of 0.0333 at a price of 10 give 0.333 +
        // 0.333 = 0.666, stored as 0.67; rounding each line first would give 0.66. Their workdays,
        // 0.0666, are stored as 0.067.
        norm_->rg = roundTo(price[1], 2);
        norm_->cl = roundTo(price[2], 2);
        norm_->jx = roundTo(price[3], 2);
        norm_->zhgr = roundTo(workdays, 3);
    }

    // The error carries the line of the norm itself, not the later line that closed it. Clearing
    // norm_ makes a consumption line that follows a new section fail instead of joining the old
    // norm.
    void finishRow() override {
        if (norm_ && norm_->Arcj.empty())
            throw SourceError(normLine_, "定额“" + norm_->deh + "”没有人工、材料或机械消耗");
        norm_ = nullptr;
    }

    // The terrain reference: the id of the terrain row of that name (ids and positions agree).
    int terrainRow(const SourceEntry& e) const {
        // An empty field gives 0, meaning no terrain reference. The builder only reads the terrain
        // table, so the document must hold it before the source is applied. With equal names the
        // first row counts.
        const std::string& name = e.text(3);
        if (name.empty()) return 0;
        int id = 0;
        doc_.m_aDxxs.forEach([&](const Dxxs& row) {
            if (!id && row.mc == name) id = row.id;
        });
        if (!id) e.fail("地形调整“" + name + "”不在地形系数中");
        return id;
    }

    de* norm_ = nullptr;
    int normLine_ = 0;
};

// Each row is complete on its one line, so finishRow is not overridden.
class MaterialLibraryBuilder : public LibraryBuilder {
public:
    explicit MaterialLibraryBuilder(CVordDoc& doc) : LibraryBuilder(doc, "节") {}

private:
    bool applyRow(int line, std::string_view keyword, std::string_view rest) override {
        if (keyword == "材料") {
            SourceEntry e(line, keyword, rest, 9);
            auto row = makeRow(e);
            row->lb = 2;
            row->zcdz = e.number(3, "单重");
            row->zc = e.number(4, "预算价");
            row->yj = e.number(5, "原价", 0);
            row->scj = e.number(6, "市场价", 0);
            row->zcsh = e.number(7, "损耗", 0);
            row->yslb = e.integer(8, "运输类别");
            // A class without a name in the system data is unknown, and is refused here rather
            // than stored.
            if (GetTransportClassName(row->yslb).empty())
                e.fail("运输类别“" + e.text(8) + "”不在系统数据中");
            rowsSection(e).Ade.add(std::move(row));
            return true;
        }
        if (keyword == "设备") {
            SourceEntry e(line, keyword, rest, 7);
            auto row = makeRow(e);
            row->lb = 3;
            // An equipment row holds its name and its price twice, in the general fields and in
            // the equipment fields.
            row->sbmc = row->demc;
            row->sbdj = e.number(3, "设备单价");
            row->yj = row->sbdj;
            row->sblx = e.code(4, "设备类型", g_ysdata_EquipTypeKeys, g_ysdata_EquipTypeValues);
            row->yzfl = e.number(5, "运杂费率", 0);
            row->scj = e.number(6, "市场价", 0);
            // Equipment lines have no transport class field, so the row gets -1.
            row->yslb = -1;
            rowsSection(e).Ade.add(std::move(row));
            return true;
        }
        return false;
    }

    std::unique_ptr<de> makeRow(const SourceEntry& e) {
        // Called only for its check: a row outside any section fails before its number is claimed
        // or an id is used up.
        rowsSection(e);
        claimNumber(e, e.required(0, "编码"), "编码");
        auto row = std::make_unique<de>(doc_.m_nNextDeId++, e.text(0), e.required(1, "名称"));
        row->dw = e.required(2, "单位");
        return row;
    }
};

class GenerationLibraryBuilder : public LibraryBuilder {
public:
    explicit GenerationLibraryBuilder(CVordDoc& doc) : LibraryBuilder(doc, "单位工程") {}

private:
    bool hasSubSections() const override { return false; }

    bool applyRow(int line, std::string_view keyword, std::string_view rest) override {
        if (keyword == "定额库") {
            SourceEntry e(line, keyword, rest, 1);
            if (norms_) e.fail("定额库只能指定一次");
            // The name is looked up among the listed norm libraries. The builder keeps the loaded
            // document, since each 生成 line searches it.
            norms_ = LoadListedLibrary(LibraryKind::Norm, e.required(0, "名称"), e);
            return true;
        }
        if (keyword != "生成") return false;
        SourceEntry e(line, keyword, rest, 5);
        xm& section = rowsSection(e);
        if (!norms_) e.fail("生成前没有定额库");
        const std::string& number = e.required(0, "定额号");
        const de* norm = FindLibraryRow(*norms_, number);
        if (!norm) e.fail("定额号“" + number + "”不在定额库中");
        // The row starts from the norm's data but takes its id from this document's own counter.
        auto row = std::make_unique<de>(doc_.m_nNextDeId++, norm);
        row->scfw = e.required(1, "生成范围");
        if (!IsGenerationRange(row->scfw)) e.fail("生成范围“" + row->scfw + "”不是运输、土方、架线、杆塔、拉线、基础装材、垫层或灌注桩");
        row->scgs = e.required(2, "生成公式");
        row->ztj = e.text(3);
        row->zitj = e.text(4);
        // Only these ranges read a sub-condition; elsewhere it would be ignored unseen.
        if (!row->zitj.empty() && row->scfw != "土方" && row->scfw != "拉线" && row->scfw != "基础装材" &&
            row->scfw != "垫层" && row->scfw != "灌注桩")
            e.fail("生成范围“" + row->scfw + "”不用子条件");
        // Checked before the row is added, so a formula that cannot be computed stops the source
        // at its own line.
        const CalcFailures failures = CheckGenerationRow(*row);
        if (!failures.empty())
            e.fail(failures[0].field + "“" + failures[0].formula + "”无法计算: " + failures[0].message);
        section.Ade.add(std::move(row));
        return true;
    }

    std::unique_ptr<CVordDoc> norms_;
};

void build(LibraryBuilder& builder, std::string_view source) {
    ForEachSourceLine(source, [&](int line, std::string_view keyword, std::string_view rest) {
        builder.apply(line, keyword, rest);
    });
    // The last norm has no following line to close it, so this call checks it. The base destructor
    // could not do so, because the derived part is already gone by then.
    builder.finish();
}

}  // namespace

void ApplyNormLibrarySource(std::string_view source, CVordDoc& doc) {
    NormLibraryBuilder builder(doc);
    build(builder, source);
}

void ApplyMaterialLibrarySource(std::string_view source, CVordDoc& doc) {
    MaterialLibraryBuilder builder(doc);
    build(builder, source);
}

void ApplyGenerationLibrarySource(std::string_view source, CVordDoc& doc) {
    GenerationLibraryBuilder builder(doc);
    build(builder, source);
}

}  // namespace lumo
