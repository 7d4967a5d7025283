// A document template: how documents of one kind are made, with their budget window and
// first view, and the texts that describe the kind (title, file filter, extension).
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include "fw/MenuTable.h"
#include "fw/ViewBase.h"

namespace fw {

class DocumentBase;
class DocumentWindow;

// Whether two paths name one file: the same file on the disk (through a link, a hard link or
// another spelling of its path), or, for names no file has yet, the same name.
bool isSameFile(const QString& a, const QString& b);

class DocumentTemplate {
public:
    using DocumentMaker = std::function<DocumentBase*()>;
    using WindowMaker = std::function<DocumentWindow*(DocumentBase*)>;

    // The parts of the document string, separated by line feeds in this order.
    enum StringIndex { WindowTitle, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName };

    // `documentString` is "\n电力造价文件\nLUMO\nLUMO电力造价文件 (*.lmo)\n.lmo\n...": see
    // StringIndex. `menu` is the menu the main frame shows while a window of this kind is
    // active (not owned; nullptr keeps the frame's own).
    DocumentTemplate(int resourceId, const QString& documentString, DocumentMaker makeDocument,
                     WindowMaker makeWindow, ViewFactory view, const MenuTable* menu = nullptr);
    ~DocumentTemplate();
    DocumentTemplate(const DocumentTemplate&) = delete;
    DocumentTemplate& operator=(const DocumentTemplate&) = delete;

    int resourceId() const { return resourceId_; }
    QString string(StringIndex index) const;
    // The file dialog filter in resource form: "LUMO电力造价文件 (*.lmo)|*.lmo||".
    QString fileFilter() const;
    // The extension without its point ("lmo").
    QString defaultSuffix() const;
    const ViewFactory& viewFactory() const { return view_; }
    const MenuTable* menu() const { return menu_; }

    // A new document (empty path) or the document read from the file, in a new budget
    // window that is shown in the main frame. Returns nullptr when the document was not
    // created or read (the document has said why, or the exception that ended the read
    // was shown); nothing of it is left. A file that another copy of the program has open
    // is opened only when the person, told who has it and since when, wants it all the same.
    DocumentBase* openDocumentFile(const QString& path);
    // A new document that `prepare` fills in place of onNewDocument (a budget read back from
    // a copy kept of it, which does not become its file), with the next untitled name, in a
    // new budget window. Returns nullptr, and nothing of it is left, when `prepare` fails.
    DocumentBase* openUntitledDocument(const std::function<bool(DocumentBase&)>& prepare);

    // The open documents of this kind, in the order they were made.
    std::vector<DocumentBase*> documents() const;
    // The open document of this file, if any.
    DocumentBase* findDocument(const QString& path) const;
    void removeDocument(DocumentBase* document);

    // Makes a budget window for the document with its client area; nullptr on failure.
    DocumentWindow* createWindow(DocumentBase* document);

private:
    // A new document in a new budget window, given its content by `fill` and shown; nullptr,
    // and nothing of it left, when it cannot be made or `fill` fails.
    DocumentBase* openInWindow(const std::function<bool(DocumentBase&)>& fill);
    void discard(DocumentBase* document, DocumentWindow* window);

    int resourceId_;
    QStringList strings_;
    DocumentMaker makeDocument_;
    WindowMaker makeWindow_;
    ViewFactory view_;
    const MenuTable* menu_;
    std::vector<QPointer<DocumentBase>> documents_;
    int untitledCount_ = 0;
};

}  // namespace fw
