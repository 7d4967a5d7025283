// The page 项目 of the extended unit project view without its widgets: the edits of the
// project's own fields and the amounts the calculation wrote.
#pragma once

#include <functional>
#include <string>

namespace lumo {
class CVordDoc;
class zxm;
}  // namespace lumo

namespace lumo::project {

struct ProjectAmounts {
    std::string total;         // 费用合计
    std::string building;      // 建筑工程费
    std::string installation;  // 安装工程费
    std::string other;         // 其它费用
    std::string equipment;     // 设备购置费
};
ProjectAmounts projectAmounts(const zxm& project);

// The edits of the page on the document's current project: each stores into the project,
// marks the budget modified and tells `nodeChanged` (the project's node follows its number,
// name, formula and not-computed flag). Nothing happens without a current project.
class ProjectPageEditor {
public:
    explicit ProjectPageEditor(CVordDoc& doc) : doc_(doc) {}

    std::function<void(const zxm&)> nodeChanged;

    void setName(const std::string& text);
    void setFormula(const std::string& text);
    void setSeqNumber(const std::string& text);
    void setRemark(const std::string& text);
    void setNotComputed(bool on);

private:
    void changed(bool node);

    CVordDoc& doc_;
};

}  // namespace lumo::project
