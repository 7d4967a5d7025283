/*
 * Builds the formula editor and turns key presses and double clicks into text in its single edit.
 * The constructor creates and registers the controls, and onInitDialog then shows just the lists
 * that m_nMode calls for, so the mode and the data pointers must be set before the dialog runs. A
 * tree node that becomes current fills nodeList_, and onKey and insertPicked both end in
 * insertText. onOk reads the edit back into m_strFormula and trims it before closing.
 */
#include "project/FormulaDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "model/VordDoc.h"
#include "project/ProjectIds.h"

namespace lumo::project {

namespace {

QTreeWidget* makeList() {
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);  // full-row selection
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void setColumns(QTreeWidget* list, int nameWidth) {
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("变量"), QStringLiteral("变量含义")});
    list->setColumnWidth(0, nameWidth);
    list->setColumnWidth(1, 500);
}

// The keys as the keypad shows them: the operators and parentheses on the first row, the
// digits and the point below.
struct KeyFace {
    int id;
    const char* face;
};
// The face is only what the button shows. The inserted text is looked up by id in formulaKeyText,
// which is how the "×" key comes to insert "*". A key added here needs a row in that table too, or
// pressing it inserts nothing.
constexpr KeyFace kOperatorKeys[] = {{IDC_FORMULA_KEY_PLUS, "+"},  {IDC_FORMULA_KEY_MINUS, "-"},
                                     {IDC_FORMULA_KEY_TIMES, "×"}, {IDC_FORMULA_KEY_DIVIDE, "/"},
                                     {IDC_FORMULA_KEY_POWER, "^"}, {IDC_FORMULA_KEY_OPEN, "("},
                                     {IDC_FORMULA_KEY_CLOSE, ")"}};
constexpr KeyFace kDigitKeys[] = {{IDC_FORMULA_KEY_1, "1"}, {IDC_FORMULA_KEY_2, "2"}, {IDC_FORMULA_KEY_3, "3"},
                                  {IDC_FORMULA_KEY_4, "4"}, {IDC_FORMULA_KEY_5, "5"}, {IDC_FORMULA_KEY_6, "6"},
                                  {IDC_FORMULA_KEY_7, "7"}, {IDC_FORMULA_KEY_8, "8"}, {IDC_FORMULA_KEY_9, "9"},
                                  {IDC_FORMULA_KEY_0, "0"}, {IDC_FORMULA_KEY_POINT, "."}};

}  // namespace

FormulaDlg::FormulaDlg(QWidget* parent) : fw::WithCommands<FormulaDlg, fw::DialogBase>(parent, IDD_FORMULA) {
    setWindowTitle(QStringLiteral("计算公式维护器"));
    auto* layout = new QVBoxLayout(this);
    edit_ = new QLineEdit;
    layout->addWidget(edit_);
    addControl(IDC_FORMULA_EDIT, edit_);

    auto* keys = new QGridLayout;
    // Generic over the array type because the two tables differ in length, 7 and 11 keys; each
    // table fills one grid row from column 0.
    auto addKeys = [&](const auto& faces, int row) {
        int column = 0;
        for (const KeyFace& key : faces) {
            auto* button = new QPushButton(QString::fromUtf8(key.face));
            // The keys take no focus, so the edit keeps its caret and selection for them.
            button->setFocusPolicy(Qt::NoFocus);
            // In a QDialog push buttons are auto-default unless told otherwise, so without this
            // Enter in the edit could press a keypad key instead of OK.
            button->setAutoDefault(false);
            keys->addWidget(button, row, column++);
            addControl(key.id, button);
        }
    };
    addKeys(kOperatorKeys, 0);
    addKeys(kDigitKeys, 1);
    // The buttons were created without a parent; adding their layout here makes them children of
    // the dialog, which then deletes them.
    layout->addLayout(keys);

    tabs_ = new QTabBar;
    layout->addWidget(tabs_);
    addControl(IDC_FORMULA_TAB, tabs_);
    auto* lists = new QHBoxLayout;
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    lists->addWidget(tree_, 1);
    addControl(IDC_FORMULA_TREE, tree_);
    nodeList_ = makeList();
    lists->addWidget(nodeList_, 2);
    addControl(IDC_FORMULA_LIST_NODE, nodeList_);
    feeList_ = makeList();
    lists->addWidget(feeList_, 2);
    addControl(IDC_FORMULA_LIST_FEE, feeList_);
    layout->addLayout(lists, 1);
    layout->addWidget(createOkCancel());
    resize(760, 460);

    // `now` is null when the tree loses its current item, for instance on clear; showNodeVariables
    // then just empties the list.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem*) { showNodeVariables(now); });
    connect(nodeList_, &QTreeWidget::itemDoubleClicked, this, [this] { insertPicked(nodeList_); });
    connect(feeList_, &QTreeWidget::itemDoubleClicked, this, [this] { insertPicked(feeList_); });
}

const fw::CommandTable& FormulaDlg::commands() {
    static const fw::CommandTable table =
        handlers().onRange(IDC_FORMULA_KEY_PLUS, IDC_FORMULA_KEY_0, &FormulaDlg::onKey);
    return table;
}

bool FormulaDlg::onInitDialog() {
    // Everything starts hidden so that each mode only shows what it needs. An unknown mode gets an
    // empty caption, hence no tab, and no list either.
    tree_->hide();
    nodeList_->hide();
    feeList_->hide();
    while (tabs_->count() > 0) tabs_->removeTab(0);
    const QString caption = QString::fromStdString(formulaTabCaption(m_nMode));
    if (!caption.isEmpty()) tabs_->addTab(caption);
    switch (m_nMode) {
    case FORMULA_PROJECT:
        // Only the columns are set up here; the rows of nodeList_ arrive when a tree node becomes
        // current.
        setColumns(nodeList_, 125);
        fillTree();
        nodeList_->show();
        tree_->show();
        break;
    case FORMULA_FEE:
        setColumns(feeList_, 45);
        // A null m_pQfb is allowed: the list then holds the unit-project variables alone.
        fillList(feeList_, feeVariables(m_pQfb, m_nSkipFee));
        feeList_->show();
        break;
    case FORMULA_NORM:
        // A norm quantity is written from numbers, operators and functions only.
        feeList_->clear();
        feeList_->setHeaderHidden(true);
        feeList_->show();
        break;
    default:
        break;
    }
    return fw::DialogBase::onInitDialog();
}

void FormulaDlg::exchangeData(fw::DataExchange& dx) {
    dx.text(IDC_FORMULA_EDIT, m_strFormula);
    dx.keptInGbk(IDC_FORMULA_EDIT, m_strFormula);
}

// A refused exchange leaves the dialog open with the text as typed. Otherwise the trimmed formula
// is written back to the edit, so that edit and member agree when the dialog closes.
void FormulaDlg::onOk() {
    if (!updateData(true)) return;
    m_strFormula = finishFormula(m_strFormula);
    updateData(false);
    endDialog(fw::IDOK);
}

void FormulaDlg::onKey(int id) {
    const std::string_view text = formulaKeyText(id);
    // An id without a key text leaves the edit untouched. The size is passed along because a
    // string_view does not promise a terminating zero.
    if (!text.empty()) insertText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void FormulaDlg::insertText(const QString& text) {
    edit_->insert(text);  // replaces the selection, leaves the caret after the text
    // A double click leaves the focus in the list; handing it back lets the user go on typing
    // after the inserted name.
    edit_->setFocus();
}

// Walks the node tree with an explicit stack instead of recursion. The stack holds pointers into
// `nodes`, which is const and outlives the loop; the widget items copy their strings, so nothing
// refers to the nodes afterwards.
void FormulaDlg::fillTree() {
    tree_->clear();
    if (!m_pDoc) return;
    struct Pending {
        const FormulaTreeNode* node;
        QTreeWidgetItem* parent;
    };
    const std::vector<FormulaTreeNode> nodes = buildFormulaTree(*m_pDoc);
    std::vector<Pending> pending;
    // Pushed in reverse because the stack hands out the last entry first, and each item is
    // appended under its parent as it is created. With projects P and Q, where P has child C, the
    // order of creation is P, C, Q.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) pending.push_back({&*it, nullptr});
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        auto* item = next.parent ? new QTreeWidgetItem(next.parent) : new QTreeWidgetItem(tree_);
        item->setText(0, QString::fromStdString(next.node->caption));
        // The caption carries the sequence number and marks, so the plain name is kept beside it:
        // showNodeVariables builds the variable names from this one.
        item->setData(0, Qt::UserRole, QString::fromStdString(next.node->name));
        for (auto it = next.node->children.rbegin(); it != next.node->children.rend(); ++it)
            pending.push_back({&*it, item});
    }
}

void FormulaDlg::showNodeVariables(QTreeWidgetItem* node) {
    nodeList_->clear();
    if (node) fillList(nodeList_, projectVariables(node->data(0, Qt::UserRole).toString().toStdString()));
}

void FormulaDlg::fillList(QTreeWidget* list, const std::vector<FormulaVariable>& variables) {
    // The list owns its rows: clear deletes the old ones, and each new item attaches itself
    // through its parent argument.
    list->clear();
    for (const FormulaVariable& v : variables)
        new QTreeWidgetItem(list, {QString::fromStdString(v.name), QString::fromStdString(v.meaning)});
}

// Inserts the name from column 0 whichever column was clicked. The separator row of the fee list
// has an empty name and so inserts nothing.
void FormulaDlg::insertPicked(QTreeWidget* list) {
    const QTreeWidgetItem* picked = list->currentItem();
    if (!picked || picked->text(0).isEmpty()) return;
    insertText(picked->text(0));
}

}  // namespace lumo::project
