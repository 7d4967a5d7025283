// Views: the windows that show a document inside a budget window, and the factory that
// makes a view of a given class.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <typeindex>
#include <vector>

#include "fw/CommandTarget.h"
#include "model/ChangeHint.h"

namespace fw {

class DialogBase;
class DocumentBase;
class DocumentWindow;
class PageCanvas;
class PaneSplitter;
struct PrintInfo;

// What a view is created with: the document it shows. Without a context the splitter
// takes the document of the active pane and sends the view its initial update itself.
struct ViewContext {
    DocumentBase* document = nullptr;
};

// A view with handlers of its own derives through WithCommands:
//
//     class TowerListForm : public fw::WithCommands<TowerListForm, fw::FormView> { ... };
class ViewBase : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit ViewBase(QWidget* parent = nullptr);
    ~ViewBase() override;

    // The document the view shows. A view taken out of its pane keeps it until the view is
    // deleted (after its own handler has returned), so the rest of that handler can still
    // use it; it gets no more updates meanwhile.
    DocumentBase* document() const;
    // Attaches the view to a document (and to the document's list of views).
    void setDocument(DocumentBase* document);
    // The budget window that holds the view (through its parents), or nullptr.
    DocumentWindow* documentWindow() const;
    // The splitter in one of whose panes the view stands, with that pane's row and column;
    // nullptr when the view stands in no pane (or was taken out of it).
    PaneSplitter* paneSplitter(int* row = nullptr, int* column = nullptr) const;

    // The first update after creation; the default passes on to onUpdate with the hint
    // that everything changed.
    virtual void onInitialUpdate();
    // The document changed (DocumentBase::updateAllViews): `hint` says what and which
    // record (model/ChangeHint.h). The default repaints and passes the update on to the
    // view's pages; a view that overrides it calls the base to keep that.
    virtual void onUpdate(ViewBase* sender, const lumo::ChangeHint& hint);
    // The child pages inside the view (dialogs made with DialogBase::createChild whose
    // nearest view is this one), in the order they were made (a property view's tab order).
    std::vector<DialogBase*> pages() const;

    // Printing: the framework's print commands call these in order. Page coordinates are
    // tenths of a millimetre (see PageCanvas).
    virtual bool onPreparePrinting(PrintInfo& info);  // default: doPreparePrinting
    virtual void onBeginPrinting(PageCanvas& canvas, PrintInfo& info);
    // Before each page; the default ends after page 1 when the page count is not known.
    virtual void onPrepareCanvas(PageCanvas& canvas, PrintInfo& info);
    virtual void onPrint(PageCanvas& canvas, PrintInfo& info);
    virtual void onEndPrinting(PageCanvas& canvas, PrintInfo& info);
    // Asks for the printer and the pages, except for a preview or a direct print.
    bool doPreparePrinting(PrintInfo& info);

    // The framework's handlers of print (ID_FILE_PRINT), direct print and print preview; a
    // view that prints lists them in its handler table.
    void onFilePrint();
    void onFilePrintDirect();
    void onFilePrintPreview();

    // A view taken out of its pane waits for deletion until control returns to the event
    // loop (its own handler may still be running); meanwhile it takes no commands and no
    // updates, and keeps its document.
    bool isDetached() const { return detached_; }
    void detach();

    bool onCommandMessage(CommandMessage& message) override;

protected:
    // A view is no place for the focus itself: it holds controls. Given the focus, it hands
    // it on to its controls (fw/KeyboardFocus.h), and Tab goes round them.
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<DocumentBase> document_;
    bool detached_ = false;
};

// Detaches the widget when it is a view, and every view inside it.
void detachViews(QWidget* widget);

// Makes views of one class: the splitter and the document template create views from it,
// and a window asks it whether a pane already holds a view of that class.
class ViewFactory {
public:
    ViewFactory() : type_(typeid(void)) {}

    template <class V>
    static ViewFactory of() {
        return ViewFactory(typeid(V), [] { return static_cast<ViewBase*>(new V); });
    }

    bool isValid() const { return bool(create_); }
    // A new view, or nullptr for an empty factory.
    ViewBase* create() const { return create_ ? create_() : nullptr; }
    // True when the view is of exactly this class.
    bool isClassOf(const ViewBase* view) const;
    std::type_index type() const { return type_; }

private:
    ViewFactory(std::type_index type, std::function<ViewBase*()> create) : type_(type), create_(std::move(create)) {}

    std::type_index type_;
    std::function<ViewBase*()> create_;
};

}  // namespace fw
