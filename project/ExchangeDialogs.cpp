/*
 * One class builds both the export and the import dialog; the flag given to the constructor picks
 * the captions, the messages and whether a save or an open file dialog appears. The members and
 * the controls are two copies of the same state, joined by exchangeData: updateData(true) reads
 * the controls into the members and updateData(false) writes them back. Handlers that change a
 * member therefore read first and write last, or they would lose what the user entered. The caller
 * sets the source, the permitted choices and the proposed names after construction but before the
 * dialog initialises.
 */
#include "project/ExchangeDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "model/SystemData.h"
#include "project/ExchangeFiles.h"

namespace lumo::project {

ExchangeDialog::ExchangeDialog(bool exporting, QWidget* parent)
    : WithCommands(parent, exporting ? 293 : 291), exporting_(exporting) {
    setWindowTitle(exporting ? QStringLiteral("数据导出") : QStringLiteral("数据导入"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(exporting ? QStringLiteral("1、导出范围选项") : QStringLiteral("1、导入位置选项")));
    auto* first = new QRadioButton(exporting ? QStringLiteral("导出[左视图中目录树节点]的所有子目和定额")
                                             : QStringLiteral("做为[左视图中目录树节点]同级目录导入"));
    auto* second = new QRadioButton(exporting ? QStringLiteral("导出[右视图中表格]选定的子目")
                                              : QStringLiteral("做为[右视图中表格]的成员导入"));
    layout->addWidget(first);
    layout->addWidget(second);
    addControl(IDC_EXCHANGE_CHOICE_0, first);
    addControl(IDC_EXCHANGE_CHOICE_1, second);
    layout->addWidget(new QLabel(exporting ? QStringLiteral("2、选择导出的数据文件名")
                                           : QStringLiteral("2、选择导入的数据文件")));
    auto* row = new QHBoxLayout;
    auto* file = new QLineEdit;
    file->setReadOnly(true);  // the name comes only from the file dialog
    row->addWidget(file, 1);
    auto* browse = new QPushButton(QStringLiteral("..."));
    // Qt makes push buttons in a dialog auto-default, so without this Enter could open the file
    // dialog instead of confirming.
    browse->setAutoDefault(false);
    row->addWidget(browse);
    layout->addLayout(row);
    addControl(IDC_EXCHANGE_FILE, file);
    addControl(IDC_EXCHANGE_BROWSE, browse);
    layout->addWidget(createOkCancel());
    connect(first, &QRadioButton::clicked, this, [this] { choose(0); });
    connect(second, &QRadioButton::clicked, this, [this] { choose(1); });
}

const fw::CommandTable& ExchangeDialog::commands() {
    static const fw::CommandTable table = handlers().on(IDC_EXCHANGE_BROWSE, &ExchangeDialog::onBrowse);
    return table;
}

// Adapts the controls to members that the constructor could not yet know. When the second radio is
// disabled, a preset choice of 1 falls back to 0, so a disabled option is not left selected.
bool ExchangeDialog::onInitDialog() {
    if (!m_bAllowChoice1) {
        controlAs<QRadioButton>(IDC_EXCHANGE_CHOICE_1)->setEnabled(false);
        m_nChoice = 0;
    }
    if (exporting_ && m_nSource == EXCHANGE_SUMMARY)
        controlAs<QRadioButton>(IDC_EXCHANGE_CHOICE_0)->setText(QStringLiteral("总预算表及全部预算数据"));
    return fw::DialogBase::onInitDialog();
}

void ExchangeDialog::exchangeData(fw::DataExchange& dx) {
    dx.radio({IDC_EXCHANGE_CHOICE_0, IDC_EXCHANGE_CHOICE_1}, m_nChoice);
    dx.text(IDC_EXCHANGE_FILE, m_strFileName);
}

void ExchangeDialog::choose(int choice) {
    // Taken before updateData, because the clicked radio is already checked by then and reading it
    // overwrites m_nChoice. Going from 0 to 1, before stays 0 and the change is noticed; clicking
    // the selected radio again keeps the file name.
    const int before = m_nChoice;
    updateData(true);
    // In the extended unit project view the file kind follows the choice: a name chosen for
    // the other kind no longer fits.
    if (m_nSource == EXCHANGE_PROJECT_VIEW && choice != before) m_strFileName.clear();
    m_nChoice = choice;
    updateData(false);
}

void ExchangeDialog::onBrowse() {
    updateData(true);
    // The controls were just read, so the file kind follows the radio now selected: from the
    // project view, choice 0 gives zys and choice 1 gives dys.
    const bool summary = usesSummaryFile(m_nSource, m_nChoice);
    fw::FileRequest request;
    request.title = exporting_ ? QStringLiteral("导出数据") : QStringLiteral("导入数据");
    request.filter = QString::fromUtf8(summary ? kSummaryFileFilter : kUnitFileFilter);
    request.defaultSuffix = summary ? QStringLiteral("zys") : QStringLiteral("dys");
    request.initialPath = QString::fromStdString(g_sysset_BudgetDir);
    // Every choice other than 1 uses slot 0, which keeps the index inside the two-element array.
    if (exporting_) request.proposedName = QString::fromStdString(proposedNames[m_nChoice == 1 ? 1 : 0]);
    QString path;
    const bool chosen = exporting_ ? fw::ui().saveFileName(request, path, this) : fw::ui().openFileName(request, path, this);
    // Cancelling keeps the name chosen earlier.
    if (!chosen) return;
    m_strFileName = path.toStdString();
    updateData(false);
}

void ExchangeDialog::onOk() {
    if (!updateData(true)) return;
    if (m_strFileName.empty()) {
        fw::ui().messageBox(exporting_ ? QStringLiteral("请选择导出的预算数据交换文件!")
                                       : QStringLiteral("请选择导入的预算数据交换文件!"),
                            QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
        // The chosen name is only filled in; the dialog stays open and the user confirms with a
        // second OK.
        onBrowse();
        return;
    }
    endDialog(fw::IDOK);
}

}  // namespace lumo::project
