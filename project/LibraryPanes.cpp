/*
 * Shows a norm or material library in a pane and copies the chosen row into the budget. In
 * LibraryPane a library fills the tree, a tree node fills the list, and the selected list row is
 * what a derived pane applies. The library data stays in selection_; the widgets hold addresses
 * and indexes into it, so tree and list must be filled again when it changes. A derived
 * constructor creates list_ before it calls layOutSides, and the default library opens later, in
 * onInitDialog.
 */
#include "project/LibraryPanes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/PaneSplitter.h"
#include "fw/UiService.h"
#include "line/LineViews.h"
#include "line/TowerForms.h"
#include "model/LibraryRows.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/NormPageLink.h"
#include "project/SelectionIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/FlatSplitterWnd.h"
#include "shell/NodeViews.h"

namespace lumo::project {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Tree items keep the address of their LibraryNode under this role.
constexpr int kNodeRole = Qt::UserRole + 1;
// List items keep their index in selection_.rows() under this role.
constexpr int kRowRole = Qt::UserRole + 2;

// Lines between the cells, as the grids show them, over what the style draws: the chosen
// row shows in the selection colour (a style sheet that drew the lines would take over the
// items' background, and 选定's row would look like any other).
class CellLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class paints first, or its background would cover the lines. They lie on the last
    // pixel column and row of the cell: a cell at x = 0 with width 80 gets its vertical line at x
    // = 79.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QRect r = option.rect;
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), kCellLineColour);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kCellLineColour);
    }

private:
    static constexpr QColor kCellLineColour{0xd0, 0xd0, 0xd0};
};

QTreeWidget* makeList(QWidget* parent, const std::vector<ListColumn>& columns) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    // Lets the view measure one row and take its height for the others, which counts in a long
    // library list.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAlternatingRowColors(false);
    // A view does not own its delegate, so the list is also made the delegate's parent and deletes
    // it.
    list->setItemDelegate(new CellLines(list));
    list->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const ListColumn& c : columns) captions << QString::fromUtf8(c.caption);
    list->setHeaderLabels(captions);
    for (int i = 0; i < int(columns.size()); ++i) list->setColumnWidth(i, columns[std::size_t(i)].width);
    return list;
}

// Adds the children depth first. The loop variable must stay a reference, since its address is
// stored in the item: a copy would be gone after the turn, and onNodeSelected would read a dead
// node.
void addNodes(QTreeWidgetItem* parent, const LibraryNode& node) {
    for (const LibraryNode& child : node.children) {
        auto* item = new QTreeWidgetItem(parent, {qs(child.caption)});
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(&child)));
        addNodes(item, child);
    }
}

}  // namespace

// ---------------------------------------------------------------- LibraryPane

LibraryPane::LibraryPane(LibraryKind kind, shell::CChildFrame* frame, int templateId, QWidget* parent)
    : DialogBase(parent, templateId), frame_(frame), questions_(this), selection_(kind, questions_) {
    // The norm page is looked up each time a row is applied, because the page in front can change
    // while the pane stays open.
    findNormPage = [this]() -> NormPageLink* { return frame_ ? activeNormPage(*frame_) : nullptr; };
    if (frame_ && frame_->budget()) m_pDoc = &frame_->budget()->vordDoc();
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    library_ = new QComboBox(this);
    description_ = new QLineEdit(this);
    description_->setReadOnly(true);
    // The handlers connected here use list_, which only the derived constructor creates, so
    // neither widget may be filled or changed before that.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { onNodeSelected(item); });
    // activated reports picks by the user only, so setting the index in code does not open a
    // library.
    connect(library_, &QComboBox::activated, this, [this](int index) { onLibraryPicked(index); });
}

LibraryPane::~LibraryPane() = default;

CVordDoc* LibraryPane::budget() const { return m_pDoc; }

bool LibraryPane::onInitDialog() {
    int widest = 0;
    const QFontMetrics metrics(library_->font());
    for (const LibraryEntry& entry : selection_.entries()) {
        library_->addItem(qs(entry.name));
        widest = std::max(widest, metrics.horizontalAdvance(qs(entry.name)));
    }
    // Widens the popup, not the box, to the longest name plus 24 pixels: a name 180 pixels wide
    // gives at least 204.
    library_->view()->setMinimumWidth(widest + 24);
    // Adding to an empty combo box makes the first entry current; this clears it, so that no
    // library looks open before one is.
    library_->setCurrentIndex(-1);
    // defaultLibraryCode() belongs to the derived pane and could not be reached from the base
    // constructor. When the library does not open, the tree stays empty.
    if (CVordDoc* doc = budget(); doc && selection_.openDefault(defaultLibraryCode())) fillTree();
    showCurrentName();
    return true;
}

// Hides the pane through its frame and does not end the dialog, so its library and list are still
// there when it is shown again.
void LibraryPane::onCancel() {
    if (frame_) frame_->showPane(paneId(), false);
}

void LibraryPane::showCurrentName() {
    const QSignalBlocker block(library_);
    // When the current name is not in the list, findText gives -1 and the box shows blank.
    library_->setCurrentIndex(library_->findText(qs(selection_.currentName())));
}

void LibraryPane::onLibraryPicked(int index) {
    // When choose refuses the pick, the tree keeps its content and the next line puts the box back
    // to the name selection_ still reports.
    if (selection_.choose(library_->itemText(index).toStdString())) fillTree();
    showCurrentName();
}

void LibraryPane::fillTree() {
    // Clearing the tree and setting its current item would each call onNodeSelected, the first in
    // the middle of the rebuild. The signals are held back and the handler is called once by hand
    // at the end.
    const QSignalBlocker block(tree_);
    tree_->clear();
    // The list goes with the tree, because its items hold indexes into the rows of the node chosen
    // before.
    list_->clear();
    description_->clear();
    QTreeWidgetItem* last = nullptr;
    for (const LibraryNode& chapter : selection_.tree()) {
        auto* item = new QTreeWidgetItem(tree_, {qs(chapter.caption)});
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(&chapter)));
        addNodes(item, chapter);
        item->setExpanded(true);
        last = item;
    }
    // The last chapter is the one opened at the start; a library without chapters leaves the list
    // and the description empty.
    if (last) {
        tree_->setCurrentItem(last);
        onNodeSelected(last);
    }
}

void LibraryPane::onNodeSelected(QTreeWidgetItem* item) {
    // Qt reports a null item when the tree is left without a current one.
    if (!item) return;
    selection_.selectNode(reinterpret_cast<const LibraryNode*>(item->data(0, kNodeRole).value<quintptr>()));
    description_->setText(qs(selection_.description()));
    fillList();
}

// Builds the items from the derived pane's rowTexts and adds them in one call, so the view is not
// updated row by row.
void LibraryPane::fillList() {
    list_->clear();
    const auto& rows = selection_.rows();
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringList texts;
        for (const std::string& t : rowTexts(*rows[i])) texts << qs(t);
        auto* item = new QTreeWidgetItem(texts);
        // The tool tip gives the full text of a cell that its column cuts short.
        for (int c = 0; c < texts.size(); ++c) item->setToolTip(c, texts[c]);
        item->setData(0, kRowRole, int(i));
        items << item;
    }
    list_->addTopLevelItems(items);
}

bool LibraryPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the search box applies nothing: only the list's Enter does.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter on the number pad carries KeypadModifier, which the test strips, so both Enter
            // keys apply the row; with Ctrl or Shift the event goes on to the base class.
            // Returning true keeps the handled key from being processed a second time.
            clickButton(fw::IDOK);
            return true;
        }
    }
    if (watched == list_ && event->type() == QEvent::FocusIn) {
        // A click selects the row it hits; any other way in shows the row Enter applies.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
        if (byKeys && list_->topLevelItemCount() > 0 && !selectedRow()) {
            // The current row is preferred over the first, so coming back by keyboard does not
            // lose the place.
            QTreeWidgetItem* item = list_->currentItem() ? list_->currentItem() : list_->topLevelItem(0);
            // selectedRow() asks for an item that is both current and selected, so both are set;
            // otherwise Enter would find no row.
            list_->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    return DialogBase::eventFilter(watched, event);
}

// A current item that is not selected counts as none, so a row that is not highlighted cannot be
// applied.
const de* LibraryPane::selectedRow() const {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected()) return nullptr;
    return selection_.row(item->data(0, kRowRole).toInt());
}

// Puts `left` beside the list, with the description under the list and the buttons at the bottom.
// list_ must exist by now. With collapsing switched off, the minimum sizes are the limit to which
// a side can be dragged.
void LibraryPane::layOutSides(QWidget* left, QWidget* option, QPushButton* apply, QPushButton* quit, int leftMinimum,
                              int rightMinimum, int leftWidth) {
    listOverText_ = new QSplitter(Qt::Vertical, this);
    listOverText_->addWidget(list_);
    listOverText_->addWidget(description_);
    listOverText_->setChildrenCollapsible(false);
    list_->setMinimumHeight(30);
    description_->setMinimumHeight(20);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(listOverText_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(option);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(quit);
    rightLayout->addLayout(buttons);

    sides_ = new QSplitter(Qt::Horizontal, this);
    sides_->addWidget(left);
    sides_->addWidget(right);
    sides_->setChildrenCollapsible(false);
    left->setMinimumWidth(leftMinimum);
    right->setMinimumWidth(rightMinimum);
    // The sizes work as proportions once the pane has its real width: 220 and 600 in about 820
    // pixels are kept, and in about 410 they become roughly 110 and 300.
    sides_->setSizes({leftWidth, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(sides_);
}

// ---------------------------------------------------------------- DeSelectDlg

DeSelectDlg::DeSelectDlg(shell::CChildFrame* frame, QWidget* parent)
    : LibraryPane(LibraryKind::Norm, frame, IDD_SELECT_NORM, parent) {
    // Comes first because layOutSides and the event filter below need the list.
    list_ = makeList(this, kNormListColumns);
    auto* openInput = new QCheckBox(QStringLiteral("双击定额后启动输入对话框"), this);
    auto* apply = new QPushButton(QStringLiteral("选定"), this);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    apply->setDefault(true);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tree_, 1);
    leftLayout->addWidget(library_);

    layOutSides(left, openInput, apply, quit, 20, 5, 220);

    addControl(IDC_NORM_TREE, tree_);
    addControl(IDC_NORM_LIST, list_);
    addControl(IDC_NORM_OPEN_INPUT, openInput);
    addControl(IDC_NORM_LIBRARY, library_);
    addControl(IDC_NORM_DESCRIPTION, description_);
    // eventFilter clicks the button by this id, so Enter in the list depends on the registration.
    addControl(fw::IDOK, apply);
    addControl(fw::IDCANCEL, quit);
    list_->installEventFilter(this);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnApplyNorm(); });
}

std::string DeSelectDlg::defaultLibraryCode() const {
    CVordDoc* doc = budget();
    return doc ? doc->m_strDefaultNormLib : std::string();
}

std::vector<std::string> DeSelectDlg::rowTexts(const de& row) const { return normListTexts(row, budget()); }

int DeSelectDlg::paneId() const { return shell::IDP_NORM_LIBRARY; }

void DeSelectDlg::onOk() { OnApplyNorm(); }

// The target page, its item and the row are looked up at the moment of applying. When one is
// missing nothing happens and no message appears.
void DeSelectDlg::OnApplyNorm() {
    NormPageLink* page = findNormPage ? findNormPage() : nullptr;
    xm* item = page ? page->normItem() : nullptr;
    const de* source = selectedRow();
    CVordDoc* doc = budget();
    if (!item || !source || !doc) return;
    // The item receives a new norm built from the library row. AfterNormApplied comes after the
    // add, so the page's follow-up finds the norm among the item's rows.
    item->Ade.add(NormFromLibrary(*doc, *source));
    page->AfterNormApplied();
}

// ---------------------------------------------------------------- ZcSelectDlg

ZcSelectDlg::ZcSelectDlg(shell::CChildFrame* frame, QWidget* parent)
    : WithCommands(LibraryKind::Material, frame, IDD_SELECT_MATERIAL, parent) {
    // Kept in a replaceable function; OnApplyMaterial goes through it and does not call
    // targetView() directly.
    findTargetView = [this] { return targetView(); };
    list_ = makeList(this, kMaterialListColumns);
    list_->installEventFilter(this);
    tabs_ = new QTabBar(this);
    tabs_->addTab(QStringLiteral("目录"));
    tabs_->addTab(QStringLiteral("查询"));
    searchLabel_ = new QLabel(QStringLiteral("名称规格"), this);
    searchText_ = new QLineEdit(this);
    searchButton_ = new QPushButton(QStringLiteral("查询"), this);
    shownOnly_ = new QCheckBox(QStringLiteral("只查询显示数据"), this);
    auto* openInput = new QCheckBox(QStringLiteral("双击定额后启动输入对话框"), this);
    openInput->hide();
    auto* apply = new QPushButton(QStringLiteral("选定"), this);
    apply->setDefault(true);
    // Hidden, yet still laid out and registered under fw::IDOK, the id that Enter in the list
    // clicks.
    apply->hide();
    auto* quit = new QPushButton(QStringLiteral("退出"), this);

    // The search fields share one container, which takes turns with the tree in the left column;
    // showMode makes one of the two visible.
    auto* search = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(search);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel_);
    searchRow->addWidget(searchText_, 1);
    searchLayout->addLayout(searchRow);
    auto* searchButtons = new QHBoxLayout;
    searchButtons->addWidget(shownOnly_);
    searchButtons->addStretch(1);
    searchButtons->addWidget(searchButton_);
    searchLayout->addLayout(searchButtons);
    searchLayout->addStretch(1);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tabs_);
    leftLayout->addWidget(tree_, 1);
    leftLayout->addWidget(search, 1);
    leftLayout->addWidget(library_);

    layOutSides(left, openInput, apply, quit, 200, 50, 240);

    addControl(IDC_MATERIAL_TABS, tabs_);
    addControl(IDC_MATERIAL_TREE, tree_);
    addControl(IDC_MATERIAL_LIST, list_);
    addControl(IDC_MATERIAL_DESCRIPTION, description_);
    addControl(IDC_MATERIAL_LIBRARY, library_);
    addControl(IDC_MATERIAL_SEARCH_LABEL, searchLabel_);
    addControl(IDC_MATERIAL_SEARCH_TEXT, searchText_);
    addControl(IDC_MATERIAL_SEARCH, searchButton_);
    addControl(IDC_MATERIAL_SEARCH_SHOWN, shownOnly_);
    addControl(IDC_MATERIAL_OPEN_INPUT, openInput);
    addControl(fw::IDOK, apply);
    addControl(fw::IDCANCEL, quit);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { showMode(tab); });
    // Called by hand because tab 0 became current while the tabs were being added, before the
    // signal was connected.
    showMode(0);
}

const fw::CommandTable& ZcSelectDlg::commands() {
    static const fw::CommandTable table = handlers().on(IDC_MATERIAL_SEARCH, &ZcSelectDlg::OnSearch);
    return table;
}

std::string ZcSelectDlg::defaultLibraryCode() const {
    CVordDoc* doc = budget();
    return doc ? doc->m_strDefaultMaterialLib : std::string();
}

std::vector<std::string> ZcSelectDlg::rowTexts(const de& row) const { return materialListTexts(row); }

int ZcSelectDlg::paneId() const { return shell::IDP_MATERIAL_LIBRARY; }

// Tab 1 is the search, and other values show the tree. The list on the right is not touched, so
// its rows stay when the tab changes.
void ZcSelectDlg::showMode(int tab) {
    const bool search = tab == 1;
    tree_->setVisible(!search);
    for (QWidget* w : std::initializer_list<QWidget*>{searchLabel_, searchText_, searchButton_, shownOnly_})
        w->setVisible(search);
    // The layout moved the text box into the search container, so its parent is that container.
    // Left visible, it would take half of the column's free height through its stretch of 1.
    searchText_->parentWidget()->setVisible(search);
    if (tabs_->currentIndex() != tab) {
        // Without the blocker, setting the tab would emit currentChanged and enter this method
        // again.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(tab);
    }
}

void ZcSelectDlg::OnSearch() {
    const std::string text = searchText_->text().toStdString();
    // An empty text keeps the rows that are shown. The text is not trimmed, so a single space does
    // start a search.
    if (text.empty()) return;
    selection_.search(text, shownOnly_->isChecked());
    // The results replace the rows in the list; choosing a tree node later replaces them again.
    fillList();
}

void ZcSelectDlg::onOk() { OnApplyMaterial(); }

// Prefers the active pane of the nested splitter, then the pane that holds the frame's active
// view, and falls back to the upper view. The nested splitter counts only while there is a lower
// view. Null without a frame.
fw::ViewBase* ZcSelectDlg::targetView() const {
    if (!frame_) return nullptr;
    if (shell::FlatSplitterWnd* nested = frame_->nestedSplitter(); nested && frame_->GetLowerView()) {
        int row = 0, column = 0;
        if (nested->activePane(&row, &column)) return nested->viewAt(row, column);
        // A click in a page's grid makes that page's form the active view; the pane that
        // holds the page is the one the estimator works in.
        for (const QWidget* w = frame_->activeView(); w; w = w->parentWidget())
            if (nested->paneOf(w, &row, &column)) return nested->viewAt(row, column);
    }
    return frame_->GetUpperView();
}

// Tries a norm row first and a material list second. Equipment, told by a negative yslb, raises
// the question only outside the tower pages: -1 on an ordinary list asks, 2 does not, and a
// refusal leaves the list unchanged.
void ZcSelectDlg::OnApplyMaterial() {
    const de* source = selectedRow();
    CVordDoc* doc = budget();
    if (!source || !doc) return;
    fw::ViewBase* view = findTargetView ? findTargetView() : nullptr;
    // The norm page, when the unit project view in front shows it.
    if (!view || !frame_ || view == frame_->GetUpperView()) {
        // A page without a current item does not end the attempt; the material is then offered to
        // the view's own list.
        NormPageLink* page = findNormPage ? findNormPage() : nullptr;
        if (xm* item = page ? page->normItem() : nullptr) {
            item->Ade.add(NormFromLibraryMaterial(*doc, *source));
            page->AfterNormApplied();
            return;
        }
    }
    const std::optional<line::MaterialTarget> target = line::materialTarget(view);
    // Unlike a missing row or budget, which end silently, a view that takes no material gets a
    // message.
    if (!target) {
        questions_.showMessage(kNoMaterialTarget, "");
        return;
    }
    // Equipment belongs in a norm row; a list of materials takes it only when asked to (the
    // tower pages list what the towers are made of and take it as it comes).
    if (source->yslb < 0 && !qobject_cast<line::GtView*>(view) &&
        !questions_.askOkCancel("该材料的运输类别是[设备]，正规编制是在定额中加入设备！\n请确认是否在材料表中加入该设备!",
                                "确认"))
        return;
    target->append(MaterialFromLibrary(*source));
}

// Registers how each pane is made; no dialog is created here. The lambdas capture nothing and take
// the frame as an argument, so one registration serves any number of frames.
void registerLibraryPanes() {
    shell::registerPaneDialog(shell::IDP_NORM_LIBRARY, [](shell::CChildFrame& frame) -> QWidget* {
        // Made without a parent widget; createChild is then given the frame's pane to put it in.
        auto* pane = new DeSelectDlg(&frame);
        pane->createChild(frame.pane(shell::IDP_NORM_LIBRARY));
        return pane;
    });
    shell::registerPaneDialog(shell::IDP_MATERIAL_LIBRARY, [](shell::CChildFrame& frame) -> QWidget* {
        auto* pane = new ZcSelectDlg(&frame);
        pane->createChild(frame.pane(shell::IDP_MATERIAL_LIBRARY));
        return pane;
    });
}

}  // namespace lumo::project
