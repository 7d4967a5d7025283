/*
 * Builds the report printing window and its helper dialogs in Qt and ties them to the logic behind
 * them. The main dialog owns the report object and viewers, passes user actions to the controller,
 * and serves as the controller's way of asking questions and showing messages. After a command it
 * redraws its lists, tab and visible page from the controller's state, with a flag that keeps its
 * own signal handlers quiet meanwhile. The helper dialogs choose a print object, fee rates,
 * printed columns or run settings, and their callers read the result only after OK.
 */
#include "report/ReportPrintDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "report/ReportDesignerDialog.h"
#include "controls/FormatRichEdit.h"
#include "controls/OptionTree.h"

namespace report {

namespace {

// Model strings are UTF-8, which is what fromStdString expects.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Registers the button under its id, through which the command table finds its handler.
// Auto-default is switched off so that Return does not press whichever button happens to be near
// the focus.
QPushButton* button(fw::DialogBase& dialog, int id, const char* text, QLayout* into) {
    auto* b = new QPushButton(QString::fromUtf8(text), &dialog);
    b->setAutoDefault(false);
    dialog.addControl(id, b);
    into->addWidget(b);
    return b;
}

// The size of a dialog laid out in dialog units (a quarter of the average character width
// across, an eighth of the character height down) in the dialog's font.
QSize dialogUnits(const QWidget& dialog, int across, int down) {
    // The added halves round to the nearest pixel. With an average character 6 wide and a font 13
    // high, 519 by 355 units give (3114 + 2) / 4 = 779 by (4615 + 4) / 8 = 577 pixels.
    const QFontMetrics metrics(dialog.font());
    const int average = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) + 26) / 52;
    return {(across * average + 2) / 4, (down * metrics.height() + 4) / 8};
}

// Whether a line edit must cut its text: the text is wider than the room inside its frame
// and margins (less the few pixels the field keeps clear at each side, so that a text that
// only just fits counts as cut).
bool cutsText(const QLineEdit& edit) {
    // QLineEdit keeps its own initStyleOption protected, so the option is filled in by hand here,
    // with the frame width the style would use.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.features = QStyleOptionFrame::None;
    const QRect room =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
    constexpr int kClear = 3;
    // With a room of 100 pixels, a text wider than 94 counts as cut.
    return edit.fontMetrics().horizontalAdvance(edit.text()) > room.width() - 2 * kClear;
}

}  // namespace

// ------------------------------------------------------------------ ReportPrintDlg

ReportPrintDlg::ReportPrintDlg(lumo::CVordDoc& doc, QWidget* parent)
    : WithCommands(parent, 301), doc_(doc), host_(this), formats_(lumo::g_report_PageNoValues) {
    setWindowTitle(QStringLiteral("报表打印"));
    setSizeGripEnabled(true);
    // The report reaches the printer through this host, so it is set before the controller gets
    // the report.
    report_.setPrinterHost(&host_);

    auto* root = new QHBoxLayout(this);
    // The lists keep a column of their own; the report takes the rest of the window.
    auto* leftPane = new QWidget(this);
    // The width limit and the stretch of 0 make any extra window width go to the report side,
    // which is added with a stretch of 1.
    leftPane->setMaximumWidth(380);
    auto* left = new QVBoxLayout(leftPane);
    left->setContentsMargins(0, 0, 0, 0);
    root->addWidget(leftPane, 0);

    auto* reportGroup = new QGroupBox(QStringLiteral("报表列表"), this);
    auto* reportBox = new QVBoxLayout(reportGroup);
    reports_ = new QListWidget(reportGroup);
    addControl(kReportList, reports_);
    reportBox->addWidget(reports_);
    auto* reportButtons = new QGridLayout;
    reportBox->addLayout(reportButtons);
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    reportButtons->addLayout(row1, 0, 0);
    reportButtons->addLayout(row2, 1, 0);
    // Adding, deleting and reloading report entries is not offered: the buttons stay grey.
    for (auto [id, text] : {std::pair{kAddReport, "增加"}, std::pair{kDeleteReport, "删除"}, std::pair{kReloadReport, "重新载入"}})
        button(*this, id, text, row1)->setEnabled(false);
    // These buttons have entries in the command table, unlike the three greyed ones above, which
    // have no handler at all.
    button(*this, kAddJob, "加入打印列表", row1);
    button(*this, kDesigner, "报表设计器", row2);
    button(*this, kPreview, "独立预览窗口", row2);
    button(*this, kSaveFormat, "另存报表格式", row2);
    button(*this, kSaveFile, "另存报表文件", row2);
    left->addWidget(reportGroup, 1);

    auto* jobGroup = new QGroupBox(QStringLiteral("连续打印任务列表"), this);
    auto* jobBox = new QVBoxLayout(jobGroup);
    jobs_ = new QListWidget(jobGroup);
    addControl(kJobList, jobs_);
    jobBox->addWidget(jobs_);
    auto* jobButtons = new QHBoxLayout;
    jobBox->addLayout(jobButtons);
    button(*this, kCheckAll, "全选", jobButtons);
    button(*this, kDeleteJob, "删除", jobButtons);
    button(*this, kClearJobs, "清空", jobButtons);
    button(*this, kJobUp, "↑", jobButtons);
    button(*this, kJobDown, "↓", jobButtons);
    button(*this, kBatchPrint, "连续打印", jobButtons);
    left->addWidget(jobGroup, 1);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);
    auto* bar = new QHBoxLayout;
    right->addLayout(bar);
    button(*this, kPrintColumns, "设置打印列", bar);
    button(*this, kPageNumbers, "设置页码", bar);
    // The combo's index is handed to the controller as the format index, so its entries must stay
    // in the order of the page formats.
    format_ = new QComboBox(this);
    format_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addControl(kPageFormat, format_);
    bar->addWidget(format_);
    bar->addWidget(new QLabel(QStringLiteral("起始页号"), this));
    startPage_ = new QSpinBox(this);
    // The ranges of both spin boxes equal the limits setPageNumbers clamps to, so what is typed
    // here is used unchanged.
    startPage_->setRange(1, 100);
    addControl(kStartPage, startPage_);
    bar->addWidget(startPage_);
    bar->addWidget(new QLabel(QStringLiteral("总页数"), this));
    totalPages_ = new QSpinBox(this);
    totalPages_->setRange(0, 100);
    totalPages_->setSpecialValueText(QStringLiteral("自动"));  // 0: the report's own pages
    addControl(kTotalPages, totalPages_);
    bar->addWidget(totalPages_);
    bar->addStretch(1);

    tabs_ = new QTabBar(this);
    // The order matters: index 0 is taken as the preview and index 1 as the layout, both in the
    // tab handler and in showState.
    tabs_->addTab(QStringLiteral("预览"));
    tabs_->addTab(QStringLiteral("浏览及布局"));
    tabs_->setExpanding(false);
    addControl(kTabs, tabs_);
    right->addWidget(tabs_);

    // Preview, table and notes editor share one place; showState brings forward the one the
    // controller names.
    stack_ = new QStackedWidget(this);
    printViewer_ = new PrintViewerWidget(stack_);
    displayViewer_ = new DisplayViewerWidget(stack_);
    notes_ = new lumo::CFormatRichEdit(stack_);
    stack_->addWidget(printViewer_);
    stack_->addWidget(displayViewer_);
    stack_->addWidget(notes_);
    addControl(kPrintViewer, printViewer_);
    addControl(kDisplayViewer, displayViewer_);
    addControl(kNotes, notes_);
    right->addWidget(stack_, 1);

    // The list shows the keys while formats_ holds the values given to the controller; the two are
    // matched by index.
    for (const std::string& key : lumo::g_report_PageNoKeys) format_->addItem(q(key));
    if (format_->count() > 0) format_->setCurrentIndex(0);

    // Comes after the viewers and the notes editor, which the controller refers to directly or
    // through this dialog, and before the connections below that call it. Its initialize waits for
    // onInitDialog.
    controller_ = std::make_unique<ReportPrintController>(&doc_, report_, *printViewer_, *displayViewer_, *this, formats_);
    // The lists, buttons and a readable page need the dialog's first size: it never gets smaller.
    setMinimumSize(dialogUnits(*this, 519, 355).expandedTo(minimumSizeHint()));

    connect(reports_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        controller_->openReport(reports_->row(item));
        showState();
    });
    // The filter handles Return and the first focus in the report list, which the list's signals
    // connected here do not cover.
    reports_->installEventFilter(this);
    connect(jobs_, &QListWidget::currentRowChanged, this, [this](int row) {
        // fillLists clears and reselects rows, which emits this signal too; without the guard
        // every redraw would load a job again. A negative row means that no job is current.
        if (filling_ || row < 0) return;
        controller_->selectJob(row);
        showState();
    });
    connect(jobs_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row is read before fillLists, which deletes the item. The lists are filled again
        // because a newly chosen object may change the job's line.
        controller_->openJob(jobs_->row(item));
        fillLists();
        showState();
    });
    connect(jobs_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Setting the check marks in fillLists emits itemChanged as well; the guard keeps a redraw
        // from being taken for a click by the user.
        if (!filling_) controller_->setJobChecked(jobs_->row(item), item->checkState() != Qt::Unchecked);
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (filling_) return;
        controller_->clickTab(index == 1 ? ReportPrintController::Tab::Layout : ReportPrintController::Tab::Preview);
        // Needed even when the click is refused: with nothing shown the controller keeps the
        // preview, and this moves the tab bar back.
        showState();
    });
}

ReportPrintDlg::~ReportPrintDlg() {
    // Covers a dialog destroyed without onCancel having run, so that the notes and layout are
    // still stored.
    if (!closed_) controller_->close();
    // The controller disconnects its sink from the report as it goes, so it is destroyed here,
    // while the report and the viewers still exist.
    controller_.reset();
}

const fw::CommandTable& ReportPrintDlg::commands() {
    // Built once, on first use, and shared by every instance of the dialog; it holds method
    // pointers and no object.
    static const fw::CommandTable table = handlers()
                                              .on(kAddJob, &ReportPrintDlg::onAddJob)
                                              .on(kDesigner, &ReportPrintDlg::onDesigner)
                                              .on(kPreview, &ReportPrintDlg::onPreview)
                                              .on(kSaveFormat, &ReportPrintDlg::onSaveFormat)
                                              .on(kSaveFile, &ReportPrintDlg::onSaveFile)
                                              .on(kCheckAll, &ReportPrintDlg::onCheckAll)
                                              .on(kDeleteJob, &ReportPrintDlg::onDeleteJob)
                                              .on(kClearJobs, &ReportPrintDlg::onClearJobs)
                                              .on(kJobUp, &ReportPrintDlg::onJobUp)
                                              .on(kJobDown, &ReportPrintDlg::onJobDown)
                                              .on(kBatchPrint, &ReportPrintDlg::onBatchPrint)
                                              .on(kPageNumbers, &ReportPrintDlg::onPageNumbers)
                                              .on(kPrintColumns, &ReportPrintDlg::onPrintColumns);
    return table;
}

bool ReportPrintDlg::onInitDialog() {
    // The controller fills the viewer's toolbar first, and rebuildToolbar then makes the widgets
    // for it. The lists and the visible page follow from the controller's state.
    controller_->initialize();
    printViewer_->rebuildToolbar();
    fillLists();
    showState();
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

// Rebuilds both lists from the controller instead of patching lines, so a row number equals the
// index of its report or job. The flag is held throughout, so clearing, checking and selecting
// rows trigger no command.
void ReportPrintDlg::fillLists() {
    filling_ = true;
    reports_->clear();
    for (const std::string& name : controller_->reportNames()) reports_->addItem(q(name));
    jobs_->clear();
    const std::vector<std::string> lines = controller_->jobLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(q(lines[i]), jobs_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const lumo::PrintList* job = controller_->jobs()->job(static_cast<int>(i));
        // The check mark mirrors the job's dy flag; a change by the user goes back through
        // setJobChecked.
        item->setCheckState(job && job->dy != 0 ? Qt::Checked : Qt::Unchecked);
    }
    // Restores the selection without loading the job, since the handler is blocked. An index of -1
    // leaves no row current.
    jobs_->setCurrentRow(controller_->selectedJob());
    filling_ = false;
}

// Copies the controller's tab and visible page into the widgets. The flag stops setCurrentIndex
// from coming back as a tab click.
void ReportPrintDlg::showState() {
    filling_ = true;
    tabs_->setCurrentIndex(controller_->tab() == ReportPrintController::Tab::Layout ? 1 : 0);
    switch (controller_->shown()) {
    case ReportPrintController::Shown::PrintViewer: stack_->setCurrentWidget(printViewer_); break;
    case ReportPrintController::Shown::DisplayViewer: stack_->setCurrentWidget(displayViewer_); break;
    case ReportPrintController::Shown::NotesEditor: stack_->setCurrentWidget(notes_); break;
    }
    filling_ = false;
}

// Return on the report chosen with the keys loads it, as a double-click does; the dialog
// itself has nothing for Return to do.
bool ReportPrintDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reports_ && event->type() == QEvent::FocusIn) {
        // A click selects the row it hits; any other way in (the dialog opening, Tab) shows
        // the row Return loads selected: the current one, the first when there is none.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reports_->count() > 0 && reports_->selectedItems().isEmpty()) {
            QListWidgetItem* item = reports_->currentItem() ? reports_->currentItem() : reports_->item(0);
            reports_->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    if (watched == reports_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the number pad carries the keypad modifier, so that one is masked out; Return
        // with Ctrl, Alt or Shift goes on to the normal handling.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Return loads only a row that is both current and selected, so nothing is opened that
            // is not visibly marked.
            if (QListWidgetItem* item = reports_->currentItem(); item && item->isSelected()) {
                controller_->openReport(reports_->row(item));
                showState();
            }
            // The key is swallowed even when no row was loaded, so it does not travel on to the
            // dialog.
            return true;
        }
    }
    return WithCommands::eventFilter(watched, event);
}

// The flag makes the controller close once, whether the dialog ends here, through the window's
// close button or in the destructor.
void ReportPrintDlg::onCancel() {
    if (!closed_) {
        closed_ = true;
        controller_->close();
    }
    WithCommands::onCancel();
}

void ReportPrintDlg::closeEvent(QCloseEvent* event) {
    // The window's close button takes the same way as Cancel, so the layout and notes are kept in
    // both cases.
    onCancel();
    event->accept();
}

void ReportPrintDlg::onAddJob() {
    // The job list is filled again to show the new line; the report on show stays as it is.
    controller_->addToPrintList();
    fillLists();
}

void ReportPrintDlg::onDesigner() {
    // The designer works on the same report object, so the viewers are stopped first. The inner
    // block destroys the designer dialog before afterDesigner starts them again.
    controller_->beforeDesigner();
    {
        ReportDesignerDialog designer(report_, controller_->choice().kind, this);
        designer.doModal();
    }
    controller_->afterDesigner();
}

void ReportPrintDlg::onPreview() {
    // The preview shows the same layout: the viewer's page count would only be undone by it,
    // and is made anew after.
    printViewer_->stopCounting();
    {
        // The preview dialog puts a second viewer on the same report object; the block ends its
        // life before this dialog's viewer is refreshed.
        ReportPreviewDlg preview(report_, this);
        preview.doModal();
    }
    printViewer_->refresh();
}

void ReportPrintDlg::onSaveFormat() {
    // The new entry appears at once because the lists are read again from the budget.
    controller_->saveReportFormat();
    fillLists();
}

void ReportPrintDlg::onSaveFile() { controller_->saveReportFile(); }

void ReportPrintDlg::onCheckAll() {
    controller_->checkAllJobs();
    fillLists();
}

void ReportPrintDlg::onDeleteJob() {
    // The current row may be -1 when nothing is selected; the controller looks the job up first
    // and does nothing if there is none.
    controller_->deleteJob(jobs_->currentRow());
    fillLists();
}

void ReportPrintDlg::onClearJobs() {
    controller_->clearJobs();
    fillLists();
}

void ReportPrintDlg::onJobUp() {
    // After the move fillLists selects the line the controller remembers, so pressing the button
    // repeatedly carries the same job further up.
    controller_->moveJobUp(jobs_->currentRow());
    fillLists();
}

void ReportPrintDlg::onJobDown() {
    controller_->moveJobDown(jobs_->currentRow());
    fillLists();
}

void ReportPrintDlg::onBatchPrint() {
    // The run may change the selected job and the report on show, so both the lists and the page
    // are redrawn.
    controller_->continuousPrint();
    fillLists();
    showState();
}

void ReportPrintDlg::onPageNumbers() {
    // The three values are applied together on the button press; changing a field alone does
    // nothing to the report.
    controller_->setPageNumbers(startPage_->value(), totalPages_->value(), format_->currentIndex());
}

void ReportPrintDlg::onPrintColumns() {
    std::vector<ReportPrintController::PrintColumn> columns = controller_->printColumns();
    // An empty list means that nothing is loaded or the report has no table, so no dialog is
    // opened.
    if (columns.empty()) return;
    PrintColDlg dialog(std::move(columns), this);
    // The flags go back by position, which works because the dialog neither sorts nor removes
    // columns.
    if (dialog.doModal() == fw::IDOK) controller_->setPrintColumns(dialog.columns());
}

bool ReportPrintDlg::choosePrintObject(int kind, lumo::PrintList& choice) {
    PrintTargetDlg dialog(doc_, kind, this);
    // On Cancel the caller's record stays untouched, and the controller then leaves the loaded
    // report as it was.
    if (dialog.doModal() != fw::IDOK) return false;
    choice.CopyFrom(&dialog.result());
    return true;
}

bool ReportPrintDlg::batchSettings(BatchPrintSettings& settings) {
    // The form gets the format values, while the keys become the names in the list; a choice is
    // passed on by its index.
    BatchPrintDlg dialog(doc_, report_, formats_, lumo::g_report_PageNoKeys, this);
    if (dialog.doModal() != fw::IDOK) return false;
    settings = dialog.settings();
    return true;
}

bool ReportPrintDlg::confirmMissingObject(const std::string& message) {
    return fw::messageBox(q(message), QString::fromUtf8(kMissingObjectTitle), fw::Buttons::OkCancel, fw::Icon::Error,
                          this) == fw::IDOK;
}

std::string ReportPrintDlg::templateFileName() {
    fw::FileRequest request;
    request.title = QStringLiteral("报表格式文件另存为");
    request.filter = QStringLiteral("Lumo报表文件 (*.rpt)|*.rpt|所有文件 (*.*)|*.*||");
    QString path;
    // A cancelled file dialog gives an empty name, which saveReportFile takes as the sign to write
    // nothing.
    if (!fw::ui().saveFileName(request, path, this)) return {};
    return path.toStdString();
}

void ReportPrintDlg::showMessage(const std::string& text) {
    fw::messageBox(q(text), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
}

bool ReportPrintDlg::notesModified() const { return notes_->isModified(); }

// The editor streams GBK bytes while the budget keeps UTF-8, so the text is converted here and
// back again in setNotes. commitNotes compares this result with the stored notes.
std::string ReportPrintDlg::notesRtf() const { return lumo::gbkToUtf8(notes_->streamOutToString()); }

void ReportPrintDlg::setNotes(const std::string& rtf) {
    // A text the editor cannot take in yields a problem message, which is shown to the user
    // instead of being dropped.
    if (auto problem = notes_->streamInFromString(lumo::utf8ToGbk(rtf))) showMessage(*problem);
}

void runReportPrintDialog(lumo::CVordDoc& doc, QWidget* parent) {
    // The dialog lives for this call only; when it returns, its destructor has made sure that the
    // controller was closed.
    ReportPrintDlg dialog(doc, parent);
    dialog.doModal();
}

// ------------------------------------------------------------------ ReportPreviewDlg

ReportPreviewDlg::ReportPreviewDlg(ReportObject& report, QWidget* parent)
    : WithCommands(parent, 310), viewer_(new PrintViewerWidget(this)) {
    setWindowTitle(QStringLiteral("打印预览"));
    setSizeGripEnabled(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(viewer_);
    addControl(kPrintViewer, viewer_);
    // The viewer is attached to the caller's report object, not a copy, so the preview shows the
    // layout with edits already made to it.
    viewer_->attach(&report);
    fillReportToolbar(*viewer_);
    viewer_->rebuildToolbar();
    resize(dialogUnits(*this, 519, 355));
}

bool ReportPreviewDlg::onInitDialog() {
    setWindowState(windowState() | Qt::WindowMaximized);
    viewer_->startOnGenerated();
    return true;
}

// ------------------------------------------------------------------ PrintTargetDlg

PrintTargetDlg::PrintTargetDlg(const lumo::CVordDoc& doc, int kind, QWidget* parent)
    : WithCommands(parent, 304), form_(&doc, kind) {
    setWindowTitle(QStringLiteral("选择打印对象"));
    auto* box = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    addControl(kTree, tree_);
    box->addWidget(tree_);
    // Keeps the created items in the order of the form's nodes, so a parent index leads straight
    // to its item. This needs each parent to come before its children: a node with parent 0 takes
    // made[0].
    std::vector<QTreeWidgetItem*> made;
    for (const PrintTargetForm::Node& node : form_.nodes()) {
        QTreeWidgetItem* parentItem = node.parent < 0 ? nullptr : made[static_cast<std::size_t>(node.parent)];
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree_);
        item->setText(0, q(node.text));
        // The node's index is stored in the item, and onOk reads it back as the selected node.
        item->setData(0, Qt::UserRole, static_cast<int>(made.size()));
        made.push_back(item);
    }
    tree_->expandAll();

    // The columns kind: a radio line per material table with a check per column below it;
    // the checks of a table not chosen are dimmed.
    options_ = std::make_unique<lumo::COptionTreeData>(lumo::optionTreeBitmapLoader());
    options_->SetValue(PrintTargetForm::kTableKey, 0);
    for (const PrintTargetForm::OptionLine& line : form_.optionLines()) {
        // Check lines and radio lines differ in their bitmaps and in the enabled rule: a check
        // follows the table it stands under, a radio line is fixed.
        const bool check = line.data == PrintTargetForm::kOptionCheck;
        options_->AddItem(line.key, line.text, line.data, check ? lumo::IDB_OPTION_CHECK_ON : lumo::IDB_OPTION_RADIO_ON,
                          check ? lumo::IDB_OPTION_CHECK_OFF : lumo::IDB_OPTION_RADIO_OFF, 0,
                          check ? lumo::OPTION_ENABLED_FOLLOWS : lumo::OPTION_ENABLED_FIXED);
    }
    options_->SaveValues();
    tables_ = new lumo::COptionTree(this);
    tables_->setData(options_.get());
    addControl(kTableTree, tables_);
    box->addWidget(tables_);
    tables_->FillTree();
    // Both trees are built in every case, but exactly one is visible, depending on whether the
    // kind chooses columns or a node.
    tree_->setVisible(!form_.choosesColumns());
    tables_->setVisible(form_.choosesColumns());

    appendMaterials_ = new QCheckBox(QStringLiteral("在预算表后附装材表"), this);
    appendFees_ = new QCheckBox(QStringLiteral("在预算表后附取费表"), this);
    addControl(kAppendMaterials, appendMaterials_);
    addControl(kAppendFees, appendFees_);
    appendMaterials_->setChecked(form_.appendMaterials);
    appendFees_->setChecked(form_.appendFees);
    // The append options are shown just for kinds that offer them; hidden boxes keep the form's
    // initial values, which onOk reads back unchanged.
    appendMaterials_->setVisible(form_.showsAppendOptions());
    appendFees_->setVisible(form_.showsAppendOptions());
    box->addWidget(appendMaterials_);
    box->addWidget(appendFees_);
    box->addWidget(createOkCancel());
    // Room for the trees: the dialog's size in dialog units.
    resize(dialogUnits(*this, 212, 174).expandedTo(sizeHint()));
}

// Moves the widgets' state into the form, lets the form check it, then asks for fee rates if the
// kind needs them. The dialog ends only after all of this.
void PrintTargetDlg::onOk() {
    form_.appendMaterials = appendMaterials_->isChecked();
    form_.appendFees = appendFees_->isChecked();
    if (form_.choosesColumns()) {
        // The form fetches the values by key through this function, so it needs to know nothing of
        // the option tree.
        form_.takeOptionValues([this](const std::string& key) { return options_->GetValue(key); });
    } else {
        QTreeWidgetItem* current = tree_->currentItem();
        // With no current item the node is -1, and it is left to the form to judge that.
        form_.selectedNode = current ? current->data(0, Qt::UserRole).toInt() : -1;
    }
    lumo::PrintList result;
    // A non-empty message means the choice was not accepted: it is shown and the dialog stays open
    // for another try.
    if (std::string message = form_.accept(result); !message.empty()) {
        fw::messageBox(q(message), QString(), fw::Buttons::Ok, fw::Icon::Information, this);
        return;
    }
    if (form_.asksFeeRates()) {
        QfRateDlg rates(form_.feeRateLines(result.dxid), this);
        if (rates.doModal() == fw::IDOK) {
            result.fzcb = rates.transportScheme();
            result.fqfb = rates.installScheme();
        } else {
            // Cancelling the rates does not cancel the print object: both schemes become 0 and the
            // dialog still ends with OK.
            result.fzcb = result.fqfb = 0;
        }
    }
    // The result is filled at the very end, so a refused choice leaves no half-made record behind.
    result_.CopyFrom(&result);
    endDialog(fw::IDOK);
}

// The option tree points into the data: it goes first.
PrintTargetDlg::~PrintTargetDlg() { delete tables_; }

// ------------------------------------------------------------------ PrintColDlg

PrintColDlg::PrintColDlg(std::vector<ReportPrintController::PrintColumn> columns, QWidget* parent)
    : WithCommands(parent, 305), columns_(std::move(columns)) {
    setWindowTitle(QStringLiteral("设置打印列"));
    auto* box = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    addControl(kList, list_);
    box->addWidget(list_);
    for (const auto& column : columns_) {
        // Rows are added in the order of columns_, so a row number is also the column's index
        // there.
        auto* item = new QListWidgetItem(q(column.title), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column.visible ? Qt::Checked : Qt::Unchecked);
    }
    // Connected after the list is filled, so the initial check marks do not fire it. Each click
    // updates the dialog's own copy; Cancel discards it, as the caller reads the columns only
    // after OK.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row >= 0 && row < static_cast<int>(columns_.size()))
            columns_[static_cast<std::size_t>(row)].visible = item->checkState() != Qt::Unchecked;
    });
    box->addWidget(createOkCancel());
    resize(dialogUnits(*this, 222, 161).expandedTo(sizeHint()));
}

// ------------------------------------------------------------------ QfRateDlg

QfRateDlg::QfRateDlg(const std::vector<PrintTargetForm::FeeRateLine>& lines, QWidget* parent)
    : WithCommands(parent, 351) {
    setWindowTitle(QStringLiteral("设置取费汇总中的费率"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("工地运输、土石方费率"), this));
    transport_ = new QComboBox(this);
    box->addWidget(transport_);
    box->addWidget(new QLabel(QStringLiteral("安装费率"), this));
    install_ = new QComboBox(this);
    box->addWidget(install_);
    for (QComboBox* list : {transport_, install_}) {
        // The scheme id travels as the item's data, and the visible text is used for display
        // alone.
        for (const auto& line : lines) list->addItem(q(line.text), line.schemeId);
        // Adding the first item makes Qt select it; resetting to -1 lets both lists start without
        // a choice.
        list->setCurrentIndex(-1);
    }
    addControl(kTransport, transport_);
    addControl(kInstall, install_);
    box->addWidget(createOkCancel());
}

// No selection gives 0, the same value PrintTargetDlg stores when this dialog is cancelled.
int QfRateDlg::transportScheme() const { return transport_->currentIndex() < 0 ? 0 : transport_->currentData().toInt(); }

int QfRateDlg::installScheme() const { return install_->currentIndex() < 0 ? 0 : install_->currentData().toInt(); }

// ------------------------------------------------------------------ BatchPrintDlg

BatchPrintDlg::BatchPrintDlg(lumo::CVordDoc& doc, ReportObject& report, std::vector<std::string> formats,
                             const std::vector<std::string>& formatNames, QWidget* parent)
    : WithCommands(parent, 307), form_(doc, report, std::move(formats)) {
    setWindowTitle(QStringLiteral("连续打印"));
    auto* grid = new QGridLayout(this);
    // Makes a field, registers it under its id and returns it for the grid; show later finds the
    // fields by these ids.
    auto edit = [this](int id, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        addControl(id, e);
        return e;
    };
    grid->addWidget(new QLabel(QStringLiteral("当前打印机"), this), 0, 0);
    QLineEdit* printer = edit(kPrinter, true);
    printer->installEventFilter(this);  // its tip follows its width
    grid->addWidget(printer, 0, 1, 1, 2);
    auto* change = new QPushButton(QStringLiteral("更改..."), this);
    addControl(kChangePrinter, change);
    grid->addWidget(change, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("当前打印纸"), this), 1, 0);
    grid->addWidget(edit(kPaper, true), 1, 1, 1, 2);
    auto* paper = new QPushButton(QStringLiteral("设置..."), this);
    addControl(kPaperSetup, paper);
    grid->addWidget(paper, 1, 3);

    auto* margins = new QGroupBox(QStringLiteral("页边距 (单位:毫米)"), this);
    auto* marginGrid = new QGridLayout(margins);
    int slot = 0;
    // The four margins fill two rows of label and field pairs. Left is slot 2, so it lands in row
    // 1 with its label in column 0 and its field in column 1; bottom, slot 1, takes columns 2 and
    // 3 of row 0.
    for (auto [id, text] : {std::pair{kTop, "上"}, std::pair{kBottom, "下"}, std::pair{kLeft, "左"}, std::pair{kRight, "右"}}) {
        marginGrid->addWidget(new QLabel(QString::fromUtf8(text), margins), slot / 2, (slot % 2) * 2);
        marginGrid->addWidget(edit(id, false), slot / 2, (slot % 2) * 2 + 1);
        ++slot;
    }
    grid->addWidget(margins, 2, 0, 1, 2);

    auto* orientation = new QGroupBox(QStringLiteral("页面方向"), this);
    auto* orientationBox = new QVBoxLayout(orientation);
    auto* portrait = new QRadioButton(QStringLiteral("纵向"), orientation);
    auto* landscape = new QRadioButton(QStringLiteral("横向"), orientation);
    addControl(kPortrait, portrait);
    addControl(kLandscape, landscape);
    auto* orientationRow = new QHBoxLayout;
    orientationBox->addLayout(orientationRow);
    auto* radios = new QVBoxLayout;
    radios->addWidget(portrait);
    radios->addWidget(landscape);
    orientationRow->addLayout(radios);
    // A picture of the page as it lies; the radio chosen shows its own.
    for (auto [id, across, down] : {std::tuple{kPortraitPicture, 22, 30}, std::tuple{kLandscapePicture, 30, 22}}) {
        QPixmap page(32, 32);
        page.fill(Qt::transparent);
        QPainter painter(&page);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // The outline drawn by a one-pixel pen is one pixel larger than the rectangle given, hence
        // the - 1. For 22 by 30 it starts at (5, 1) and covers exactly 22 by 30 pixels, centred in
        // the 32 by 32 picture.
        painter.drawRect((32 - across) / 2, (32 - down) / 2, across - 1, down - 1);
        // Painting must end before the pixmap is handed to the label.
        painter.end();
        auto* picture = new QLabel(orientation);
        picture->setPixmap(page);
        addControl(id, picture);
        orientationRow->addWidget(picture);
    }
    // One connection is enough: the two radios share a parent and exclude each other, so choosing
    // portrait also toggles landscape off.
    connect(landscape, &QRadioButton::toggled, this, [this](bool on) {
        control(kLandscapePicture)->setVisible(on);
        control(kPortraitPicture)->setVisible(!on);
    });
    grid->addWidget(orientation, 2, 2, 1, 2);
    // Each report of the run prints on its own template's page: what is shown is the page of
    // the report now loaded, not something the run changes.
    for (int id : {kPaperSetup, kTop, kBottom, kLeft, kRight, kPortrait, kLandscape}) control(id)->setEnabled(false);
    auto* pageNote = new QLabel(QString::fromUtf8(kPageNote), this);
    pageNote->setWordWrap(true);
    grid->addWidget(pageNote, 3, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("打印页面"), this), 4, 0);
    auto* pages = new QComboBox(this);
    // The position in this list is the page selection stored in the form, so the order must not
    // change.
    pages->addItems({QStringLiteral("全部页面"), QStringLiteral("奇数页"), QStringLiteral("偶数页")});
    addControl(kPages, pages);
    grid->addWidget(pages, 4, 1);

    auto* numbering = new QGroupBox(QStringLiteral("页码设置"), this);
    auto* numberingGrid = new QGridLayout(numbering);
    numberingGrid->addWidget(new QLabel(QStringLiteral("页码格式"), numbering), 0, 0);
    auto* format = new QComboBox(numbering);
    for (const std::string& name : formatNames) format->addItem(q(name));
    addControl(kFormat, format);
    numberingGrid->addWidget(format, 0, 1, 1, 3);
    // These two radios have the numbering group as parent, so they exclude each other
    // independently of the orientation pair.
    auto* count = new QRadioButton(QStringLiteral("自动计算总页数"), numbering);
    auto* fixed = new QRadioButton(QStringLiteral("设定总页数"), numbering);
    addControl(kCountTotal, count);
    addControl(kFixedTotal, fixed);
    numberingGrid->addWidget(count, 1, 0, 1, 2);
    numberingGrid->addWidget(fixed, 2, 0);
    auto spin = [&](int id, int low, int high) {
        auto* s = new QSpinBox(numbering);
        s->setRange(low, high);
        addControl(id, s);
        return s;
    };
    numberingGrid->addWidget(new QLabel(QStringLiteral("共"), numbering), 2, 1);
    // The total may go down to 0 here, while the start page and the copies begin at 1.
    QSpinBox* total = spin(kTotal, 0, 1000);
    numberingGrid->addWidget(total, 2, 2);
    numberingGrid->addWidget(new QLabel(QStringLiteral("页"), numbering), 2, 3);
    numberingGrid->addWidget(new QLabel(QStringLiteral("起始页号"), numbering), 3, 0);
    numberingGrid->addWidget(spin(kStartPage, 1, 1000), 3, 1);
    numberingGrid->addWidget(new QLabel(QStringLiteral("打印份数"), numbering), 4, 0);
    numberingGrid->addWidget(spin(kCopies, 1, 100), 4, 1);
    grid->addWidget(numbering, 5, 0, 1, 4);
    // The total can be typed only while the fixed choice is on; show sets the same state when it
    // fills the dialog.
    connect(fixed, &QRadioButton::toggled, total, &QSpinBox::setEnabled);

    auto* buttons = createOkCancel();
    buttons->buttons().first()->setText(QStringLiteral("打印"));
    grid->addWidget(buttons, 6, 0, 1, 4);
}

const fw::CommandTable& BatchPrintDlg::commands() {
    static const fw::CommandTable table = handlers().on(kChangePrinter, &BatchPrintDlg::onChangePrinter);
    return table;
}

// A printer's name (or the file printed to) that the field must cut shows whole as its tip.
void BatchPrintDlg::tipPrinter() {
    auto* printer = controlAs<QLineEdit>(kPrinter);
    printer->setToolTip(cutsText(*printer) ? printer->text() : QString());
}

bool BatchPrintDlg::eventFilter(QObject* watched, QEvent* event) {
    // The tip depends on the field's width as well as its text, so it is worked out again on each
    // resize; show does it after a new text.
    if (watched == control(kPrinter) && event->type() == QEvent::Resize) tipPrinter();
    return WithCommands::eventFilter(watched, event);
}

// Fills each control from the form, both at the start and after a change of printer. Whatever the
// user typed must have been taken into the form before, or it would be overwritten.
void BatchPrintDlg::show(const BatchPrintForm& form) {
    controlAs<QLineEdit>(kPrinter)->setText(q(form.printerName));
    tipPrinter();
    controlAs<QLineEdit>(kPaper)->setText(q(form.paperName));
    controlAs<QLineEdit>(kTop)->setText(q(BatchPrintForm::marginText(form.topTenths)));
    controlAs<QLineEdit>(kBottom)->setText(q(BatchPrintForm::marginText(form.bottomTenths)));
    controlAs<QLineEdit>(kLeft)->setText(q(BatchPrintForm::marginText(form.leftTenths)));
    controlAs<QLineEdit>(kRight)->setText(q(BatchPrintForm::marginText(form.rightTenths)));
    controlAs<QRadioButton>(form.landscape ? kLandscape : kPortrait)->setChecked(true);
    // Set directly because toggled is not emitted when the landscape radio keeps its state, as
    // with a portrait page at the start; both pictures would then stay visible.
    control(kLandscapePicture)->setVisible(form.landscape);
    control(kPortraitPicture)->setVisible(!form.landscape);
    controlAs<QComboBox>(kPages)->setCurrentIndex(form.pageSelection);
    controlAs<QComboBox>(kFormat)->setCurrentIndex(form.pageFormat);
    controlAs<QRadioButton>(form.fixedTotal ? kFixedTotal : kCountTotal)->setChecked(true);
    controlAs<QSpinBox>(kTotal)->setValue(form.totalPages);
    controlAs<QSpinBox>(kTotal)->setEnabled(form.totalEditable());
    controlAs<QSpinBox>(kStartPage)->setValue(form.startPage);
    controlAs<QSpinBox>(kCopies)->setValue(form.copies);
}

// The counterpart of show for the fields the user can edit. Printer, paper, margins and
// orientation are display only and are not read back.
void BatchPrintDlg::take() {
    form_.pageSelection = controlAs<QComboBox>(kPages)->currentIndex();
    form_.pageFormat = controlAs<QComboBox>(kFormat)->currentIndex();
    form_.fixedTotal = controlAs<QRadioButton>(kFixedTotal)->isChecked();
    form_.totalPages = controlAs<QSpinBox>(kTotal)->value();
    form_.startPage = controlAs<QSpinBox>(kStartPage)->value();
    form_.copies = controlAs<QSpinBox>(kCopies)->value();
}

bool BatchPrintDlg::onInitDialog() {
    show(form_);
    return true;
}

// The printer chosen, with its options, holds for the whole run, and its copies are the
// run's; what else was typed stays.
void BatchPrintDlg::onChangePrinter() {
    // The order keeps typed values: take saves them in the form, changePrinter works on the form,
    // and show writes all of it back to the controls.
    take();
    form_.changePrinter();
    show(form_);
}

void BatchPrintDlg::onOk() {
    take();
    // The form checks the input and fills settings_; an error text is shown and leaves the dialog
    // open with everything still typed in.
    if (std::string error = form_.accept(settings_); !error.empty()) {
        fw::messageBox(q(error), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
        return;
    }
    endDialog(fw::IDOK);
}

}  // namespace report
