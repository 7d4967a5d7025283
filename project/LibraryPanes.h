// The two library panes of the budget window: the norm selection pane (套用定额, docking pane
// 129) and the material selection pane (套用装材, docking pane 130). Each opens a library
// listed in filek.dat, shows its chapters and sections as a tree and the rows of the selected
// section as a list, and applies the chosen row: a norm to the unit project the norm page
// shows; a material to the norm page, to the tower view's 基础装材 or 杆塔装材 page, to the
// fitting materials or to the material table shown. What the panes decide lives in
// project/LibrarySelection.h.
#pragma once

#include <functional>
#include <memory>

#include "fw/DialogBase.h"
#include "project/LibrarySelection.h"
#include "project/XmListPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace fw {
class ViewBase;
}
namespace lumo::shell {
class CChildFrame;
}

namespace lumo::project {

class NormPageLink;

// What both panes share: the library combo box, the tree, the list and the description.
class LibraryPane : public fw::DialogBase {
    Q_OBJECT
public:
    LibraryPane(LibraryKind kind, shell::CChildFrame* frame, int templateId, QWidget* parent = nullptr);
    ~LibraryPane() override;

    LibrarySelection& selection() { return selection_; }
    QTreeWidget* tree() const { return tree_; }
    QTreeWidget* list() const { return list_; }
    QComboBox* libraryBox() const { return library_; }
    // The row under the list's selection mark; null when none.
    const de* selectedRow() const;

    // Where applied rows go; by default the norm page of the budget window (tests put a
    // page of their own).
    std::function<NormPageLink*()> findNormPage;
    // The budget that receives applied rows (the budget window's; set before the pane is
    // made).
    CVordDoc* m_pDoc = nullptr;

    // Loads the budget's default library.
    bool onInitDialog() override;
    // 退出: the pane is closed (the dock hides; it shows the same library when it opens again).
    void onCancel() override;

protected:
    // The tree side `left` beside the list over the description, `option`, `apply` and `quit`
    // under them; the two bars between them keep the sides at their minimum widths.
    void layOutSides(QWidget* left, QWidget* option, QPushButton* apply, QPushButton* quit, int leftMinimum,
                     int rightMinimum, int leftWidth);
    // The budget's default library code.
    virtual std::string defaultLibraryCode() const = 0;
    virtual std::vector<std::string> rowTexts(const de& row) const = 0;
    virtual const std::vector<ListColumn>& columns() const = 0;
    virtual int paneId() const = 0;

    // Shows the rows of the selection in the list.
    void fillList();
    // The tree of the library shown; every chapter expanded and selected in turn.
    void fillTree();
    void showCurrentName();
    void onLibraryPicked(int index);
    void onNodeSelected(QTreeWidgetItem* item);
    // The list by keys. The keyboard coming into it (Tab, F6, the pane opening) finds its
    // current row selected, the first when there is none, so that Enter applies the row
    // shown and Down goes on from it. Enter on the list presses 选定 itself: a pane inside the
    // budget window is no dialog window of its own, so its default button is lost once the
    // focus passed over a button (and the material pane's 选定 is hidden).
    bool eventFilter(QObject* watched, QEvent* event) override;

    CVordDoc* budget() const;

    shell::CChildFrame* frame_;
    UiProjectQuestions questions_;
    LibrarySelection selection_;
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLineEdit* description_ = nullptr;
    QComboBox* library_ = nullptr;
    QSplitter* sides_ = nullptr;      // the vertical bar between the tree and the list
    QSplitter* listOverText_ = nullptr;  // the horizontal bar between the list and the description
};

class DeSelectDlg : public LibraryPane {
    Q_OBJECT
public:
    explicit DeSelectDlg(shell::CChildFrame* frame, QWidget* parent = nullptr);

    // 选定, Enter, a double click: the selected norm is appended to the unit project the norm
    // page shows, with an id of the budget's own, and the page takes it in. Without the norm
    // page, a current unit project or a selected norm nothing happens.
    void onOk() override;
    void OnApplyNorm();

protected:
    std::string defaultLibraryCode() const override;
    std::vector<std::string> rowTexts(const de& row) const override;
    const std::vector<ListColumn>& columns() const override { return kNormListColumns; }
    int paneId() const override;
};

class ZcSelectDlg : public fw::WithCommands<ZcSelectDlg, LibraryPane> {
    Q_OBJECT
public:
    explicit ZcSelectDlg(shell::CChildFrame* frame, QWidget* parent = nullptr);

    static const fw::CommandTable& commands();

    // 选定 (the hidden default button, Enter): applies the selected material to the target
    // the budget window shows; says so when there is none.
    void onOk() override;
    void OnApplyMaterial();
    // 查询.
    void OnSearch();
    // 目录 (0) shows the tree, 查询 (1) the search controls; the list keeps its rows.
    void showMode(int tab);

    // The view the material goes to (tests put one of their own); by default the view of
    // the budget window in front.
    std::function<fw::ViewBase*()> findTargetView;

protected:
    std::string defaultLibraryCode() const override;
    std::vector<std::string> rowTexts(const de& row) const override;
    const std::vector<ListColumn>& columns() const override { return kMaterialListColumns; }
    int paneId() const override;

private:
    fw::ViewBase* targetView() const;

    QTabBar* tabs_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QCheckBox* shownOnly_ = nullptr;
};

// Registers the dialogs of docking panes 129 and 130 with the budget window.
void registerLibraryPanes();

// The text the material pane shows when the budget window shows nothing that takes materials.
inline constexpr const char* kNoMaterialTarget =
    "当前窗口不能套用装材。\n请先打开单位工程的[定额]页、杆塔的[基础装材]或[杆塔装材]页、金具装材或装材表。";

}  // namespace lumo::project
