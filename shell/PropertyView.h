// The property-view framework: a view that shows one record through several pages of
// fields and lists, one tab per page, only the active page visible.
//
// - CPropertyViewPage: the base of every page, a dialog made as a child of the view. Its
//   controls are filled from its members when it is activated (not on its first activation:
//   its own initialisation has just filled them) and read back when it is left; a page whose
//   data do not pass their checks refuses to be left. Enter and Escape never close a page.
// - CEnableTabCtrl: the tab strip; single tabs can be disabled (greyed, and they cannot be
//   chosen). It never takes the focus: a click on it makes its view the active one of the
//   budget window, with the keyboard in the page shown, as a click into the page does.
// - CPropertyView: the view. Ctrl+Tab and Ctrl+PgDn go to the next page (after the last
//   comes the first), Ctrl+Shift+Tab and Ctrl+PgUp to the previous one, passing over
//   disabled tabs. The row commands
//   (first, previous, ... import, export, grid settings) go to the active page; one that the
//   page does not handle is disabled. Updates of the document reach every page.
//
// A subclass adds its pages in tab order when it is made (AddPage) and refreshes them in its
// initial update after calling the base:
//
//     class XmPropertyView : public fw::WithCommands<XmPropertyView, CPropertyView> {
//     public:
//         XmPropertyView() { AddPage(&m_itemPage); AddPage(&m_normPage); }
//         ...
//     };
#pragma once

#include <QIcon>
#include <QPointer>
#include <QTabBar>

#include <functional>
#include <vector>

#include "fw/DialogBase.h"
#include "fw/ScrollView.h"

class QFrame;

namespace lumo::shell {

class CPropertyView;

inline constexpr int IDC_PROPERTY_TABS = 29029;  // the view's tab strip

class CPropertyViewPage : public fw::DialogBase {
    Q_OBJECT
public:
    // `templateId` is the page's dialog number; its window title is the tab's caption.
    explicit CPropertyViewPage(int templateId = 0, QWidget* parent = nullptr);

    CPropertyView* GetView() const { return view_; }

    // Passes a change to the view (which can only raise the document's modified flag) and
    // keeps it as the page's own flag.
    virtual void SetModified(bool modified = true);
    virtual bool IsModified() const { return modified_; }
    // The page becomes active: fills the controls from the members, except on its first
    // activation. False keeps the previous page.
    virtual bool OnSetActive();
    // The page is left: takes the controls into the members; false (a failed check, whose
    // message has been shown) keeps the page active.
    virtual bool OnKillActive();
    // The view's initial update: fills the controls, then the page's update with "everything".
    virtual void OnInitialUpdate();
    // Takes the controls into the members; false when a check failed.
    virtual bool OnApply();

    // Enter and Escape do nothing on a page.
    void onOk() override {}
    void onCancel() override {}

    // The size the page was made with, which the view gives it at least.
    QSize creationSize() const { return creationSize_; }

private:
    friend class CPropertyView;

    CPropertyView* view_ = nullptr;
    bool modified_ = false;
    bool firstActivation_ = false;
    QSize creationSize_;
};

class CEnableTabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit CEnableTabCtrl(QWidget* parent = nullptr);

    // Appends a tab for the page with the caption and the image (an index into `images`, -1
    // for none).
    int AddTab(QWidget* page, const QString& text, int image, const std::vector<QIcon>& images);
    void EnableTab(int index, bool enable = true);
    bool IsTabEnabled(int index) const;

    // Asked before the person's click changes the tab; false keeps the current one.
    std::function<bool(int index)> canSelect;
    // After every click on the strip, on a tab or beside the tabs.
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> enabled_;
};

class CPropertyView : public fw::ScrollView {
    Q_OBJECT
public:
    explicit CPropertyView(QWidget* parent = nullptr);
    ~CPropertyView() override;

    // Makes the page a child of the view and adds its tab; the first page added becomes
    // active. False when the page was added before (to any view).
    bool AddPage(CPropertyViewPage* page, int image = -1);
    // Switches to the page at `index`: the active page must let itself be left and the new
    // one accept. True also when it is the active page already (neither page is asked).
    bool SetActivePage(int index);
    int GetActiveIndex() const { return active_; }
    CPropertyViewPage* GetPage(int index) const;
    int GetPageCount() const { return int(pages_.size()); }
    int EnablePage(int index, bool enable = true);
    // A page's change raises the document's modified flag; the flag is never cleared here
    // (only a save clears it).
    virtual void SetModified(bool modified = true);
    void ShowPage(CPropertyViewPage* page, bool show);
    void LayoutPage(CPropertyViewPage* page);
    std::vector<QIcon>& GetTabImageList() { return images_; }
    CEnableTabCtrl* tabStrip() const { return tabs_; }

    // Every page's initial update, in tab order.
    void onInitialUpdate() override;
    bool onCommandMessage(fw::CommandMessage& message) override;

    // Whether a command is one of the row commands the pages handle.
    static bool isRowCommand(int id);

protected:
    // The page is laid out again whenever the visible area has its new size, so that it
    // fills the view after the view is shown and after every resize.
    void viewportResized() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The person chose a tab: disabled tabs are refused, then as SetActivePage.
    bool selectFromTab(int index);
    // The person clicked the tab strip: the view becomes the active one.
    void activateFromTab();
    void layoutActive();

    CEnableTabCtrl* tabs_;
    QFrame* frame_;
    std::vector<CPropertyViewPage*> pages_;
    std::vector<QIcon> images_;
    int active_ = -1;
    bool sized_ = false;
};

}  // namespace lumo::shell
