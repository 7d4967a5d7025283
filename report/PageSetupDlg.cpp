/*
 * Shows a page's settings in a window and reads them back when OK is pressed. The constructor
 * fills the widgets from a PageSetupForm and files each input under its id; onOk fetches them by
 * the same ids into a second form, so an id and its widget type must agree in both places. The
 * form does all the checking, and page_ is both the starting page and the result.
 */
#include "report/PageSetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "fw/CommandIds.h"
#include "fw/UiService.h"

namespace report {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PageSetupDlg::PageSetupDlg(const PageSettings& page, QWidget* parent) : fw::DialogBase(parent), page_(page) {
    setWindowTitle(QStringLiteral("页面设置"));
    const PageSetupForm form(page);
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel(QStringLiteral("纸张"), this), 0, 0);
    auto* papers = new QComboBox(this);
    for (const std::string& name : PageSetupForm::papers()) papers->addItem(q(name));
    // The index counts in papers(), so the items must keep that order: onOk hands the index back
    // as it is.
    papers->setCurrentIndex(form.paper);
    addControl(kPaper, papers);
    grid->addWidget(papers, 0, 1);

    auto* orientation = new QGroupBox(QStringLiteral("页面方向"), this);
    auto* radios = new QHBoxLayout(orientation);
    // Qt makes radio buttons with the same parent exclusive, so these two share the group box, and
    // onOk need read only the landscape one.
    auto* portrait = new QRadioButton(QStringLiteral("纵向"), orientation);
    auto* landscape = new QRadioButton(QStringLiteral("横向"), orientation);
    addControl(kPortrait, portrait);
    addControl(kLandscape, landscape);
    radios->addWidget(portrait);
    radios->addWidget(landscape);
    (form.landscape ? landscape : portrait)->setChecked(true);
    grid->addWidget(orientation, 1, 0, 1, 2);

    auto* margins = new QGroupBox(QStringLiteral("页边距 (单位:毫米)"), this);
    auto* marginGrid = new QGridLayout(margins);
    const struct {
        int id;
        const char* caption;
        const std::string& text;
    } fields[] = {{kTop, "上", form.top}, {kBottom, "下", form.bottom}, {kLeft, "左", form.left}, {kRight, "右", form.right}};
    int slot = 0;
    for (const auto& f : fields) {
        // Two fields to a row, each a label and then its edit: slot 3 goes to row 1, with the
        // label in column 2 and the edit in column 3.
        marginGrid->addWidget(new QLabel(QString::fromUtf8(f.caption), margins), slot / 2, (slot % 2) * 2);
        auto* edit = new QLineEdit(q(f.text), margins);
        addControl(f.id, edit);
        marginGrid->addWidget(edit, slot / 2, (slot % 2) * 2 + 1);
        ++slot;
    }
    grid->addWidget(margins, 2, 0, 1, 2);
    grid->addWidget(createOkCancel(), 3, 0, 1, 2);
}

void PageSetupDlg::onOk() {
    PageSetupForm form(page_);
    form.paper = controlAs<QComboBox>(kPaper)->currentIndex();
    form.landscape = controlAs<QRadioButton>(kLandscape)->isChecked();
    form.top = controlAs<QLineEdit>(kTop)->text().toStdString();
    form.bottom = controlAs<QLineEdit>(kBottom)->text().toStdString();
    form.left = controlAs<QLineEdit>(kLeft)->text().toStdString();
    form.right = controlAs<QLineEdit>(kRight)->text().toStdString();
    // An empty string means accepted. After a refusal page_ is unchanged, and returning before
    // endDialog keeps the typed values on screen to be corrected.
    if (const std::string refusal = form.accept(page_); !refusal.empty()) {
        fw::messageBox(q(refusal), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
        return;
    }
    endDialog(fw::IDOK);
}

}  // namespace report
