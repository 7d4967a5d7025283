#include "tools/make-template/TemplateSource.h"

#include <memory>
#include <vector>

#include "model/FeeRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo {

TemplateSourceError::TemplateSourceError(int line, const std::string& why)
    : std::runtime_error("第" + formatInt(line) + "行: " + why), line_(line) {}

namespace {

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// One entry of the source: its keyword and fields, with the line number for messages.
class Entry {
public:
    Entry(int line, std::string_view keyword, std::string_view rest, std::size_t fieldCount)
        : line_(line), keyword_(keyword) {
        std::size_t start = 0;
        for (;;) {
            std::size_t bar = rest.find('|', start);
            fields_.emplace_back(trim(rest.substr(start, bar == std::string_view::npos ? bar : bar - start)));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        if (fields_.size() > fieldCount)
            fail(keyword_ + "有" + formatInt(static_cast<long long>(fields_.size())) + "个字段，最多" +
                 formatInt(static_cast<long long>(fieldCount)) + "个");
        fields_.resize(fieldCount);
    }

    [[noreturn]] void fail(const std::string& why) const { throw TemplateSourceError(line_, why); }

    const std::string& text(std::size_t i) const { return fields_[i]; }

    const std::string& required(std::size_t i, const char* what) const {
        if (fields_[i].empty()) fail(keyword_ + "缺少" + what);
        return fields_[i];
    }

    // A whole field read as a number: digits with an optional sign and point, nothing else.
    double number(std::size_t i, const char* what) const {
        const std::string& t = required(i, what);
        std::size_t p = (t[0] == '-' || t[0] == '+') ? 1 : 0;
        bool digits = false, point = false;
        for (; p < t.size(); ++p) {
            if (t[p] >= '0' && t[p] <= '9') digits = true;
            else if (t[p] == '.' && !point) point = true;
            else break;
        }
        if (!digits || p != t.size()) fail(std::string(what) + "“" + t + "”不是数");
        return parseDouble(t);
    }

    // The code of a name of a system data list (key = name, value = code).
    int code(std::size_t i, const char* what, const StringList& keys, const StringList& values) const {
        const std::string& name = required(i, what);
        for (std::size_t k = 0; k < keys.size() && k < values.size(); ++k)
            if (keys[k] == name) return parseInt(values[k]);
        fail(std::string(what) + "“" + name + "”不在系统数据中");
    }

private:
    int line_;
    std::string keyword_;
    std::vector<std::string> fields_;
};

class Builder {
public:
    explicit Builder(CVordDoc& doc) : doc_(doc) {}

    void apply(int line, std::string_view keyword, std::string_view rest) {
        if (keyword == "文档类型") {
            Entry e(line, keyword, rest, 1);
            doc_.m_nDocType = static_cast<int>(e.number(0, "文档类型"));
        } else if (keyword == "取费方案") {
            addSchedule(Entry(line, keyword, rest, 6));
        } else if (keyword == "费用") {
            addFee(Entry(line, keyword, rest, 9));
        } else if (keyword == "扩大单位工程") {
            addProject(Entry(line, keyword, rest, 8));
        } else if (keyword == "单位工程") {
            Entry e(line, keyword, rest, 7);
            if (!project_) e.fail("单位工程前没有扩大单位工程");
            item_ = project_->Axm.items.add(makeItem(e));
        } else if (keyword == "子目") {
            Entry e(line, keyword, rest, 7);
            if (!item_) e.fail("子目前没有单位工程");
            item_->Axm.Add(makeItem(e));
        } else {
            throw TemplateSourceError(line, "不认识的关键字“" + std::string(keyword) + "”");
        }
    }

private:
    void addSchedule(const Entry& e) {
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

    void addFee(const Entry& e) {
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
        schedule_->Aqf.forEach([&](const qf& other) {
            if (other.bm == f->bm) e.fail("编码“" + f->bm + "”重复");
        });
        schedule_->Aqf.add(std::move(f));
    }

    void addProject(const Entry& e) {
        auto p = std::make_unique<zxm>(doc_.m_nNextZxmId++, e.text(0), e.required(1, "名称"), 0, e.text(7));
        p->sm = e.text(2);
        p->jzgs = e.text(3);
        p->sbgs = e.text(4);
        p->azgs = e.text(5);
        p->qtgs = e.text(6);
        project_ = doc_.ZXMArray.add(std::move(p));
        item_ = nullptr;
    }

    std::unique_ptr<xm> makeItem(const Entry& e) {
        auto item = std::make_unique<xm>(doc_.m_nNextXmId++, e.required(1, "名称"));
        item->xh = e.text(0);
        item->lb = e.code(2, "项目属性", g_ysdata_ItemAttrKeys, g_ysdata_ItemAttrValues);
        if (!e.text(3).empty()) {
            const qfb* schedule = nullptr;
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
    Builder builder(doc);
    int line = 0;
    std::size_t start = 0;
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view text = trim(source.substr(start, end - start));
        start = end + 1;
        ++line;
        if (text.empty() || text.starts_with("//")) continue;
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            throw TemplateSourceError(line, "应为“关键字: 字段|字段|...”");
        builder.apply(line, trim(text.substr(0, colon)), text.substr(colon + 1));
    }
}

}  // namespace lumo
