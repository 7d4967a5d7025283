#include "report/ReportWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "fw/CommandBars.h"
#include "fw/UiService.h"
#include "report/XlsxExport.h"

namespace report {

// ------------------------------------------------------------------ print viewer

namespace {
// The frame round the page, in the text colour while the page has the keyboard.
constexpr int kPageFrameWidth = 2;
}  // namespace

PrintViewerWidget::PrintViewerWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    toolbar_ = new QToolBar(this);
    layout->addWidget(toolbar_);
    view_ = new PageView;
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The page takes the keyboard (Tab, a click) for its page keys, and shows that it has it
    // in a frame round it, as a grid frames its cell.
    scroll_->setFocusPolicy(Qt::StrongFocus);
    scroll_->setFrameStyle(QFrame::Box | QFrame::Plain);
    scroll_->setForegroundRole(QPalette::WindowText);  // the frame's, which the dark background would make light
    scroll_->setLineWidth(kPageFrameWidth);
    scroll_->installEventFilter(this);
    showPageFocus();
    layout->addWidget(scroll_);
    connect(&counter_, &PageCounter::counted, this, &PrintViewerWidget::pagesCounted);
}

PrintViewerWidget::~PrintViewerWidget() {
    counter_.start(nullptr);
    view_->setPages(nullptr);
}

bool PrintViewerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) showPageFocus();
    return QWidget::eventFilter(watched, event);
}

void PrintViewerWidget::showPageFocus() {
    QPalette palette = scroll_->palette();
    palette.setColor(QPalette::WindowText, scroll_->hasFocus() ? QApplication::palette().color(QPalette::WindowText)
                                                               : QApplication::palette().color(QPalette::Mid));
    scroll_->setPalette(palette);
}

int PrintViewerWidget::pageCount() const { return running() && pages_ ? pages_->pageCount() : 0; }

void PrintViewerWidget::shown() {
    counter_.start(nullptr);
    view_->setPages(nullptr);
    pages_.reset();
    layout_.reset();
    if (running() && report() && report()->layout()) {
        layout_ = report()->sharedLayout();
        pages_ = std::make_unique<ReportPages>(*layout_, pageSizeOf(*report()));
        view_->setPages(pages_.get());
        navigator_.setPageCount(pages_->pagesKnown());
    } else {
        navigator_.setPageCount(1);
    }
    showCurrent();
    counter_.start(pages_.get());
}

void PrintViewerWidget::pagesCounted(bool done) {
    if (!pages_) return;
    navigator_.setPageCount(pages_->pagesKnown());
    if (done) view_->pageCountKnown();
    showCurrent();
}

void PrintViewerWidget::showCurrent() {
    view_->showPage(navigator_.page(), navigator_.zoom());
    if (pageText_) pageText_->setText(QString::fromStdString(navigator_.pageText()));
}

namespace {

// The items of the bar with the keys that reach them, as the main window's commands have
// theirs: Ctrl+P prints and Ctrl++ and Ctrl+- zoom; the page keys turn the pages while the
// keyboard is in the page shown (in the report list they keep their own meaning); the
// commands without a key of their own have an access key (Alt and the letter underlined).
struct BarItem {
    int kind;
    const char* text;
    QKeySequence::StandardKey standard;
    QKeySequence key;
    bool inPage;  // the key works while the keyboard is in the page shown
};

const BarItem kBarItems[] = {
    {2, "打印(&P)", QKeySequence::Print, {}, false},
    {3, "页面设置(&U)", QKeySequence::UnknownKey, {}, false},
    {4, "导出PDF(&D)", QKeySequence::UnknownKey, {}, false},
    {5, "导出Excel(&E)", QKeySequence::UnknownKey, {}, false},
    {7, "首页", QKeySequence::UnknownKey, QKeySequence(Qt::Key_Home), true},
    {8, "上一页", QKeySequence::UnknownKey, QKeySequence(Qt::Key_PageUp), true},
    {9, "下一页", QKeySequence::UnknownKey, QKeySequence(Qt::Key_PageDown), true},
    {10, "末页", QKeySequence::UnknownKey, QKeySequence(Qt::Key_End), true},
    {11, "放大", QKeySequence::ZoomIn, {}, false},
    {12, "缩小", QKeySequence::ZoomOut, {}, false},
    {13, "关闭", QKeySequence::UnknownKey, {}, false},
};

}  // namespace

void PrintViewerWidget::rebuildToolbar() {
    // The items of a bar filled before go with their keys.
    for (QAction* a : toolbar_->actions())
        if (!qobject_cast<QWidgetAction*>(a)) delete a;
    toolbar_->clear();
    pageText_ = nullptr;
    for (int kind : toolbar()) {
        if (kind == 1) {
            toolbar_->addSeparator();
            continue;
        }
        if (kind == 14) {
            pageText_ = new QLabel(toolbar_);
            toolbar_->addWidget(pageText_);
            continue;
        }
        for (const BarItem& item : kBarItems) {
            if (item.kind != kind) continue;
            const QString text = QString::fromUtf8(item.text);
            QAction* a = toolbar_->addAction(text);
            QList<QKeySequence> keys = QKeySequence::keyBindings(item.standard);
            if (!item.key.isEmpty()) keys.append(item.key);
            // The access key is the action's own, so that it works also while the button
            // waits in the bar's overflow of a narrow window; the button only shows it
            // underlined (a second key of the same letter would make both ambiguous).
            if (const QKeySequence access = QKeySequence::mnemonic(text); !access.isEmpty()) keys.append(access);
            a->setShortcuts(keys);
            a->setIconText(text);
            if (auto* button = qobject_cast<QAbstractButton*>(toolbar_->widgetForAction(a))) button->setShortcut({});
            QString tip = fw::plainCaption(text);
            if (!keys.isEmpty()) tip += QStringLiteral(" (%1)").arg(keys.front().toString(QKeySequence::NativeText));
            a->setToolTip(tip);
            if (item.inPage) {
                a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                scroll_->addAction(a);
            }
            connect(a, &QAction::triggered, this, [this, kind] { runItem(kind); });
        }
    }
    showCurrent();
}

void PrintViewerWidget::runItem(int kind) {
    switch (kind) {
    case 2: {
        // The job turns the printing dialog off while it runs, and with it a window over the
        // dialog (the stand-alone preview), whose keyboard then goes to none: it comes back.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        if (report()) report()->print(true);
        if (focus && focus->window() == window() && focus->isEnabled() && QApplication::focusWidget() != focus)
            focus->setFocus(Qt::OtherFocusReason);
        break;
    }
    case 3:
        if (report() && report()->choosePaper()) refresh();
        break;
    case 4:
    case 5: {
        if (!report() || !report()->layout()) return;
        // What cannot be exported is said before a file name is asked for.
        if (const std::string refusal = kind == 5 ? xlsxExportRefusal(*report()->layout()) : std::string();
            !refusal.empty()) {
            fw::messageBox(QString::fromStdString(refusal), QString(), fw::Buttons::Ok, fw::Icon::Error, this);
            return;
        }
        fw::FileRequest request;
        request.filter = kind == 4 ? QStringLiteral("PDF文件 (*.pdf)|*.pdf||") : QStringLiteral("Excel文件 (*.xlsx)|*.xlsx||");
        request.defaultSuffix = kind == 4 ? QStringLiteral("pdf") : QStringLiteral("xlsx");
        request.proposedName = QString::fromStdString(report()->title);
        QString path;
        if (!fw::ui().saveFileName(request, path, this)) return;
        std::string error;
        const bool ok = kind == 4 ? exportPdf(*report()->layout(), pageSizeOf(*report()), path.toStdString(),
                                              QString::fromStdString(report()->title), error)
                                  : exportToXlsx(*report()->layout(), path.toStdString(), error);
        if (!ok) fw::messageBox(QString::fromStdString(error), QString(), fw::Buttons::Ok, fw::Icon::Error, this);
        break;
    }
    case 7:
        if (navigator_.first()) showCurrent();
        break;
    case 8:
        if (navigator_.previous()) showCurrent();
        break;
    case 9:
        if (navigator_.next()) showCurrent();
        break;
    case 10:
        counter_.finish();
        if (navigator_.last()) showCurrent();
        break;
    case 11:
        if (navigator_.zoomIn()) showCurrent();
        break;
    case 12:
        if (navigator_.zoomOut()) showCurrent();
        break;
    case 13:
        if (QWidget* w = window()) w->close();
        break;
    default: break;
    }
}

// ------------------------------------------------------------------ display viewer

void LayoutTableModel::setReport(const ReportObject* report) {
    beginResetModel();
    report_ = report;
    captions_.clear();
    if (report_ && report_->layout()) {
        const DetailGrid* grid = report_->detailGrid();
        for (const std::string& name : report_->generatedColumns()) {
            const ColumnTitle* t = grid ? const_cast<DetailGrid*>(grid)->titleOf(name) : nullptr;
            captions_.push_back(QString::fromStdString(t ? t->text : name));
        }
    }
    endResetModel();
}

int LayoutTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !report_ || !report_->layout()) return 0;
    return static_cast<int>(std::min<std::size_t>(report_->layout()->RowCount(), 0x7FFFFFFF));
}

int LayoutTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant LayoutTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !report_ || !report_->layout()) return {};
    return QString::fromStdString(report_->layout()->GetCellText(index.row(), index.column()));
}

QVariant LayoutTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && static_cast<std::size_t>(section) < captions_.size() ? captions_[static_cast<std::size_t>(section)] : QVariant();
}

DisplayViewerWidget::DisplayViewerWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    table_ = new QTableView(this);
    table_->setModel(&model_);
    layout->addWidget(table_);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (filling_ || !report()) return;
        const auto& names = report()->generatedColumns();
        if (section < 0 || static_cast<std::size_t>(section) >= names.size()) return;
        setEditedWidth(names[static_cast<std::size_t>(section)], size * 2.54 / std::max(1, logicalDpiX()));
    });
}

void DisplayViewerWidget::shown() {
    filling_ = true;
    model_.setReport(running() ? report() : nullptr);
    if (running() && report())
        if (const DetailGrid* grid = report()->detailGrid()) {
            const auto& names = report()->generatedColumns();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (const Column* c = grid->columnByName(names[i]))
                    table_->setColumnWidth(static_cast<int>(i), static_cast<int>(c->width / 2.54 * logicalDpiX()));
        }
    filling_ = false;
}

}  // namespace report
