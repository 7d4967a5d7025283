// The window of one document inside the main frame (the budget window): its client area
// holds the views, it knows which of them is active, and closing it closes the document
// after the question whether to save.
//
// The keyboard (fw/KeyboardFocus.h): Tab goes round the controls of the view or pane that
// holds the focus; F6 and Shift+F6 (ID_NEXT_PANE, ID_PREV_PANE) go from area to area, the
// views in pane order and then the open panes; Ctrl+F4 closes the window.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

#include "fw/CommandTarget.h"
#include "fw/ViewBase.h"

class QMdiSubWindow;

namespace fw {

class DocumentBase;

class DocumentWindow : public QWidget, public WithCommands<DocumentWindow, CommandTarget> {
    Q_OBJECT
public:
    explicit DocumentWindow(DocumentBase* document);
    ~DocumentWindow() override;

    DocumentBase* document() const;

    // Builds the client area; called once by the document template.
    bool create(const ViewContext& context, const ViewFactory& view);
    // The client area. The default is one view of the template's view class; a window
    // with a splitter overrides it.
    virtual bool onCreateClient(const ViewContext& context, const ViewFactory& view);

    // Puts a widget (a view or a splitter) in as the whole client area.
    void setClient(QWidget* client);
    QWidget* client() const { return client_; }

    // Makes a view for this window with the document of the context, or of this window
    // when there is no context.
    ViewBase* createView(const ViewFactory& factory, const ViewContext* context, QWidget* parent);

    // The first update of every view in the window, in pane order, after the document was
    // made or read; the first view becomes the active one when none is.
    void initialUpdateFrame();

    // The view that takes commands first; the focus follows it and it follows the focus
    // that the person (a click, Tab, F6) or the program moves. The focus coming back to
    // the window (after a dialog or a menu closed, or from another window) comes back to
    // where it was and leaves the active view as it was.
    ViewBase* activeView() const;
    void setActiveView(ViewBase* view, bool giveFocus = true);

    // The window comes to the front again: the control that had the focus in it last takes
    // it back (the main frame calls it when the window becomes the active one).
    void restoreFocus();

    // The areas F6 goes through, in order: the views in pane order. A window with panes of
    // its own adds them.
    virtual std::vector<QWidget*> focusAreas() const;
    // F6 and Shift+F6: the focus goes to the next (previous) area that has a control, to the
    // control it had there last; a view becomes the active view.
    void onNextPane();
    void onPrevPane();
    void onUpdatePane(CommandState& state);
    // Ctrl+F4: closes the window as its close button does (asking to save a modified
    // document). Ctrl+F6 and Ctrl+Shift+F6 are the tabbed area's (fw/TabWorkspace.h).
    void onWindowClose();

    static const CommandTable& commands();

    // The window's frame in the main frame's tabbed area (nullptr before it is added).
    QMdiSubWindow* subWindow() const;
    // The text the frame's caption is given for a document title: the caption reads "&" as
    // the mark of an underlined letter, so a title's own "&" is doubled to be shown as it is.
    static QString captionText(const QString& title);
    // Brings the window to the front of the main frame.
    void activate();

    // Closing without the question, because the document is closing.
    void closeForDocument();
    bool isClosing() const { return closing_; }

signals:
    void activeViewChanged(ViewBase* view);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab outside the views (in a pane) goes round the pane's controls.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFocus(QWidget* now);
    void moveToPane(bool next);
    void updateTitle();

    QPointer<DocumentBase> document_;
    QPointer<QWidget> client_;
    QPointer<ViewBase> activeView_;
    QPointer<QWidget> lastFocus_;  // the control in the window that had the focus last
    bool closing_ = false;
    bool ready_ = false;   // the focus decides the active view only after the initial update
    bool behind_ = false;  // gone behind another window, until it comes to the front again
};

}  // namespace fw
