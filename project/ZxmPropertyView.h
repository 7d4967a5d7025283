// The view of an extended unit project (the document's current project): the tabs 项目 (its
// own fields and totals) and 子项目 (its unit projects). No tab is ever disabled; the view
// opens on the list.
#pragma once

#include "project/ItemPropertyView.h"
#include "project/ProjectPage.h"
#include "project/XmListPage.h"
#include "shell/PropertyView.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace lumo::project {

class ZxmPage : public fw::WithCommands<ZxmPage, shell::CPropertyViewPage> {
    Q_OBJECT
public:
    explicit ZxmPage(QWidget* parent = nullptr);

    static const fw::CommandTable& commands();

    void LoadFromDocument();
    // The totals the calculation wrote, shown again after a recalculation.
    void showAmounts();
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    void onFormulaButton();

    // The project's node follows its number, name, formula and flag.
    std::function<void(const zxm&)> nodeChanged;

private:
    void edited(const std::function<void(ProjectPageEditor&)>& edit);

    bool loading_ = false;
    bool listFilled_ = false;
    QComboBox* seqNumber_;
    QLineEdit* name_;
    QLineEdit* formula_;
    QPlainTextEdit* remark_;
    QCheckBox* notComputed_;
};

class ZxmPropertyView : public ItemPropertyView {
    Q_OBJECT
public:
    explicit ZxmPropertyView(QWidget* parent = nullptr);

    void onInitialUpdate() override;
    void RefreshPages() override;

    ZxmPage& projectPage() { return projectPage_; }
    XmListPage& listPage() override { return listPage_; }

private:
    ZxmPage projectPage_;
    XmListPage listPage_{ItemListMode::UnitProjects};
};

}  // namespace lumo::project
