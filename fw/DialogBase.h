// The base of the program's dialogs: controls found by their numeric ids, data exchange
// in both directions, OK and Cancel, modal runs through the user-interface service, and
// modeless child dialogs (the pages of a property view).
//
// A button registered with addControl takes the command route from where it stands: the
// dialog's own handlers first, then (for a page) its view and the view's document, the
// budget window, the application and the main frame; its update handlers enable, check
// and name it in every idle pass (updateCommandUi). A dialog derives through WithCommands
// to have handlers of its own:
//
//     class ProjectDialog : public fw::WithCommands<ProjectDialog, fw::DialogBase> { ... };
#pragma once

#include <QDialog>
#include <QPointer>

#include "fw/CommandRouter.h"
#include "fw/CommandTarget.h"
#include "fw/DataExchange.h"
#include "model/ChangeHint.h"

class QDialogButtonBox;

namespace fw {

class IdleUpdater;
class ViewBase;

class DialogBase : public QDialog, public WithCommands<DialogBase, CommandTarget> {
    Q_OBJECT
public:
    // `templateId` is the number of the dialog in the program's resources.
    explicit DialogBase(QWidget* parent = nullptr, int templateId = 0);
    ~DialogBase() override;

    int templateId() const { return templateId_; }

    // Runs the dialog modally (through the user-interface service, so tests script it) and
    // returns how it ended: IDOK, IDCANCEL or the value given to endDialog.
    int doModal();

    // Makes the dialog a borderless child of `parent` and initialises it; the modeless
    // pages of a property view are made this way. Such a page gets the updates of the view
    // that holds it (onUpdate).
    bool createChild(QWidget* parent);
    bool isChildPage() const { return pageNumber_ != 0; }
    // Pages are numbered as they are made (1, 2, ...), so a view lists them in that order.
    long long pageNumber() const { return pageNumber_; }

    // Registers a control under its id. A button registered this way runs the command of
    // that id along the route when it is clicked (IDOK runs onOk, IDCANCEL onCancel).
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
    // been shown, the focus is on the control and no member has changed.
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

    // A page: the document changed (the view that holds the page passes on its updates,
    // with the hint that says what changed and which record). The default does nothing.
    virtual void onUpdate(ViewBase* sender, const lumo::ChangeHint& hint);

    // Ends the dialog with a result.
    void endDialog(int result);
    bool hasEnded() const { return ended_; }
    int endResult() const { return result_; }

    // Runs the initialisation of a modal run without showing the dialog; the scripted
    // user-interface service calls it before it hands the dialog to its script.
    void prepareModal();

    // As if the button with this id had been clicked (or its command run along the route
    // when there is no such button).
    void clickButton(int id);

    // The buttons' update pass (see fw/ControlRoute.h). A dialog shown as a window runs it
    // itself when idle; the main frame runs it for the pages in its budget windows.
    void updateCommandUi();
    const CommandRouter& router() const { return router_; }

    static const CommandTable& commands();

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void initialiseOnce();

    int templateId_;
    ControlMap controls_;
    CommandRouter router_;
    QPointer<IdleUpdater> idle_;
    bool initialised_ = false;
    bool ended_ = false;
    long long pageNumber_ = 0;
    int result_ = 0;
};

}  // namespace fw
