#include "report/TemplateDesigner.h"

#include "model/Numbers.h"
#include "model/Text.h"
#include "report/ReportObject.h"
#include "report/TemplateJson.h"

namespace report {

namespace {

void flatten(const JsonValue& v, const std::string& path, std::vector<TemplateDesigner::Property>& out) {
    using Kind = TemplateDesigner::Property::Kind;
    switch (v.type()) {
    case JsonValue::Type::Object:
        for (const auto& [key, member] : v.members()) flatten(member, path.empty() ? key : path + "." + key, out);
        break;
    case JsonValue::Type::Array:
        for (std::size_t i = 0; i < v.items().size(); ++i)
            flatten(v.items()[i], path + "[" + lumo::formatInt(static_cast<long long>(i)) + "]", out);
        break;
    case JsonValue::Type::Bool: out.push_back({path, v.asBool() ? "是" : "否", Kind::Flag}); break;
    case JsonValue::Type::Number: {
        const double d = v.asNumber();
        out.push_back({path, d == static_cast<double>(static_cast<long long>(d)) ? lumo::formatInt(static_cast<long long>(d))
                                                                                : lumo::formatShortest(d),
                       Kind::Number});
        break;
    }
    case JsonValue::Type::String: out.push_back({path, v.asString(), Kind::Text}); break;
    case JsonValue::Type::Null: break;
    }
}

// Sets the value at a path of the same shape as flatten wrote.
bool assign(JsonValue& v, std::string_view path, JsonValue value) {
    if (path.empty()) {
        v = std::move(value);
        return true;
    }
    if (path.front() == '[') {
        const std::size_t close = path.find(']');
        if (close == std::string_view::npos || !v.isArray()) return false;
        const std::size_t index = static_cast<std::size_t>(lumo::parseInt64(path.substr(1, close - 1)));
        if (index >= v.items().size()) return false;
        std::string_view rest = path.substr(close + 1);
        if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
        return assign(v.items()[index], rest, std::move(value));
    }
    std::size_t end = path.find_first_of(".[");
    const std::string key(path.substr(0, end));
    if (!v.isObject()) return false;
    for (auto& [name, member] : v.members())
        if (name == key) {
            std::string_view rest = end == std::string_view::npos ? std::string_view() : path.substr(end);
            if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
            return assign(member, rest, std::move(value));
        }
    return false;
}

}  // namespace

void TemplateDesigner::setReport(ReportObject* report) {
    report_ = report;
    properties_.clear();
    modified_ = false;
    if (!report_) return;
    original_ = report_->templateText();
    JsonValue root;
    std::string error;
    if (parseJson(original_, root, error)) flatten(root, std::string(), properties_);
}

bool TemplateDesigner::setValue(std::size_t row, std::string value) {
    if (row >= properties_.size()) return false;
    if (properties_[row].value != value) modified_ = true;
    properties_[row].value = std::move(value);
    return true;
}

int TemplateDesigner::find(const std::string& path) const {
    for (std::size_t i = 0; i < properties_.size(); ++i)
        if (properties_[i].path == path) return static_cast<int>(i);
    return -1;
}

bool TemplateDesigner::post(std::string& error) {
    if (!report_) return false;
    if (!modified_) return true;
    JsonValue root;
    if (!parseJson(original_, root, error)) return false;
    for (const Property& p : properties_) {
        JsonValue value;
        const std::string_view text = lumo::trimSpace(p.value);
        switch (p.kind) {
        case Property::Kind::Text: value = JsonValue::string(p.value); break;
        case Property::Kind::Flag:
            if (text == "是" || text == "true" || text == "1") value = JsonValue::boolean(true);
            else if (text == "否" || text == "false" || text == "0") value = JsonValue::boolean(false);
            else {
                error = "“" + p.path + "”应填“是”或“否”。";
                return false;
            }
            break;
        case Property::Kind::Number: {
            const double d = lumo::parseDouble(text);
            if (text.empty() || (d == 0.0 && text.find_first_not_of("+-0.") != std::string_view::npos)) {
                error = "“" + p.path + "”应填一个数。";
                return false;
            }
            value = JsonValue::number(d);
            break;
        }
        }
        assign(root, p.path, std::move(value));
    }
    if (!report_->loadTemplateText(writeJson(root), &error)) return false;
    setReport(report_);
    return true;
}

}  // namespace report
