/*
 * Makes documents together with their windows and keeps track of those it made. New, opened and
 * prepared documents all pass through openInWindow, which creates the document and its window,
 * lets a callback fill the document, and only then hands the window to the main frame and runs its
 * first update. If any step fails, discard takes both away again and the caller gets nullptr. The
 * list of documents holds QPointers, so a deleted document leaves a null entry that is skipped
 * until removeDocument sweeps it out.
 */
#include "fw/DocumentTemplate.h"

#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "fw/Application.h"
#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/Failure.h"
#include "fw/FileNames.h"
#include "fw/MainFrameBase.h"
#include "fw/UiService.h"
#include "fw/WaitCursor.h"
#include "model/DocumentLock.h"

namespace fw {

DocumentTemplate::DocumentTemplate(int resourceId, const QString& documentString, DocumentMaker makeDocument,
                                   WindowMaker makeWindow, ViewFactory view, const MenuTable* menu)
    : resourceId_(resourceId),
      strings_(documentString.split(QLatin1Char('\n'))),
      makeDocument_(std::move(makeDocument)),
      makeWindow_(std::move(makeWindow)),
      view_(std::move(view)),
      menu_(menu) {}

// Documents may outlive the template; without this their destructor would call removeDocument on a
// deleted object.
DocumentTemplate::~DocumentTemplate() {
    for (const auto& d : documents_)
        if (d) d->setDocumentTemplate(nullptr);
}

QString DocumentTemplate::string(StringIndex index) const { return index < strings_.size() ? strings_[index] : QString(); }

// A name "Budgets" and an extension ".abc" give "Budgets|*.abc||"; if either is missing there is
// no filter at all.
QString DocumentTemplate::fileFilter() const {
    const QString name = string(FilterName);
    const QString ext = string(FilterExt);
    if (name.isEmpty() || ext.isEmpty()) return QString();
    return name + QLatin1Char('|') + QLatin1Char('*') + ext + QStringLiteral("||");
}

QString DocumentTemplate::defaultSuffix() const {
    QString ext = string(FilterExt);
    return ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
}

// A closing document exists until the event loop deletes it, but is left out here so that
// findDocument does not return it.
std::vector<DocumentBase*> DocumentTemplate::documents() const {
    std::vector<DocumentBase*> live;
    for (const auto& d : documents_)
        if (d && !d->isClosing()) live.push_back(d);
    return live;
}

bool isSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    // Asked of the system by the names' bytes: Qt finds no file whose name is not UTF-8 (GBK
    // bytes from a Windows disk), and would take any two such files for one.
    const std::string first = fileNameBytes(a), second = fileNameBytes(b);
    struct stat firstFile {}, secondFile {};
    const bool firstThere = ::stat(first.c_str(), &firstFile) == 0;
    const bool secondThere = ::stat(second.c_str(), &secondFile) == 0;
    // Device and inode identify the file itself, so two paths that reach it through links count as
    // the same.
    if (firstThere && secondThere) return firstFile.st_dev == secondFile.st_dev && firstFile.st_ino == secondFile.st_ino;
    if (firstThere != secondThere) return false;
    // Neither is there (yet): the same name once made absolute and "." and ".." are taken out.
    std::error_code ec1, ec2;
    // Works on the names alone: "/a/./b/../c" becomes "/a/c", but links in the folders are not
    // followed. An error in absolute counts as not the same.
    const std::filesystem::path one = std::filesystem::absolute(first, ec1).lexically_normal();
    const std::filesystem::path other = std::filesystem::absolute(second, ec2).lexically_normal();
    return !ec1 && !ec2 && one == other;
}

DocumentBase* DocumentTemplate::findDocument(const QString& path) const {
    for (DocumentBase* d : documents())
        if (isSameFile(d->pathName(), path)) return d;
    return nullptr;
}

void DocumentTemplate::removeDocument(DocumentBase* document) {
    documents_.erase(std::remove_if(documents_.begin(), documents_.end(),
                                    [document](const QPointer<DocumentBase>& d) { return !d || d == document; }),
                     documents_.end());
}

// The window gets its view from create; when that fails the half-made window is deleted here, so
// the caller has only the document to discard.
DocumentWindow* DocumentTemplate::createWindow(DocumentBase* document) {
    DocumentWindow* window = makeWindow_ ? makeWindow_(document) : new DocumentWindow(document);
    if (!window) return nullptr;
    ViewContext context{document};
    if (!window->create(context, view_)) {
        delete window;
        return nullptr;
    }
    return window;
}

// The document goes last, because the window was built on it and must be gone before it closes. It
// is off the template's list by then.
void DocumentTemplate::discard(DocumentBase* document, DocumentWindow* window) {
    // The window goes with the document; neither was ever shown.
    if (window) document->removeWindow(window);
    delete window;
    removeDocument(document);
    document->onCloseDocument();
}

namespace {

// A file that other copies of the program have open: people changing it at once would each
// lose what the others saved. Says who has it and since when, and that a further one will not
// hear of this one where its lock is full; true to open it all the same.
bool openDespiteLock(const QString& path) {
    const std::string question = lumo::openedElsewhereQuestion(fileNameBytes(path));
    if (question.empty()) return true;
    return messageBox(QString::fromStdString(question), QStringLiteral("文件已打开"), Buttons::OpenAnywayCancel,
                      Icon::Warning) == IDOK;
}

}  // namespace

DocumentBase* DocumentTemplate::openDocumentFile(const QString& path) {
    if (path.isEmpty()) {
        return openInWindow([this](DocumentBase& document) {
            // The number is used up only on success: if making number 2 fails, the next attempt is
            // number 2 again. The title is set before onNewDocument, which may therefore change
            // it.
            document.setTitle(string(DocName) + QString::number(untitledCount_ + 1));
            bool made = false;
            if (!guarded([&] { made = document.onNewDocument(); }) || !made) return false;
            ++untitledCount_;
            return true;
        });
    }
    // Asked before anything is made, so a refusal leaves nothing to discard.
    if (!openDespiteLock(path)) return nullptr;
    return openInWindow([&path](DocumentBase& document) {
        bool read = false;
        {
            WaitCursor wait;
            if (!guarded([&] { read = document.onOpenDocument(path); })) read = false;
        }
        if (!read) return false;
        // Reading may have set the flag through the document's own setters. The path follows only
        // after a successful read, so a file that could not be read is neither locked nor put in
        // the recent list.
        document.setModifiedFlag(false);
        document.setPathName(path);
        return true;
    });
}

// Unlike opening a file, this leaves the modified flag as prepare set it and gives the document no
// path, so unless prepare set one, the first save asks for a name.
DocumentBase* DocumentTemplate::openUntitledDocument(const std::function<bool(DocumentBase&)>& prepare) {
    return openInWindow([this, &prepare](DocumentBase& document) {
        document.setTitle(string(DocName) + QString::number(untitledCount_ + 1));
        bool made = false;
        {
            WaitCursor wait;
            if (!guarded([&] { made = prepare(document); })) made = false;
        }
        if (!made) return false;
        ++untitledCount_;
        return true;
    });
}

DocumentBase* DocumentTemplate::openInWindow(const std::function<bool(DocumentBase&)>& fill) {
    DocumentBase* document = makeDocument_ ? makeDocument_() : nullptr;
    if (!document) return nullptr;
    document->setDocumentTemplate(this);
    documents_.emplace_back(document);
    DocumentWindow* window = createWindow(document);
    if (!window) {
        discard(document, nullptr);
        return nullptr;
    }
    // The window and its view already exist while the document is filled, so views can be reached
    // during reading, before their initial update.
    if (!fill(*document)) {
        discard(document, window);
        return nullptr;
    }
    if (Application* app = Application::instance(); app && app->mainFrame()) app->mainFrame()->addDocumentWindow(window);
    window->initialUpdateFrame();
    return document;
}

}  // namespace fw
