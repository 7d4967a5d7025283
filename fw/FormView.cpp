/*
 * Ties a form's controls, kept by id, to data exchange and to a command router, so that a click on
 * a registered button runs its id as a command.
 */
#include "fw/FormView.h"

#include <QAbstractButton>

#include "fw/ControlRoute.h"

namespace fw {

FormView::FormView(int templateId, QWidget* parent)
    : ViewBase(parent), templateId_(templateId), router_([this] { return routeFrom(this); }) {}

void FormView::addControl(int id, QWidget* control) {
    controls_.add(id, control);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, [this, id] { router_.execute(id); });
}

bool FormView::updateData(bool save) {
    return DataExchange::run(controls_, save, this, [this](DataExchange& dx) { exchangeData(dx); });
}

void FormView::exchangeData(DataExchange&) {}

void FormView::onInitialUpdate() {
    updateData(false);
    ViewBase::onInitialUpdate();
}

void FormView::clickButton(int id) {
    // A disabled button ignores click(), so its command does not run; an id without a button goes
    // straight to the router.
    if (auto* button = controlAs<QAbstractButton>(id))
        button->click();
    else
        router_.execute(id);
}

void FormView::updateCommandUi() { updateButtons(controls_, router_); }

}  // namespace fw
