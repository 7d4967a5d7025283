// The engine's viewer controls on Qt, as the report printing dialog hosts them: the print
// viewer (pages with a toolbar) and the display viewer (the rows in a table whose column
// widths can be dragged). The designer is ReportDesignerDialog.h.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <memory>

#include "report/PreviewNavigator.h"
#include "report/ReportOutput.h"
#include "report/ReportPreviewDialog.h"
#include "report/ReportViewer.h"

class QLabel;
class QScrollArea;
class QTableView;
class QToolBar;

namespace report {

class PrintViewerWidget : public QWidget, public PrintViewerState {
    Q_OBJECT
public:
    explicit PrintViewerWidget(QWidget* parent = nullptr);
    ~PrintViewerWidget() override;

    int pageCount() const override;
    const PreviewNavigator& navigator() const { return navigator_; }
    PageView* pageView() const { return view_; }
    // The page shown, in its scroll area: where the page keys turn the pages.
    QScrollArea* pageArea() const { return scroll_; }
    // Builds the toolbar of the applied item kinds (see PrintViewerState).
    void rebuildToolbar();
    // Runs the command of a toolbar item kind.
    void runItem(int kind);
    // Stops counting the pages (another window is about to break the same layout into pages;
    // refresh() starts anew).
    void stopCounting() { counter_.start(nullptr); }

protected:
    void shown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    void pagesCounted(bool done);
    void showPageFocus();
    PreviewNavigator navigator_;
    std::shared_ptr<Report> layout_;  // what pages_ draws, kept while it is shown
    std::unique_ptr<ReportPages> pages_;
    PageCounter counter_;
    QToolBar* toolbar_;
    QLabel* pageText_ = nullptr;
    QScrollArea* scroll_;
    PageView* view_;
};

// The rows of the last generation as a table model, read on demand.
class LayoutTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    void setReport(const ReportObject* report);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ReportObject* report_ = nullptr;
    std::vector<QString> captions_;
};

class DisplayViewerWidget : public QWidget, public DisplayViewerState {
    Q_OBJECT
public:
    explicit DisplayViewerWidget(QWidget* parent = nullptr);
    QTableView* table() const { return table_; }

protected:
    void shown() override;

private:
    LayoutTableModel model_;
    QTableView* table_;
    bool filling_ = false;
};

}  // namespace report
