/*
 * Carries a generation from the choice of a library section to changed norm rows, with
 * runBudgetGeneration holding the steps together. YsGenDlg loads a library into a tree and hands
 * out the chosen section and the mode; YsGenProgressDlg then computes the rows on a worker thread;
 * the target is changed only after that dialog has closed. The worker reads a snapshot of the line
 * data and shares just the cancel flag and the result with the UI thread, which reads the result
 * after joining the worker. A run cancelled after its first row is applied like a complete one.
 */
#include "project/BudgetGeneration.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/SelectionIds.h"
#include "project/YsGenDlg.h"

namespace lumo::project {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Item data role under which column 0 of each tree item keeps the address of its LibraryNode,
// stored as a quintptr.
constexpr int kNodeRole = Qt::UserRole + 1;

// Adds the nodes below `node` depth first. The items keep addresses into the library's own tree,
// so the loop must go by reference, and the items must be cleared once another library replaces
// that tree.
void addNodes(QTreeWidgetItem* parent, const LibraryNode& node) {
    for (const LibraryNode& child : node.children) {
        auto* item = new QTreeWidgetItem(parent, {qs(child.caption)});
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(&child)));
        addNodes(item, child);
        item->setExpanded(true);
    }
}

// The formulas that could not be computed, one a line (at most 20 shown).
std::string failureList(const CalcFailures& failures) {
    std::string text;
    // With 25 failures, 20 lines are written and a line of dots follows; with exactly 20 there are
    // no dots. Each line starts with its own line break, so the list can be put straight after an
    // introducing sentence.
    const std::size_t shown = std::min<std::size_t>(failures.size(), 20);
    for (std::size_t i = 0; i < shown; ++i) {
        const CalcFailure& f = failures[i];
        text += "\n" + f.owner + " " + f.field + "“" + f.formula + "”：" + f.message;
    }
    if (failures.size() > shown) text += "\n……";
    return text;
}

}  // namespace

// ---------------------------------------------------------------- YsGenDlg

YsGenDlg::YsGenDlg(QWidget* parent)
    : DialogBase(parent, IDD_BUDGET_GENERATION), questions_(this), selection_(LibraryKind::Generation, questions_) {
    setWindowTitle(QStringLiteral("生成预算"));
    library_ = new QComboBox(this);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    auto* way = new QGroupBox(QStringLiteral("生成方式"), this);
    append_ = new QRadioButton(QStringLiteral("追加生成"), way);
    regenerate_ = new QRadioButton(QStringLiteral("重新生成"), way);
    auto* wayLayout = new QHBoxLayout(way);
    wayLayout->addWidget(append_);
    wayLayout->addWidget(regenerate_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("生成预算"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);

    auto* libraryRow = new QHBoxLayout;
    libraryRow->addWidget(new QLabel(QStringLiteral("生成时套用的定额库"), this));
    libraryRow->addWidget(library_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(libraryRow);
    layout->addWidget(tree_, 1);
    layout->addWidget(way);
    layout->addWidget(buttons);
    resize(420, 460);

    addControl(IDC_GENERATION_LIBRARY, library_);
    addControl(IDC_GENERATION_TREE, tree_);
    addControl(IDC_GENERATION_APPEND, append_);
    addControl(IDC_GENERATION_REGENERATE, regenerate_);
    addControl(fw::IDOK, ok);
    addControl(fw::IDCANCEL, cancel);
    // activated comes from a choice by the user only, not from setCurrentIndex. So onInitDialog
    // has to call LoadLibrary itself, and LoadLibrary can put the old entry back without starting
    // another load.
    connect(library_, &QComboBox::activated, this, [this] { LoadLibrary(); });
}

YsGenDlg::~YsGenDlg() = default;

bool YsGenDlg::onInitDialog() {
    for (const LibraryEntry& entry : selection_.entries()) library_->addItem(qs(entry.name));
    (m_nGenMode == 1 ? regenerate_ : append_)->setChecked(true);
    if (library_->count() > 0) {
        library_->setCurrentIndex(0);
        LoadLibrary();
    }
    return true;
}

// Loads the library chosen in the combo box and rebuilds the tree from it. When loading fails, the
// tree and the choice stay as they were and only the combo box is set back.
void YsGenDlg::LoadLibrary() {
    if (!selection_.loadEntry(library_->currentIndex())) {
        // The library shown stays, and so does its name.
        library_->setCurrentIndex(library_->findText(qs(selection_.currentName())));
        return;
    }
    // An earlier choice points into the library that has just been replaced, so it is dropped
    // together with the tree items that hold addresses of its nodes.
    m_pChosenXm = nullptr;
    tree_->clear();
    for (const LibraryNode& chapter : selection_.tree()) {
        auto* item = new QTreeWidgetItem(tree_, {qs(chapter.caption)});
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(&chapter)));
        addNodes(item, chapter);
        item->setExpanded(true);
    }
}

// Closes the dialog only with a section chosen. With no current item it does nothing, on a node
// without a section it asks for another choice, and a declined warning also leaves the dialog
// open.
void YsGenDlg::onOk() {
    m_nGenMode = regenerate_->isChecked() ? 1 : 0;
    QTreeWidgetItem* item = tree_->currentItem();
    // Cleared first, so that each early return below leaves no choice behind from an earlier
    // attempt.
    m_pChosenXm = nullptr;
    if (!item) return;
    const auto* node = reinterpret_cast<const LibraryNode*>(item->data(0, kNodeRole).value<quintptr>());
    if (!node || !node->section) {
        questions_.showMessage("请选择要生成的单位工程", "");
        return;
    }
    if (m_nGenMode == 1 && m_pTarget) {
        // Regenerating deletes rows, so the number at stake is named first: with 12 generated rows
        // the question says 12, with none there is no question. Without m_pTarget nothing can be
        // counted and the question is left out.
        const int earlier = CountGeneratedNorms(*m_pTarget);
        if (earlier > 0 &&
            !questions_.askOkCancel("重新生成将先删除此前自动生成的" + std::to_string(earlier) +
                                        "行定额（含分隔行），再套用新生成的定额。\n是否继续？",
                                    "生成预算"))
            return;
    }
    m_pChosenXm = node->section;
    endDialog(fw::IDOK);
}

// ---------------------------------------------------------------- YsGenProgressDlg

YsGenProgressDlg::YsGenProgressDlg(const QString& title, bool cancellable, QWidget* parent)
    : WithCommands(parent, IDD_GENERATION_PROGRESS), m_strTitle(title), m_bCancellable(cancellable) {
    progress_ = new QProgressBar(this);
    auto* status = new QLabel(this);
    auto* start = new QPushButton(QStringLiteral("开始生成"), this);
    start->hide();
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addWidget(ok_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progress_);
    layout->addWidget(status);
    layout->addLayout(buttons);
    resize(360, 120);
    addControl(IDC_GENERATION_PROGRESS, progress_);
    addControl(IDC_GENERATION_STATUS, status);
    addControl(IDC_GENERATION_START, start);
    addControl(fw::IDOK, ok_);
    addControl(fw::IDCANCEL, cancelButton_);
    ok_->setEnabled(false);
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    // The work starts from a timer tick, thus from the dialog's running event loop and not from
    // inside onInitDialog. The timer is stopped before startWork so that the work starts once.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!m_bReady) return;
        timer_->stop();
        startWork();
    });
}

// Raises the flag that GenerateNorms was given, so that a computation still running is told to
// stop when the dialog goes away.
YsGenProgressDlg::~YsGenProgressDlg() { cancel_ = true; }

const fw::CommandTable& YsGenProgressDlg::commands() {
    static const fw::CommandTable table = handlers().onUpdate(fw::IDOK, &YsGenProgressDlg::onUpdateOk);
    return table;
}

bool YsGenProgressDlg::onInitDialog() {
    progress_->setRange(0, m_pLibXm ? m_pLibXm->Ade.count() : 0);
    progress_->setValue(0);
    setWindowTitle(m_strTitle);
    cancelButton_->setVisible(m_bCancellable);
    timer_->start();
    m_bReady = true;
    return true;
}

// Starts the computation, or ends the dialog at once when the section or the document is missing.
// In that case the result stays as it was constructed.
void YsGenProgressDlg::startWork() {
    if (!m_pLibXm || !m_pDoc) {
        workEnded();
        return;
    }
    // The copy is made here, on the budget's thread; the worker then touches nothing of it.
    snapshot_ = std::make_unique<LineSnapshot>(*m_pDoc);
    worker_.start(
        [this] {
            // Runs on the worker thread. cancel_ is passed by address so that a cancel from the UI
            // thread reaches the running computation. m_onRowDone is called on this thread too,
            // while the progress bar, being a widget, is set through a call posted to the UI
            // thread.
            result_ = GenerateNorms(*m_pLibXm, snapshot_->data(), &cancel_, [this](int done) {
                if (m_onRowDone) m_onRowDone(done);
                fw::postToUiThread(this, [this, done] { progress_->setValue(done); });
            });
            fw::postToUiThread(this, [this] { workEnded(); });
        },
        this, [this] { workEnded(); });
}

// The one way out of the dialog, for a full run, a cancelled one and one that never started. The
// join comes before finished_ is set, so whoever sees finished() true can take the result with no
// worker still writing it.
void YsGenProgressDlg::workEnded() {
    worker_.join();
    finished_ = true;
    ok_->setEnabled(true);
    if (!hasEnded()) endDialog(fw::IDOK);
}

void YsGenProgressDlg::onOk() {
    if (finished_ && !hasEnded()) endDialog(fw::IDOK);
}

void YsGenProgressDlg::onUpdateOk(fw::CommandState& state) { state.enable(finished_); }

// Cancelling a running computation only raises the flag. The dialog stays open until the worker
// has come to its end and workEnded closes it, so the rows computed up to then are not lost.
void YsGenProgressDlg::onCancel() {
    if (m_bCancellable) cancel_ = true;
    // Not started yet: nothing to wait for.
    if (!worker_.joinable() && !finished_ && m_bReady) {
        // Without this a later tick would still call startWork after the dialog has ended.
        timer_->stop();
        workEnded();
    }
}

// ---------------------------------------------------------------- the command

bool runBudgetGeneration(QWidget* parent, CVordDoc& doc, xm& target) {
    // Stays in scope to the end of the function, because the chosen section comes from the library
    // this dialog has loaded and the progress dialog computes from it.
    YsGenDlg choice(parent);
    choice.m_pTarget = &target;
    if (choice.doModal() != fw::IDOK || !choice.m_pChosenXm) return false;

    YsGenProgressDlg progress(QStringLiteral("预算自动生成"), true, parent);
    progress.m_pLibXm = choice.m_pChosenXm;
    progress.m_pDoc = &doc;
    progress.doModal();
    if (!progress.finished()) return false;
    GeneratedNorms generated = progress.takeResult();
    // Cancelled before the first row: nothing was computed, nothing changes.
    if (generated.done == 0) return false;
    const GenerationMode mode = choice.m_nGenMode == 1 ? GenerationMode::Regenerate : GenerationMode::Append;
    // The first change to the target. Everything before this line can be left without a trace in
    // the budget.
    const GenerationResult result = ApplyGeneratedNorms(doc, target, std::move(generated.rows), mode);
    if (!generated.failures.empty())
        fw::messageBox(qs("以下生成公式或条件无法计算，公式无法计算的定额没有套用，请检查生成库：" +
                          failureList(generated.failures)),
                       QString(), fw::Buttons::Ok, fw::Icon::Warning, parent);
    // Removed rows alone count as a change: a regeneration that deletes 12 rows and appends none
    // still returns true.
    return result.removed > 0 || result.appended > 0;
}

}  // namespace lumo::project
