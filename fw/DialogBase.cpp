/*
 * Ties a dialog's controls, members and commands together. Showing the dialog, making it a child
 * page or preparing a modal run all lead to initialiseOnce, which by default fills the controls
 * from the members. Button clicks, Enter and Escape go out through the command router, and the
 * default onOk ends the dialog only when updateData has accepted what was entered. While the
 * dialog is shown as a window, an idle updater made in showEvent and deleted in hideEvent
 * refreshes its buttons.
 */
#include "fw/DialogBase.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QPushButton>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/ControlRoute.h"
#include "fw/KeyboardFocus.h"
#include "fw/UiService.h"

namespace fw {

DialogBase::DialogBase(QWidget* parent, int templateId)
    : QDialog(parent), templateId_(templateId), router_([this] { return routeFrom(this); }) {}

// Deleted here because its callback uses controls_ and router_, which are already gone when
// ~QObject deletes the remaining children.
DialogBase::~DialogBase() { delete idle_; }

const CommandTable& DialogBase::commands() {
    static const CommandTable table = handlers().on(IDOK, &DialogBase::onOk).on(IDCANCEL, &DialogBase::onCancel);
    return table;
}

int DialogBase::doModal() {
    initialised_ = false;  // every modal run starts from the members
    ended_ = false;
    result_ = 0;
    return ui().runModal(*this);
}

bool DialogBase::createChild(QWidget* parent) {
    // One count serves all pages of the program; a page given another parent by a second call
    // keeps its number and is not initialised again.
    static long long pagesMade = 0;
    setParent(parent, Qt::Widget);
    if (!pageNumber_) pageNumber_ = ++pagesMade;
    initialiseOnce();
    return true;
}

void DialogBase::addControl(int id, QWidget* control) {
    controls_.add(id, control);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, [this, id] { router_.execute(id); });
}

QDialogButtonBox* DialogBase::createOkCancel() {
    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    addControl(IDOK, ok);
    addControl(IDCANCEL, cancel);
    return box;
}

bool DialogBase::updateData(bool save) {
    return DataExchange::run(controls_, save, this, [this](DataExchange& dx) { exchangeData(dx); });
}

void DialogBase::exchangeData(DataExchange&) {}

bool DialogBase::onInitDialog() {
    updateData(false);
    return true;
}

void DialogBase::onOk() {
    if (updateData(true)) endDialog(IDOK);
}

void DialogBase::onCancel() { endDialog(IDCANCEL); }

void DialogBase::onUpdate(ViewBase*, const lumo::ChangeHint&) {}

// Goes straight to QDialog::done, since accept and reject are overridden to click the buttons and
// would lead back here. The result is set first because done emits finished, whose slots may ask
// for it.
void DialogBase::endDialog(int result) {
    ended_ = true;
    result_ = result;
    QDialog::done(result);
}

// Enter and Escape: as the OK and Cancel buttons, along the route.
void DialogBase::accept() { clickButton(IDOK); }

void DialogBase::reject() { clickButton(IDCANCEL); }

void DialogBase::prepareModal() { initialiseOnce(); }

// click() does nothing on a disabled button, so Enter has no effect while OK is disabled.
void DialogBase::clickButton(int id) {
    if (auto* button = controlAs<QAbstractButton>(id))
        button->click();
    else
        router_.execute(id);
}

void DialogBase::updateCommandUi() { updateButtons(controls_, router_); }

void DialogBase::showEvent(QShowEvent* event) {
    initialiseOnce();
    if (isWindow() && !idle_) idle_ = new IdleUpdater([this] { updateCommandUi(); }, this);
    QDialog::showEvent(event);
}

void DialogBase::focusInEvent(QFocusEvent* event) {
    QDialog::focusInEvent(event);
    // A page or a pane given the focus itself hands it on to its controls, as a dialog
    // does when it is activated.
    if (!isWindow() && hasFocus()) focusIntoArea(this, event->reason());
}

void DialogBase::hideEvent(QHideEvent* event) {
    // The QPointer turns null here, which lets the next showEvent make a new updater.
    delete idle_;
    QDialog::hideEvent(event);
}

void DialogBase::initialiseOnce() {
    if (initialised_) return;
    // Set before the call, so that an onInitDialog which shows the dialog does not start itself
    // again.
    initialised_ = true;
    onInitDialog();
}

}  // namespace fw
