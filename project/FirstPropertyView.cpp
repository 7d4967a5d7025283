/*
 * Builds the two tabs shown for the tree's root and moves their data between the controls and the
 * budget document. The information page writes each edit through as it is typed and takes a second
 * look at the capacity when that field is left. The notes page works on its own copy in the
 * editor: LoadNotes() fills it, the editor's modified flag records whether it was touched, and
 * SaveNotes() writes it back only then. The view ties the pages to their surroundings: it saves
 * the notes on the document's signal before writing and in its own destructor, reloads them on a
 * notes hint, and passes cut, copy and paste on to the notes page. On both pages a loading flag
 * keeps filling the controls from counting as an edit.
 */
#include "project/FirstPropertyView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/GbkText.h"
#include "fw/ModalStep.h"
#include "fw/TypedCombo.h"
#include "fw/UiService.h"
#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/SafeFile.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "project/NotesFormat.h"
#include "project/XmListPage.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "controls/FlatComboBox.h"
#include "controls/FormatBar.h"
#include "controls/FormatRichEdit.h"
#include "shell/HTreeView.h"
#include "controls/RichEditMenu.h"
#include "rtf/RtfCodec.h"

namespace lumo::project {

namespace {

inline constexpr int IDD_BZSM_PAGE = 297;
inline constexpr int IDD_GCXX_PAGE = 299;

const char* const kRtfFilter = "RTF 格式 (*.rtf)|*.rtf||";

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// ---------------------------------------------------------------- 工程信息

GcxxPage::GcxxPage(QWidget* parent) : shell::CPropertyViewPage(IDD_GCXX_PAGE, parent) {
    setWindowTitle(QStringLiteral("工程信息"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // This box is not made in the loop over the information controls; it gets its form row there,
    // right after the search number.
    docType_ = new QComboBox;
    docType_->setEnabled(false);  // chosen when the budget was made; shown only
    addControl(IDC_INFO_DOC_TYPE, docType_);
    costType_ = new QComboBox;
    costType_->setEditable(true);
    costType_->addItems({QStringLiteral("概"), QStringLiteral("预"), QStringLiteral("结"), QStringLiteral("决"),
                         QStringLiteral("估")});
    voltage_ = new QComboBox;
    voltage_->setEditable(true);
    voltage_->addItems({QStringLiteral("10Kv"), QStringLiteral("35Kv"), QStringLiteral("110Kv"),
                        QStringLiteral("220Kv"), QStringLiteral("500Kv")});
    for (QComboBox* box : {costType_, voltage_}) {
        // By default Qt adds a typed text to an editable box's list on Enter; the list is to keep
        // its fixed proposals.
        box->setInsertPolicy(QComboBox::NoInsert);
        fw::keepTypedText(*box);
    }
    // The table of controls sets the order of the form rows and the ids under which
    // OnInitialUpdate() finds the controls again.
    for (const InfoControl& c : projectInfoControls()) {
        QWidget* control = nullptr;
        // A copy of its own, because the handlers below capture it and run long after the loop has
        // ended.
        const InfoField field = c.field;
        if (field == InfoField::CostType || field == InfoField::Voltage) {
            QComboBox* box = field == InfoField::CostType ? costType_ : voltage_;
            // A typed text and a chosen entry are both stored as the text.
            connect(box, &QComboBox::currentTextChanged, this, [this, field](const QString& t) { edited(field, t); });
            control = box;
        } else if (field == InfoField::Remark) {
            auto* edit = new fw::GbkPlainTextEdit;
            // Tab goes on to the next field, as in a dialog's multi-line box.
            edit->setTabChangesFocus(true);
            // This signal carries no text, unlike those of the other two kinds, so the handler
            // reads it from the box.
            connect(edit, &QPlainTextEdit::textChanged, this,
                    [this, field, edit] { edited(field, edit->toPlainText()); });
            control = edit;
        } else {
            auto* edit = new QLineEdit;
            connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& t) { edited(field, t); });
            if (field == InfoField::Capacity) {
                capacity_ = edit;
                // Each keystroke in the capacity already goes through edited(), which does not
                // complain. Only this signal, sent on Enter or when the focus goes, leads to the
                // check that can refuse the text.
                connect(edit, &QLineEdit::editingFinished, this,
                        [this, edit] { fw::checkOnLeaving(*edit, [this] { capacityLeft(); }); });
            }
            control = edit;
        }
        addControl(c.id, control);
        form->addRow(QString::fromUtf8(c.label), control);
        if (field == InfoField::SearchNo) form->addRow(QStringLiteral("文档类型"), docType_);
    }
    fw::keepGbkTextBelow(*this);
}

void GcxxPage::OnInitialUpdate() {
    shell::CPropertyViewPage::OnInitialUpdate();
    CVordDoc* doc = budgetOfPage(*this);
    if (!doc) return;
    ProjectInfoEditor editor(*doc);
    // Setting the controls below fires the same signals as typing. While this is true edited()
    // returns at once, so showing the budget neither writes to it nor marks it modified.
    loading_ = true;
    docType_->clear();
    // Keys and values are matched by position. A key without a value still gets its entry, with 0
    // as data: with three keys and two values the third entry carries 0.
    for (std::size_t i = 0; i < g_ysdata_DocTypeKeys.size(); ++i)
        docType_->addItem(qs(g_ysdata_DocTypeKeys[i]),
                          i < g_ysdata_DocTypeValues.size() ? parseInt(g_ysdata_DocTypeValues[i]) : 0);
    docType_->setCurrentIndex(editor.docTypeIndex());
    // The kind of control decides how the text is set, so each id is tried as a line edit, a combo
    // box and a multi-line box in turn. In an editable box only the edit text is set, so a value
    // that is not among the proposals shows too.
    for (const InfoControl& c : projectInfoControls()) {
        const QString text = qs(editor.text(c.field));
        if (auto* edit = controlAs<QLineEdit>(c.id)) edit->setText(text);
        else if (auto* box = controlAs<QComboBox>(c.id)) box->setEditText(text);
        else if (auto* remark = controlAs<QPlainTextEdit>(c.id)) remark->setPlainText(text);
    }
    voltage_->setEnabled(editor.typeFieldsEnabled());
    capacity_->setEnabled(editor.typeFieldsEnabled());
    loading_ = false;
}

void GcxxPage::edited(InfoField field, const QString& text) {
    if (loading_) return;
    CVordDoc* doc = budgetOfPage(*this);
    if (!doc) return;
    // The editor object lives for this one edit, so the page's callback has to be handed to it
    // each time.
    ProjectInfoEditor editor(*doc);
    editor.nameChanged = nameChanged;
    // The result is not looked at here: a capacity that is still half typed must not bring up a
    // message on every keystroke. capacityLeft() makes that judgement later.
    editor.setText(field, text.toStdString());
    takeModified(*this);
}

// When the keyboard is elsewhere the answer is true without a check, since the field was judged
// when it was left.
bool GcxxPage::commitPendingInput() { return QApplication::focusWidget() != capacity_ || capacityLeft(); }

bool GcxxPage::capacityLeft() {
    CVordDoc* doc = budgetOfPage(*this);
    // The view being taken down moves the focus too: that is no leaving of the field; nor is
    // the refusal's own message taking it.
    if (refusingCapacity_ || !doc || !capacity_->isEnabled() || !GetView() || GetView()->isDetached()) return true;
    ProjectInfoEditor editor(*doc);
    // The same call as in edited(), but here its refusal counts. On success the typed text is
    // accepted and the focus may go.
    if (editor.setText(InfoField::Capacity, capacity_->text().toStdString())) return true;
    // The message box takes the focus and can thereby set off this very check again; the flag
    // makes that inner call return true instead of opening a second message.
    refusingCapacity_ = true;
    fw::messageBox(QStringLiteral("请输入一个数字。"), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    refusingCapacity_ = false;
    // Done after the message has closed, as the box held the focus until then. With the text
    // selected, the next key typed replaces the refused entry.
    capacity_->setFocus();
    capacity_->selectAll();
    return false;
}

// ---------------------------------------------------------------- 编制说明

BzsmPage::BzsmPage(QWidget* parent) : WithCommands(IDD_BZSM_PAGE, parent) {
    setWindowTitle(QStringLiteral("编制说明"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new FormatBar(*this, this, this);
    editor_ = new CFormatRichEdit;
    // The import's "No" answer goes through this one: the file's formatted text reaches
    // the clipboard without touching the notes.
    hidden_ = new CFormatRichEdit(this);
    // It belongs to the page but to no layout, and it is never shown; onRtfImport() uses it as a
    // go-between for the clipboard.
    hidden_->hide();
    bar_->setEditor(editor_);
    layout->addWidget(bar_);
    layout->addWidget(editor_, 1);
    // The page's first control is the editor; the font boxes follow it.
    setTabOrder(editor_, &bar_->fontNameBox());
    setTabOrder(&bar_->fontNameBox(), &bar_->fontSizeBox());
    addControl(IDC_NOTES, editor_);
    addControl(IDC_NOTES_HIDDEN, hidden_);
    connect(editor_, &QTextEdit::textChanged, this, [this] {
        // Both conditions are needed: the loading flag covers the changes LoadNotes() makes, and
        // the editor's own flag leaves out change signals that came without an edit.
        if (!loading_ && editor_->isModified()) SetModified(true);
    });
}

const fw::CommandTable& BzsmPage::commands() {
    // Built on the first call and shared by all pages of this class. Bold is entered as a range of
    // one id, so that it reaches the same handler as the other effects, which needs the id to tell
    // them apart.
    static const fw::CommandTable table = handlers()
        .on(fw::ID_EDIT_CUT, &BzsmPage::onCut)
        .onUpdate(fw::ID_EDIT_CUT, &BzsmPage::onUpdateCut)
        .on(fw::ID_EDIT_COPY, &BzsmPage::onCopy)
        .onUpdate(fw::ID_EDIT_COPY, &BzsmPage::onUpdateCopy)
        .on(fw::ID_EDIT_PASTE, &BzsmPage::onPaste)
        .onUpdate(fw::ID_EDIT_PASTE, &BzsmPage::onUpdatePaste)
        .onRange(ID_FORMAT_BOLD, ID_FORMAT_BOLD, &BzsmPage::onEffect)
        .onRange(ID_FORMAT_ITALIC, ID_FORMAT_STRIKEOUT, &BzsmPage::onEffect)
        .onUpdateRange(ID_FORMAT_BOLD, ID_FORMAT_BOLD, &BzsmPage::onUpdateEffect)
        .onUpdateRange(ID_FORMAT_ITALIC, ID_FORMAT_STRIKEOUT, &BzsmPage::onUpdateEffect)
        .onRange(ID_FORMAT_ALIGN_LEFT, ID_FORMAT_ALIGN_RIGHT, &BzsmPage::onAlign)
        .onUpdateRange(ID_FORMAT_ALIGN_LEFT, ID_FORMAT_ALIGN_RIGHT, &BzsmPage::onUpdateAlign)
        .on(ID_FORMAT_BULLET, &BzsmPage::onBullet)
        .onUpdate(ID_FORMAT_BULLET, &BzsmPage::onUpdateBullet)
        .on(ID_FORMAT_COLOR, &BzsmPage::onColour)
        .on(ID_RTF_IMPORT, &BzsmPage::onRtfImport)
        .on(ID_RTF_EXPORT, &BzsmPage::onRtfExport)
        .onUpdate(ID_FORMAT_COLOR, &BzsmPage::onUpdateAlways)
        .onUpdate(ID_RTF_IMPORT, &BzsmPage::onUpdateAlways)
        .onUpdate(ID_RTF_EXPORT, &BzsmPage::onUpdateAlways);
    return table;
}

void BzsmPage::OnInitialUpdate() {
    shell::CPropertyViewPage::OnInitialUpdate();
    LoadNotes();
}

void BzsmPage::LoadNotes() {
    CVordDoc* doc = budgetOfPage(*this);
    if (!doc) return;
    // Covers the typing format as well as the text, since applying a format can also send the
    // change signal.
    loading_ = true;
    // The budget keeps the notes as UTF-8 while the editor's stream takes GBK; SaveNotes()
    // converts the other way.
    const std::optional<std::string> problem = editor_->streamInFromString(utf8ToGbk(doc->m_strNotes));
    // New notes are typed in Times New Roman, 12 points; stored notes keep their own look.
    if (editor_->document()->isEmpty()) editor_->applyCharFormat(notesTypingFormat());
    // Must come after the text and the typing format are in. Otherwise SaveNotes() would take the
    // freshly loaded notes for edited ones and rewrite the stored bytes.
    editor_->setModified(false);
    loading_ = false;
    // Reported only now, with both flags settled, because the message box lets other events run
    // while it is open.
    if (problem) showMessage(qs(*problem));
}

void BzsmPage::SaveNotes() {
    CVordDoc* doc = budgetOfPage(*this);
    // Notes that were not edited keep the very bytes they were stored with.
    if (!doc || !editor_->isModified()) return;
    doc->m_strNotes = gbkToUtf8(editor_->streamOutToString());
    // The budget holds them now. Until they are edited again, what another window puts
    // into the budget (the report printing dialog takes notes edited there while an
    // auto-save may run) stays there.
    editor_->setModified(false);
}

void BzsmPage::showMessage(const QString& text) {
    fw::messageBox(text, QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
}

// The record goes both ways: a get request fills it from the selection, a set request applies what
// the bar put in it. 1 means handled, 0 that the code is not known here. Enter in the bar sends
// the keyboard back to the text.
int BzsmPage::onFormatBarNotify(int code, CharFormatRecord& format) {
    switch (code) {
    case FBN_GETFORMAT: format = editor_->selectionCharFormat(); return 1;
    case FBN_SETFORMAT: editor_->applyCharFormat(format); return 1;
    case NM_RETURN: editor_->setFocus(); return 1;
    default: return 0;
    }
}

// An empty font name or a size that cannot be read as a number leaves the selection as it is.
void BzsmPage::onFormatBarSelect(int boxId) {
    if (boxId == ID_FORMAT_FONTNAME) {
        const QString face = bar_->fontNameBox().currentText();
        if (face.isEmpty()) return;
        editor_->applyCharFormat(faceNameFormat(face.toStdString()));
    } else if (boxId == ID_FORMAT_FONTSIZE) {
        const std::optional<double> points = parseFontSize(bar_->fontSizeBox().currentText().toStdString());
        if (!points) return;
        editor_->applyCharFormat(fontSizeFormat(*points));
    }
}

void BzsmPage::onCut() { editor_->cut(); }
void BzsmPage::onCopy() { editor_->copy(); }
void BzsmPage::onPaste() { editor_->paste(); }
void BzsmPage::onUpdateCut(fw::CommandState& state) { state.enable(editor_->textCursor().hasSelection()); }
void BzsmPage::onUpdateCopy(fw::CommandState& state) { state.enable(editor_->textCursor().hasSelection()); }
void BzsmPage::onUpdatePaste(fw::CommandState& state) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The test is for text, so a clipboard that holds only a picture leaves the command disabled.
    state.enable(data && data->hasText());
}

namespace {
// 0 stands for an id that is no effect. The handlers are registered for a whole range of ids, so
// one without an effect can arrive; onEffect() then does nothing and onUpdateEffect() disables it.
std::uint32_t effectOf(int id) {
    switch (id) {
    case ID_FORMAT_BOLD: return CFE_BOLD;
    case ID_FORMAT_ITALIC: return CFE_ITALIC;
    case ID_FORMAT_UNDERLINE: return CFE_UNDERLINE;
    case ID_FORMAT_STRIKEOUT: return CFE_STRIKEOUT;
    default: return 0;
    }
}
// As with the effects, 0 means that the id is no alignment, and both callers test for it.
int alignmentOf(int id) {
    switch (id) {
    case ID_FORMAT_ALIGN_LEFT: return PFA_LEFT;
    case ID_FORMAT_ALIGN_CENTER: return PFA_CENTER;
    case ID_FORMAT_ALIGN_RIGHT: return PFA_RIGHT;
    default: return 0;
    }
}
}  // namespace

void BzsmPage::onEffect(int id) {
    const std::uint32_t effect = effectOf(id);
    if (!effect) return;
    // The new state is worked out from the format of the current selection, so the same command
    // switches an effect on and off again.
    editor_->applyCharFormat(toggledEffect(editor_->selectionCharFormat(), effect));
}

void BzsmPage::onUpdateEffect(fw::CommandState& state) {
    const std::uint32_t effect = effectOf(state.id());
    state.enable(effect != 0);
    // The check mark comes from the selection at the moment of asking; nothing about the buttons
    // is stored in the page.
    if (effect) state.setCheck(effectState(editor_->selectionCharFormat(), effect));
}

void BzsmPage::onAlign(int id) {
    const int alignment = alignmentOf(id);
    if (!alignment) return;
    ParaFormatRecord format;
    // The mask names the alignment as the one property this record sets.
    format.mask = PFM_ALIGNMENT;
    format.alignment = alignment;
    editor_->applyParaFormat(format);
}

void BzsmPage::onUpdateAlign(fw::CommandState& state) {
    const int alignment = alignmentOf(state.id());
    state.enable(alignment != 0);
    if (alignment) state.setCheck(alignmentState(editor_->selectionParaFormat(), alignment));
}

void BzsmPage::onBullet() { editor_->ToggleBullet(); }

void BzsmPage::onUpdateAlways(fw::CommandState& state) { state.enable(); }

void BzsmPage::onUpdateBullet(fw::CommandState& state) {
    state.enable();
    state.setCheck(bulletState(editor_->selectionParaFormat()));
}

void BzsmPage::onColour() {
    // The dialog starts from the colour at the cursor and returns the choice in the same variable;
    // when it is cancelled nothing is applied.
    QColor colour = editor_->textColor();
    if (!fw::ui().chooseColor(colour, this)) return;
    CharFormatRecord format;
    format.mask = CFM_COLOR;
    // Packed with red in the highest of the three bytes: red 255, green 128, blue 0 gives
    // 0xFF8000. This is the reverse of the byte order of a Windows COLORREF. Transparency is
    // dropped.
    format.colour = std::uint32_t(colour.red()) << 16 | std::uint32_t(colour.green()) << 8 | std::uint32_t(colour.blue());
    editor_->applyCharFormat(format);
}

// Runs in steps that can each end it: choose the file, read its bytes, ask when notes are already
// there, and only then parse into the chosen editor. Up to the parsing neither the notes nor the
// clipboard has been touched.
void BzsmPage::onRtfImport() {
    fw::FileRequest request;
    request.title = QStringLiteral("导入");
    request.filter = QString::fromUtf8(kRtfFilter);
    request.initialPath = qs(g_sysset_NotesDir);
    QString path;
    if (!fw::ui().openFileName(request, path, this)) return;
    std::string bytes;
    try {
        // Only a regular file is read (a pipe or a device would never end), and one far
        // larger than any notes is not read into memory at all.
        bytes = readPickedFile(path.toStdString(), rtf::kMaxInputBytes);
    } catch (const PickedFileRefused& e) {
        // A refused file gets its own wording, either for its size or for not being a regular
        // file; other read errors fall to the general handler below.
        showMessage(e.tooLarge() ? QStringLiteral("文件太大，不是可以导入的编制说明。")
                                 : QStringLiteral("“%1”不是普通文件，不能导入。").arg(path));
        return;
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("无法打开文件：%1").arg(qs(e.what())));
        return;
    }
    // With an empty editor there is nothing to lose, so the import goes straight into the notes
    // without a question.
    CFormatRichEdit* target = editor_;
    if (!editor_->document()->isEmpty()) {
        const int answer = fw::messageBox(
            QStringLiteral("当前编辑器中已有数据!\n是否要用导入的格式文本代替当前编辑器中的文件\n\n"
                           "[是]  ：代替当前编辑器中的文本\n[否]  ：将格式文本拷入内存粘贴板中，由用户自行粘贴\n"
                           "[取消]：不进行任何操作\n"),
            QStringLiteral("导入确认"), fw::Buttons::YesNoCancel, fw::Icon::Question, this);
        if (answer == fw::IDCANCEL) return;
        // "No" changes only the target; the parsing and its error message are the same for both
        // editors.
        if (answer == fw::IDNO) target = hidden_;
    }
    try {
        // The whole file is read before the editor changes.
        target->StreamInRtf(bytes);
    } catch (const rtf::RtfError& e) {
        showMessage(QStringLiteral("文件不是可以读取的 RTF 格式文本：%1").arg(qs(e.what())));
        return;
    }
    // The notes were not changed on this path, so it ends before the budget is marked modified.
    if (target == hidden_) {
        hidden_->selectAll();
        hidden_->copy();
        return;
    }
    SetModified(true);
}

// Writes what the editor shows now, including edits that SaveNotes() has not yet put into the
// budget. Neither the budget nor the editor's modified flag changes.
void BzsmPage::onRtfExport() {
    fw::FileRequest request;
    request.title = QStringLiteral("导出");
    request.filter = QString::fromUtf8(kRtfFilter);
    request.defaultSuffix = QStringLiteral("rtf");
    request.initialPath = qs(g_sysset_NotesDir);
    // The notes are the budget's: they are proposed under the project's name.
    if (const CVordDoc* doc = budgetOfPage(*this)) request.proposedName = qs(doc->m_docInfo.gcmc);
    QString path;
    if (!fw::ui().saveFileName(request, path, this)) return;
    try {
        SafeFileWriter file(path.toStdString());
        file.write(editor_->streamOutToString());
        // Reached only when the write did not throw; a failure in any of the three steps ends in
        // the message below.
        file.commit();
    } catch (const FileError& e) {
        showMessage(QStringLiteral("编制说明没有导出：%1").arg(qs(e.what())));
    }
}

// ---------------------------------------------------------------- the view

FirstPropertyView::FirstPropertyView(QWidget* parent) : WithCommands(parent) {
    // The order of these calls is the order of the tabs, not that of the members in the class.
    AddPage(&infoPage_);
    AddPage(&notesPage_);
    // Called by way of GcxxPage::edited(), so the root's label follows the name as it is typed.
    // The frame, the tree or its root may be absent, and then only the budget takes the name.
    infoPage_.nameChanged = [this](const std::string& name) {
        auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
        shell::HTreeView* tree = frame ? frame->GetTreeView() : nullptr;
        if (tree && tree->rootNode()) tree->SetNodeText(tree->rootNode(), name);
    };
}

// Member objects are destroyed after this body has run, so the notes page and its editor still
// exist here. Unedited notes make the call do nothing.
FirstPropertyView::~FirstPropertyView() { notesPage_.SaveNotes(); }

void FirstPropertyView::commitNotes() { notesPage_.SaveNotes(); }

const fw::CommandTable& FirstPropertyView::commands() {
    // Copy to cut is one range and paste another; an id between them that is neither is ignored by
    // the two handlers.
    static const fw::CommandTable table = handlers()
        .onRange(fw::ID_EDIT_COPY, fw::ID_EDIT_CUT, &FirstPropertyView::onEditCommand)
        .onRange(fw::ID_EDIT_PASTE, fw::ID_EDIT_PASTE, &FirstPropertyView::onEditCommand)
        .onUpdateRange(fw::ID_EDIT_COPY, fw::ID_EDIT_CUT, &FirstPropertyView::onUpdateEditCommand)
        .onUpdateRange(fw::ID_EDIT_PASTE, fw::ID_EDIT_PASTE, &FirstPropertyView::onUpdateEditCommand);
    return table;
}

void FirstPropertyView::onInitialUpdate() {
    // The connection is unique, so a repeated initial update does not save twice per signal. Qt
    // can recognise the duplicate only because a member function is connected; with a lambda it
    // could not.
    shell::CPropertyView::onInitialUpdate();
    // The budget is about to be written (save, auto-save): the edited notes go into it first.
    if (auto* budget = qobject_cast<shell::BudgetDocument*>(document()))
        connect(budget, &shell::BudgetDocument::aboutToWrite, this, &FirstPropertyView::commitNotes,
                Qt::UniqueConnection);
}

void FirstPropertyView::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    // Loading replaces the editor's whole content with the budget's notes and clears its modified
    // flag, so other kinds of change must not trigger it.
    shell::CPropertyView::onUpdate(sender, hint);
    // The report printing dialog may have changed the notes.
    if (hint.kind == ChangeKind::Notes) notesPage_.LoadNotes();
}

// Calls the notes page directly instead of routing the command through the active page, which is
// why it works from either tab.
void FirstPropertyView::onEditCommand(int id) {
    if (id == fw::ID_EDIT_CUT) notesPage_.onCut();
    else if (id == fw::ID_EDIT_COPY) notesPage_.onCopy();
    else if (id == fw::ID_EDIT_PASTE) notesPage_.onPaste();
}

// The enabled state likewise comes from the notes editor's selection and the clipboard, even while
// the information tab is in front.
void FirstPropertyView::onUpdateEditCommand(fw::CommandState& state) {
    if (state.id() == fw::ID_EDIT_CUT) notesPage_.onUpdateCut(state);
    else if (state.id() == fw::ID_EDIT_COPY) notesPage_.onUpdateCopy(state);
    else if (state.id() == fw::ID_EDIT_PASTE) notesPage_.onUpdatePaste(state);
}

}  // namespace lumo::project
