// A view that is a form: controls found by their numeric ids and data exchange with the
// view's members, as in a dialog. Buttons registered with an id run the view's handler of
// that id when clicked.
#pragma once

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

    // As if the button with this id had been clicked.
    void clickButton(int id);

private:
    int templateId_;
    ControlMap controls_;
};

}  // namespace fw
