/*
 * Builds the controls of two modal dialogs and carries values between them and the caller. Each
 * constructor registers its controls by id, and the later steps find them through those ids. The
 * generation dialog fills its list when it opens and writes ticks and way back on OK, whereas the
 * distance dialog exchanges four plain numbers that the caller reads afterwards.
 */
#include "line/LineDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "line/CellText.h"
#include "line/LineIds.h"
#include "model/Numbers.h"

namespace lumo::line {

// The choices are held by reference, so the caller's object must outlive the dialog.
GenParamDlg::GenParamDlg(GenerationChoices& choices, QWidget* parent)
    : fw::DialogBase(parent, IDD_GENPARAM), choices_(choices) {
    setWindowTitle(QStringLiteral("生成参数设置"));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QListWidget;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(list);
    addControl(IDC_GENPARAM_LIST, list);
    // 重新生成 stands above 追加生成; the radio index counts from 追加生成.
    auto* regenerate = new QRadioButton(QStringLiteral("重新生成"));
    auto* append = new QRadioButton(QStringLiteral("追加生成"));
    layout->addWidget(regenerate);
    layout->addWidget(append);
    addControl(IDC_GENPARAM_APPEND, append);
    addControl(IDC_GENPARAM_REGENERATE, regenerate);
    layout->addWidget(createOkCancel());
    way_ = choices.way == GenerationWay::Append ? 0 : 1;
}

bool GenParamDlg::onInitDialog() {
    auto* list = controlAs<QListWidget>(IDC_GENPARAM_LIST);
    list->clear();
    // Row i of the list is entry i of the choices; onOk relies on this to write the ticks back by
    // row number.
    for (std::size_t i = 0; i < choices_.entries().size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(choices_.entries()[i]), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(choices_.ticked(static_cast<int>(i)) ? Qt::Checked : Qt::Unchecked);
    }
    return fw::DialogBase::onInitDialog();
}

// The order of the ids gives the index: append is 0 and regenerate is 1, although regenerate
// stands first on screen.
void GenParamDlg::exchangeData(fw::DataExchange& dx) { dx.radio({IDC_GENPARAM_APPEND, IDC_GENPARAM_REGENERATE}, way_); }

void GenParamDlg::onOk() {
    // A failed exchange returns with the dialog still open and the choices untouched.
    if (!updateData(true)) return;
    // Every tick as it stands now, whichever entry was selected last.
    auto* list = controlAs<QListWidget>(IDC_GENPARAM_LIST);
    for (int i = 0; i < list->count(); ++i) choices_.setTicked(i, list->item(i)->checkState() != Qt::Unchecked);
    choices_.way = way_ == 0 ? GenerationWay::Append : GenerationWay::Regenerate;
    endDialog(fw::IDOK);
}

YjSetDlg::YjSetDlg(QWidget* parent) : fw::DialogBase(parent, IDD_YJSET) {
    setWindowTitle(QStringLiteral("运距设置"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (auto [id, label] : {std::pair{IDC_YJSET_MANUAL, "人力运距"}, std::pair{IDC_YJSET_TRUCK, "汽车运距"},
                             std::pair{IDC_YJSET_TRACTOR, "拖拉机运距"}, std::pair{IDC_YJSET_SHIP, "船舶运距"}}) {
        auto* row = new QHBoxLayout;
        auto* edit = new QLineEdit;
        row->addWidget(edit);
        row->addWidget(new QLabel(QStringLiteral("（公里）")));
        form->addRow(QString::fromUtf8(label), row);
        addControl(id, edit);
    }
    layout->addLayout(form);
    layout->addWidget(createOkCancel());
    // The button is looked up by its id, so this has to follow createOkCancel().
    controlAs<QPushButton>(fw::IDOK)->setText(QStringLiteral("确认"));
}

// Runs in both directions, but the sign is checked only while saving: 0 passes, -1.5 fails with
// the refusal text. The number is read into its member before the check, so callers use the
// members only after the dialog has ended with OK.
void YjSetDlg::exchangeData(fw::DataExchange& dx) {
    // A distance is never negative: the rule and the message of the transport grid's cells.
    for (auto [id, distance] : {std::pair{IDC_YJSET_MANUAL, &m_fManual}, std::pair{IDC_YJSET_TRUCK, &m_fTruck},
                                std::pair{IDC_YJSET_TRACTOR, &m_fTractor}, std::pair{IDC_YJSET_SHIP, &m_fShip}}) {
        dx.number(id, *distance);
        if (dx.saving() && *distance < 0)
            dx.fail(id, QString::fromStdString(negativeRefusal(lumo::formatShortest(*distance))));
    }
}

}  // namespace lumo::line
