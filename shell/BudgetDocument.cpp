/*
 * Forwards the framework's document calls to a CVordDoc and then brings the two copies of path and
 * modified flag back in line. Framework changes reach the model through the modifiedChanged
 * connection, setPathName and setTitle; changes the model makes itself are fetched by
 * takeModelState or at the end of doSave. Questions and notices from the model come back through
 * the prompter and the hooks set in the constructor. Paths cross the border as bytes through
 * fw::fileNameBytes and fw::fileNameFromBytes.
 */
#include "shell/BudgetDocument.h"

#include "fw/Application.h"
#include "fw/CommandIds.h"
#include "fw/FileNames.h"
#include "fw/MainFrameBase.h"
#include "fw/PendingInput.h"
#include "fw/WaitCursor.h"
#include "res/Resources.h"
#include "shell/BudgetTemplate.h"
#include "shell/ChildFrame.h"
#include "shell/DocumentDialogs.h"
#include "shell/VordView.h"

namespace lumo::shell {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The parent of the dialogs: the main frame, so that they stay in front of it.
QWidget* dialogParent() {
    // Without an application there is no main frame, and the dialogs get a null parent.
    fw::Application* app = fw::Application::instance();
    return app ? app->mainFrame() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the questions

BudgetPrompter::BudgetPrompter() {
    setDocumentFilter(QStringLiteral("LUMO电力造价文件 (*.lmo)|*.lmo||"), QStringLiteral("lmo"));
}

std::optional<NewDocumentChoices> BudgetPrompter::askNewDocument() {
    NewDocDlg dialog(dialogParent());
    // Any result but IDOK counts as declined. The empty optional tells the model so, here and in
    // the other questions.
    if (dialog.doModal() != fw::IDOK) return std::nullopt;
    return dialog.choices;
}

// An empty password confirmed with OK comes back as an empty string, which stays distinct from a
// cancelled dialog.
std::optional<std::string> BudgetPrompter::askPassword() {
    PasswordDlg dialog(dialogParent());
    if (dialog.doModal() != fw::IDOK) return std::nullopt;
    return dialog.password.toStdString();
}

std::optional<std::string> BudgetPrompter::askNewPassword() {
    DocPasswordDlg dialog(dialogParent());
    if (dialog.doModal() != fw::IDOK) return std::nullopt;
    return dialog.password.toStdString();
}

std::optional<DefaultLibraries> BudgetPrompter::askDefaultLibraries(const DefaultLibraries& current) {
    DefaultLibDlg dialog(dialogParent());
    // Filled in before doModal so that the dialog opens with the present libraries; on cancel the
    // edited values go away with the dialog and current is untouched.
    dialog.normLibrary = current.norm;
    dialog.materialLibrary = current.material;
    dialog.equipmentLibrary = current.equipment;
    if (dialog.doModal() != fw::IDOK) return std::nullopt;
    return DefaultLibraries{dialog.normLibrary, dialog.materialLibrary, dialog.equipmentLibrary};
}

std::optional<std::string> BudgetPrompter::askTemplateName() {
    TempletSaveDlg dialog(dialogParent());
    if (dialog.doModal() != fw::IDOK) return std::nullopt;
    return dialog.templateName.toStdString();
}

std::optional<ConcreteConversion> BudgetPrompter::askConcreteConversion() {
    HntParamDlg dialog(dialogParent());
    if (dialog.doModal() != fw::IDOK) return std::nullopt;
    ConcreteConversion c;
    // The dialog's values are converted directly, with no mapping between, so both sides must
    // agree on what each value means.
    c.losses = ConcreteConversion::Losses(dialog.losses);
    c.sand = ConcreteConversion::Sand(dialog.sand);
    c.water = ConcreteConversion::Water(dialog.water);
    return c;
}

// ---------------------------------------------------------------- the document

BudgetDocument::BudgetDocument() {
    // The model keeps a pointer to prompter_, which is declared before doc_ and therefore
    // destroyed after it.
    doc_.setPrompter(&prompter_);
    // Directly connected slots run inside the emit, so the windows have stored their working
    // copies by the time this hook returns to the model.
    doc_.commitNotes = [this] { emit aboutToWrite(); };
    doc_.addToRecentFiles = [](const std::string& path) {
        if (fw::Application* app = fw::Application::instance()) app->addToRecentFiles(qs(path));
    };
    doc_.refuseSaveTarget = [this](const std::string& path) { return saveTargetRefusal(fw::fileNameFromBytes(path)).toStdString(); };
    // Carries the flag from the framework to the model only. Nothing here reports a change in the
    // other direction, so code that lets the model change its own flag must fetch it afterwards.
    connect(this, &fw::DocumentBase::modifiedChanged, this, [this](bool modified) { doc_.SetModifiedFlag(modified); });
}

BudgetDocument::~BudgetDocument() {
    // The hooks name this object; the CVordDoc goes after it.
    doc_.commitNotes = nullptr;
    doc_.addToRecentFiles = nullptr;
    doc_.refuseSaveTarget = nullptr;
}

const fw::CommandTable& BudgetDocument::commands() {
    // Built on the first call and shared by all budget documents; it holds member function
    // pointers, not objects.
    static const fw::CommandTable table = handlers()
                                              .on(ID_DOC_PASSWORD, &BudgetDocument::onDocPassword)
                                              .on(ID_DOC_DEFAULT_LIBS, &BudgetDocument::onDocDefaultLibs)
                                              .on(ID_DOC_SAVE_TEMPLATE, &BudgetDocument::onDocSaveTemplate);
    return table;
}

void BudgetDocument::takeModelState() {
    const QString path = fw::fileNameFromBytes(doc_.GetPathName());
    // Calls the base version because the model already has this path. An empty model path is
    // ignored, so the framework's path is not wiped, and false keeps the path out of the recent
    // files.
    if (!path.isEmpty() && path != pathName()) fw::DocumentBase::setPathName(path, false);
    setModifiedFlag(doc_.IsModified());
}

bool BudgetDocument::onNewDocument() {
    if (!doc_.OnNewDocument()) return false;
    setModifiedFlag(false);
    return true;
}

// Touches neither the framework's path nor its modified flag; only the model is involved here.
bool BudgetDocument::onOpenDocument(const QString& path) { return doc_.OnOpenDocument(fw::fileNameBytes(path)); }

bool BudgetDocument::onOpenLeftCopy(const LeftCopy& copy) {
    if (!doc_.OpenAutoSaveCopy(copy)) return false;
    // The content has no file of its own yet, so the mark makes saveModified ask before it is
    // lost.
    setModifiedFlag(true);
    return true;
}

bool BudgetDocument::onSaveDocument(const QString& path) { return doc_.OnSaveDocument(fw::fileNameBytes(path)); }

bool BudgetDocument::saveModified() {
    // A cell still being edited is stored first, so that the mark it leaves is seen.
    if (!fw::commitFocusedInput()) return false;
    // Only raises the framework's flag and never clears it, since the base class decides by that
    // flag whether to ask. It has to follow the commit above, which may be what marks the model.
    if (doc_.IsModified()) setModifiedFlag(true);
    return fw::DocumentBase::saveModified();
}

// With replace false a copy is written: the framework's path and flag stay as they are, and a
// budget that was modified before is marked so again in the model.
bool BudgetDocument::doSave(const QString& path, bool replace) {
    // A view may have marked only the CVordDoc; a copy must leave that mark standing too.
    const bool wasModified = isModified() || doc_.IsModified();
    bool saved;
    {
        // The wait cursor lasts for this block only and is gone before path and flag are updated,
        // also after a failed save.
        fw::WaitCursor wait;
        saved = doc_.DoSave(fw::fileNameBytes(path), replace);
    }
    if (!saved) return false;
    // A copy leaves the budget itself as modified as it was.
    if (!replace && wasModified) doc_.SetModifiedFlag(true);
    if (replace) {
        setModifiedFlag(false);
        // The path is taken from the model, not from the argument, because the model may have
        // settled on another name while saving. The base version avoids handing it straight back.
        fw::DocumentBase::setPathName(fw::fileNameFromBytes(doc_.GetPathName()), true);
    }
    return true;
}

void BudgetDocument::setPathName(const QString& path, bool addToRecent) {
    fw::DocumentBase::setPathName(path, addToRecent);
    // Uses the path as the framework stored it, which need not equal the argument, and calls the
    // model only when the bytes differ.
    if (const std::string bytes = fw::fileNameBytes(pathName()); doc_.GetPathName() != bytes) doc_.SetPathName(bytes);
}

void BudgetDocument::setTitle(const QString& title) {
    fw::DocumentBase::setTitle(title);
    // The title is text and crosses as UTF-8, unlike paths, which go through fw::fileNameBytes.
    doc_.SetTitle(title.toStdString());
}

// The state is fetched whether or not the command was carried out; after a cancelled one it simply
// reads the model's unchanged values.
void BudgetDocument::onDocPassword() {
    doc_.OnDocPassword();
    takeModelState();
}

void BudgetDocument::onDocDefaultLibs() {
    doc_.OnDocDefaultLibs();
    takeModelState();
}

void BudgetDocument::onDocSaveTemplate() {
    doc_.OnDocSaveTemplate();
    takeModelState();
}

// ---------------------------------------------------------------- the template

std::unique_ptr<fw::DocumentTemplate> makeBudgetTemplate() {
    // A budget opens in a budget window: the navigation tree beside the content view, which
    // starts as the print view.
    return std::make_unique<fw::DocumentTemplate>(
        res::kDocumentTemplateId, QString::fromUtf8(res::kDocumentString), [] { return new BudgetDocument; },
        [](fw::DocumentBase* document) { return new CChildFrame(document); }, fw::ViewFactory::of<CVordView>(),
        &res::documentMenu());
}

}  // namespace lumo::shell
