/*
 * Turns the lines of a template source into records of a document. ApplyTemplateSource hands each
 * line to a Builder, which picks a handler by keyword, checks the fields and adds the new record
 * straight to the document. The Builder remembers the last schedule, project and unit project, and
 * a dependent line attaches to those, so the order of the lines carries the structure. A wrong
 * line ends the run with an exception, and nothing already added is taken back.
 */
#include "tools/make-template/TemplateSource.h"

#include <memory>

#include "model/FeeRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "report/ReportDataKind.h"
#include "report/ReportTemplate.h"

namespace lumo {

namespace {

// Holds the document by reference and does not own the records its three pointers name; they
// belong to the document's lists. A null pointer means that no line of that kind has come yet.
class Builder {
public:
    explicit Builder(CVordDoc& doc) : doc_(doc) {}

    // The last argument of each SourceEntry is the keyword's field count; a new field has to be
    // added there as well as in its handler.
    void apply(int line, std::string_view keyword, std::string_view rest) {
        if (keyword == "文档类型") {
            SourceEntry e(line, keyword, rest, 1);
            doc_.m_nDocType = static_cast<int>(e.number(0, "文档类型"));
        } else if (keyword == "取费方案") {
            addSchedule(SourceEntry(line, keyword, rest, 6));
        } else if (keyword == "费用") {
            addFee(SourceEntry(line, keyword, rest, 9));
        } else if (keyword == "扩大单位工程") {
            addProject(SourceEntry(line, keyword, rest, 8));
        } else if (keyword == "单位工程") {
            SourceEntry e(line, keyword, rest, 7);
            if (!project_) e.fail("单位工程前没有扩大单位工程");
            item_ = project_->Axm.items.add(makeItem(e));
        } else if (keyword == "报表") {
            addReport(SourceEntry(line, keyword, rest, 2));
        } else if (keyword == "子目") {
            SourceEntry e(line, keyword, rest, 7);
            if (!item_) e.fail("子目前没有单位工程");
            // Leaves item_ on the unit project, so consecutive 子目 lines become siblings and not
            // children of one another.
            item_->Axm.Add(makeItem(e));
        } else {
            throw TemplateSourceError(line, "不认识的关键字“" + std::string(keyword) + "”");
        }
    }

private:
    // Names must be unique because items refer to a schedule by name, and makeItem would find only
    // the first of two.
    void addSchedule(const SourceEntry& e) {
        const std::string& name = e.required(0, "名称");
        doc_.m_aQfb.forEach([&](const qfb& s) {
            if (s.mc == name) e.fail("取费方案“" + name + "”重复");
        });
        auto s = std::make_unique<qfb>(doc_.m_nNextQfbId++, name);
        s->bz = e.text(1);
        s->rgtz = e.number(2, "取费前人工调整");
        s->cltz = e.number(3, "取费前材料调整");
        s->jxtz = e.number(4, "取费前机械调整");
        s->dqrgtz = e.number(5, "地区人工调整");
        schedule_ = doc_.m_aQfb.add(std::move(s));
    }

    void addFee(const SourceEntry& e) {
        if (!schedule_) e.fail("费用前没有取费方案");
        auto f = std::make_unique<qf>();
        f->xh = e.text(0);
        f->qfmc = e.required(1, "费用名称");
        f->bm = e.required(2, "编码");
        f->gs = e.text(3);
        f->azfl = e.number(4, "安装费率");
        f->tsfl = e.number(5, "土石方费率");
        f->glbj = e.code(6, "归类标记", g_ysdata_ClassMarkKeys, g_ysdata_ClassMarkValues);
        const std::string& flag = e.text(7);
        if (flag == "合计项") f->hjx = 1;
        else if (flag == "年价差项") f->njcx = 1;
        else if (!flag.empty()) e.fail("标志“" + flag + "”应为空、合计项或年价差项");
        f->sm = e.text(8);
        // Codes need to be unique within one schedule only; another schedule may use the same
        // ones.
        schedule_->Aqf.forEach([&](const qf& other) {
            if (other.bm == f->bm) e.fail("编码“" + f->bm + "”重复");
        });
        schedule_->Aqf.add(std::move(f));
    }

    void addProject(const SourceEntry& e) {
        auto p = std::make_unique<zxm>(doc_.m_nNextZxmId++, e.text(0), e.required(1, "名称"), 0, e.text(7));
        p->sm = e.text(2);
        p->jzgs = e.text(3);
        p->sbgs = e.text(4);
        p->azgs = e.text(5);
        p->qtgs = e.text(6);
        project_ = doc_.ZXMArray.add(std::move(p));
        // Without this reset, a 子目 straight after a new project would be added to the last unit
        // project of the previous one.
        item_ = nullptr;
    }

    // A report entry with the default template of its data kind.
    void addReport(const SourceEntry& e) {
        auto entry = std::make_unique<PrintList>();
        entry->bbmc = e.required(0, "报表名称");
        const double number = e.number(1, "报表数据类型");
        // The cast drops any fraction, so the comparison with the original number catches it: 3.5
        // becomes 3, differs and is refused. 15 is whole but outside both accepted ranges.
        const int kind = static_cast<int>(number);
        const bool known = (kind >= report::RDK_SUMMARY && kind <= report::RDK_MATERIAL_QUANTITIES) || kind == report::RDK_NOTES;
        if (!known || kind != number) e.fail("报表数据类型应为1到14或100");
        entry->bbxh = kind;
        entry->mbwb = report::defaultTemplateText(entry->bbxh);
        doc_.m_aReports.add(std::move(entry));
    }

    // Shared by 单位工程 and 子目, which take ids from one counter, so an id is not repeated across the
    // two levels. The caller decides where the item goes.
    std::unique_ptr<xm> makeItem(const SourceEntry& e) {
        auto item = std::make_unique<xm>(doc_.m_nNextXmId++, e.required(1, "名称"));
        item->xh = e.text(0);
        item->lb = e.code(2, "项目属性", g_ysdata_ItemAttrKeys, g_ysdata_ItemAttrValues);
        if (!e.text(3).empty()) {
            const qfb* schedule = nullptr;
            // Searches the schedules added so far, so a 取费方案 line must come before any item that
            // names it. An empty field skips the search and leaves qffa as constructed.
            doc_.m_aQfb.forEach([&](const qfb& s) {
                if (!schedule && s.mc == e.text(3)) schedule = &s;
            });
            if (!schedule) e.fail("取费方案“" + e.text(3) + "”未定义");
            item->qffa = schedule->id;
        }
        if (!e.text(4).empty())
            item->flfa = e.code(4, "费率方案", g_ysdata_RateSchemeKeys, g_ysdata_RateSchemeValues);
        item->gs = e.text(5);
        item->ygs = item->gs.empty() ? 0 : 1;
        item->sm = e.text(6);
        return item;
    }

    CVordDoc& doc_;
    qfb* schedule_ = nullptr;
    zxm* project_ = nullptr;
    xm* item_ = nullptr;
};

}  // namespace

void ApplyTemplateSource(std::string_view source, CVordDoc& doc) {
    // A new Builder for each call: a source cannot continue a schedule or project from an earlier
    // call.
    Builder builder(doc);
    ForEachSourceLine(source, [&](int line, std::string_view keyword, std::string_view rest) {
        builder.apply(line, keyword, rest);
    });
}

}  // namespace lumo
