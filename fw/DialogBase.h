// The base of the program's dialogs: controls found by their numeric ids, data exchange
// in both directions, OK and Cancel, modal runs through the user-interface service, and
// modeless child dialogs (the pages of a property view).
#pragma once

#include <QDialog>

#include "fw/CommandTarget.h"
#include "fw/DataExchange.h"

class QDialogButtonBox;

namespace fw {

class DialogBase : public QDialog, public CommandTarget {
    Q_OBJECT
public:
    // `templateId` is the number of the dialog in the program's resources.
    explicit DialogBase(QWidget* parent = nullptr, int templateId = 0);

    int templateId() const { return templateId_; }

    // Runs the dialog modally (through the user-interface service, so tests script it) and
    // returns how it ended: IDOK, IDCANCEL or the value given to endDialog.
    int doModal();

    // Makes the dialog a borderless child of `parent` and initialises it; the modeless
    // pages of a property view are made this way.
    bool createChild(QWidget* parent);

    // Registers a control under its id. A button registered this way runs this dialog's
    // handler of that id when it is clicked (IDOK runs onOk, IDCANCEL onCancel).
    void addControl(int id, QWidget* control);
    QWidget* control(int id) const { return controls_.find(id); }
    template <class T>
    T* controlAs(int id) const {
        return controls_.findAs<T>(id);
    }
    const ControlMap& controls() const { return controls_; }

    // An OK and a Cancel button ("确定", "取消") registered as IDOK and IDCANCEL.
    QDialogButtonBox* createOkCancel();

    // Moves the members into the controls (save = false) or the controls into the members
    // with their checks (save = true). Returns false when a check failed; the message has
    // been shown and the focus is on the control.
    bool updateData(bool save = true);

    // The dialog's fields; see DataExchange.
    virtual void exchangeData(DataExchange& dx);

    // Called once before the dialog first shows: the default fills the controls from the
    // members. Return false to leave the focus where the dialog put it.
    virtual bool onInitDialog();
    // OK: takes the data with its checks and ends with IDOK; a failed check keeps the
    // dialog open. Cancel: ends with IDCANCEL. Pages override both to do nothing, so that
    // Enter and Escape never close a page.
    virtual void onOk();
    virtual void onCancel();

    // Ends the dialog with a result.
    void endDialog(int result);
    bool hasEnded() const { return ended_; }
    int endResult() const { return result_; }

    // Runs the initialisation of a modal run without showing the dialog; the scripted
    // user-interface service calls it before it hands the dialog to its script.
    void prepareModal();

    // As if the button with this id had been clicked.
    void clickButton(int id);

    static const CommandTable& commands();
    const CommandTable& commandTable() const override { return commands(); }

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initialiseOnce();

    int templateId_;
    ControlMap controls_;
    bool initialised_ = false;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace fw
