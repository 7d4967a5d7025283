// The formula editor (计算公式维护器): the formula in an edit, the variables the caller's kind
// of formula may use in a list, from which a double click inserts a name at the caret, and
// keys for the operators, parentheses, digits and the point. The caller sets the members,
// runs the dialog and, on IDOK, reads m_strFormula (without blanks at either end); it checks
// the formula with its own evaluator. The lists come from project/FormulaLists.h.
#pragma once

#include <string>

#include "fw/DialogBase.h"
#include "project/FormulaLists.h"

class QLineEdit;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumo {
class CVordDoc;
class qfb;
}  // namespace lumo

namespace lumo::project {

class FormulaDlg : public fw::WithCommands<FormulaDlg, fw::DialogBase> {
    Q_OBJECT
public:
    explicit FormulaDlg(QWidget* parent = nullptr);

    static const fw::CommandTable& commands();

    bool onInitDialog() override;
    void exchangeData(fw::DataExchange& dx) override;
    void onOk() override;

    std::string m_strFormula;     // the formula, exchanged with the edit
    int m_nMode = FORMULA_PROJECT;
    CVordDoc* m_pDoc = nullptr;   // the budget whose projects mode 0 offers
    const qfb* m_pQfb = nullptr;  // mode 1: the scheme whose fees are offered
    int m_nSkipFee = 0;           // mode 1: the fee row being edited

private:
    void onKey(int id);
    void insertText(const QString& text);
    void fillTree();
    void showNodeVariables(QTreeWidgetItem* node);
    void insertPicked(QTreeWidget* list);
    static void fillList(QTreeWidget* list, const std::vector<FormulaVariable>& variables);

    QLineEdit* edit_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* nodeList_ = nullptr;  // the variables of the tree's node
    QTreeWidget* feeList_ = nullptr;   // the fee variables (mode 1), empty in mode 2
};

}  // namespace lumo::project
