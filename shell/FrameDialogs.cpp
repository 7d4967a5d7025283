#include "shell/FrameDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "shell/HelpLinks.h"
#include "shell/LinkStatic.h"
#include "shell/ShellIds.h"

namespace lumo::shell {

CAboutDlg::CAboutDlg(QWidget* parent) : fw::DialogBase(parent, IDD_ABOUTBOX) {
    setWindowTitle(QStringLiteral("关于 Lumo"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("LUMO2006电力造价  版本 %1").arg(QStringLiteral(LUMO_VERSION)));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addWidget(new QLabel(QStringLiteral("电力工程概预算编制软件")));
    struct Link {
        int id;
        const char* label;
        const char* address;
    };
    const Link links[] = {{IDC_LINK_MAIL, "技术支持：", kSupportMail},
                          {IDC_LINK_MAIL2, "销售服务：", kSalesMail},
                          {IDC_LINK_WEB, "产品主页：", kHomePage}};
    for (const Link& l : links) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf8(l.label)));
        QString address = QString::fromUtf8(l.address);
        auto* link = new CLinkStatic(address.startsWith(QStringLiteral("mailto:")) ? address.mid(7) : address);
        link->SetURL(address);
        row->addWidget(link);
        row->addStretch();
        layout->addLayout(row);
        addControl(l.id, link);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    addControl(fw::IDOK, ok);
    layout->addWidget(buttons);
}

CLinkStatic* CAboutDlg::link(int id) const { return controlAs<CLinkStatic>(id); }

// ---------------------------------------------------------------- 自定义

CustomizeDlg::CustomizeDlg(const QList<QToolBar*>& bars, std::function<void()> reset, QWidget* parent)
    : WithCommands(parent, IDD_CUSTOMIZE), bars_(bars), reset_(std::move(reset)) {
    setWindowTitle(QStringLiteral("自定义"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("显示的工具栏：")));
    for (int i = 0; i < bars_.size(); ++i) {
        auto* box = new QCheckBox(bars_[i]->windowTitle());
        layout->addWidget(box);
        addControl(IDC_TOOLBAR_FIRST + i, box);
    }
    QDialogButtonBox* buttons = createOkCancel();
    addControl(IDC_TOOLBAR_RESET, buttons->addButton(QStringLiteral("重置"), QDialogButtonBox::ResetRole));
    layout->addWidget(buttons);
}

const fw::CommandTable& CustomizeDlg::commands() {
    static const fw::CommandTable table =
        handlers().on(IDC_TOOLBAR_RESET, &CustomizeDlg::onReset);
    return table;
}

bool CustomizeDlg::onInitDialog() {
    for (int i = 0; i < bars_.size(); ++i)
        if (auto* box = controlAs<QCheckBox>(IDC_TOOLBAR_FIRST + i)) box->setChecked(!bars_[i]->isHidden());
    return true;
}

void CustomizeDlg::onOk() {
    for (int i = 0; i < bars_.size(); ++i)
        if (auto* box = controlAs<QCheckBox>(IDC_TOOLBAR_FIRST + i)) bars_[i]->setVisible(box->isChecked());
    endDialog(fw::IDOK);
}

void CustomizeDlg::onReset() {
    if (reset_) reset_();
    onInitDialog();
}

}  // namespace lumo::shell
