/*
 * Stacks labelled edits, framed groups and a button in one column, and neither loads nor stores a
 * value. Only the voltage combo and the button are registered under an id; the other edits are
 * reachable only as child widgets. The widgets are created without a parent and become the view's
 * through the layouts they are added to.
 */
#include "project/GcgkView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "fw/TypedCombo.h"

namespace lumo::project {

namespace {

constexpr int IDD_GCGK = 108;
constexpr int IDC_GCGK_VOLTAGE = 1339;
constexpr int IDC_GCGK_EXTRACT = 1062;

// A group of labelled edits, each followed by its unit when it has one.
QGroupBox* group(const char* title, std::initializer_list<std::pair<const char*, const char*>> fields) {
    auto* box = new QGroupBox(QString::fromUtf8(title));
    // Constructed on the box, so it becomes the box's layout and the rows added below end up as
    // its children.
    auto* form = new QFormLayout(box);
    for (auto [label, unit] : fields) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLineEdit, 1);
        // Tests the first character, so a field without a unit passes "" and never a null pointer.
        // {"最高气温", "℃"} gives an edit followed by ℃, {"雷电日", ""} an edit alone.
        if (*unit) row->addWidget(new QLabel(QString::fromUtf8(unit)));
        form->addRow(QString::fromUtf8(label), row);
    }
    return box;
}

}  // namespace

GcgkView::GcgkView(QWidget* parent) : fw::FormView(IDD_GCGK, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* general = new QFormLayout;
    general->addRow(QStringLiteral("工程名称"), new QLineEdit);
    auto* voltage = new QComboBox;
    voltage->setEditable(true);
    // A QComboBox has a line edit only once it is editable, so work on typed text belongs after
    // setEditable.
    fw::keepTypedText(*voltage);
    general->addRow(QStringLiteral("电压等级"), voltage);
    addControl(IDC_GCGK_VOLTAGE, voltage);
    auto* circuits = new QHBoxLayout;
    circuits->addWidget(new QLabel(QStringLiteral("单回")));
    circuits->addWidget(new QLineEdit);
    circuits->addWidget(new QLabel(QStringLiteral("双回")));
    circuits->addWidget(new QLineEdit);
    // Both circuit counts share one form row, each with its own label in front.
    general->addRow(QStringLiteral("回路数"), circuits);
    for (const char* label : {"设计单位", "起迄点", "海拔高度 (m)", "全长", "转角次数"})
        general->addRow(QString::fromUtf8(label), new QLineEdit);
    layout->addLayout(general);
    layout->addWidget(group("地形%", {{"平地", ""}, {"丘陵", ""}, {"一般山地", ""}, {"高山大岭", ""}, {"泥沼", ""}}));
    layout->addWidget(group("气象条件", {{"最高气温", "℃"},
                                       {"最低气温", "℃"},
                                       {"最大风速", "m/s"},
                                       {"覆冰厚度", "mm"},
                                       {"雷电日", ""},
                                       {"雷电小时", ""}}));
    layout->addWidget(group("交叉跨越",
                            {{"铁路", "次"}, {"公路", "次"}, {"河流", "次"}, {"高压线", "次"}, {"弱电线", "次"}, {"其他", "次"}}));
    layout->addWidget(group("型   号", {{"导线", ""}, {"地线", ""}}));
    layout->addWidget(group("导线", {{"每项导线根数", ""}, {"安全系数", ""}, {"最大使用张力N", ""}, {"平行运行张力N", ""}}));
    auto* extract = new QPushButton(QStringLiteral("提取生成工程概况及主要技术经济指标"));
    layout->addWidget(extract);
    addControl(IDC_GCGK_EXTRACT, extract);
    // The stretch takes up spare height, which keeps the groups together at the top of a tall
    // window.
    layout->addStretch(1);
}

}  // namespace lumo::project
