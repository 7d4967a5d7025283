// The window of one document inside the main frame (the budget window): its client area
// holds the views, it knows which of them is active, and closing it closes the document
// after the question whether to save.
#pragma once

#include <QPointer>
#include <QWidget>

#include "fw/CommandTarget.h"
#include "fw/ViewBase.h"

class QMdiSubWindow;

namespace fw {

class DocumentBase;

class DocumentWindow : public QWidget, public CommandTarget {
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

    // The view that takes commands first; the focus follows it and it follows the focus.
    ViewBase* activeView() const;
    void setActiveView(ViewBase* view, bool giveFocus = true);

    // The window's frame in the main frame's tabbed area (nullptr before it is added).
    QMdiSubWindow* subWindow() const;
    // Brings the window to the front of the main frame.
    void activate();

    // Closing without the question, because the document is closing.
    void closeForDocument();
    bool isClosing() const { return closing_; }

signals:
    void activeViewChanged(ViewBase* view);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void followFocus(QWidget* now);
    void updateTitle();

    QPointer<DocumentBase> document_;
    QPointer<QWidget> client_;
    QPointer<ViewBase> activeView_;
    bool closing_ = false;
    bool ready_ = false;  // the focus decides the active view only after the initial update
};

}  // namespace fw
