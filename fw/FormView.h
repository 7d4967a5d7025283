// A view that is a form: controls found by their numeric ids and data exchange with the
// view's members, as in a dialog. A button registered with an id runs that command along
// the route from the form (the form's handlers, its document, the budget window, the
// application, the main frame), and its update handlers enable it: the main frame's idle
// pass brings the form's buttons up to date (updateCommandUi).
#pragma once

#include "fw/CommandRouter.h"
#include "fw/DataExchange.h"
#include "fw/ViewBase.h"

namespace fw {

class FormView : public ViewBase {
    Q_OBJECT
public:
    // `templateId` is the number of the form in the program's resources.
    explicit FormView(int templateId = 0, QWidget* parent = nullptr);

    int templateId() const { return templateId_; }

    void addControl(int id, QWidget* control);
    QWidget* control(int id) const { return controls_.find(id); }
    template <class T>
    T* controlAs(int id) const {
        return controls_.findAs<T>(id);
    }
    const ControlMap& controls() const { return controls_; }

    // As DialogBase::updateData.
    bool updateData(bool save = true);
    virtual void exchangeData(DataExchange& dx);

    // Fills the controls from the members, then the view's update.
    void onInitialUpdate() override;

    // As if the button with this id had been clicked (or its command run along the route
    // when there is no such button).
    void clickButton(int id);

    // The buttons' update pass (see fw/ControlRoute.h).
    void updateCommandUi();
    const CommandRouter& router() const { return router_; }

private:
    int templateId_;
    ControlMap controls_;
    CommandRouter router_;
};

}  // namespace fw
