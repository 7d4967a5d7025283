/*
 * Keeps rich text together with the bytes it was loaded from, and edits its formats through
 * records that name what to change. Loading fills the document and marks the stored bytes as
 * current; a later change to the document drops that mark, and the next streaming out writes new
 * RTF and stores it as current again. The menu is built for the selection of the moment, and the
 * command chosen from it goes through runMenuCommand, which passes format changes on as a
 * CharFormatRecord or ParaFormatRecord. The colour and font dialogs end in applyCharFormat as
 * well.
 */
#include "controls/FormatRichEdit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextDocument>

#include <functional>
#include <memory>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "model/Text.h"
#include "res/CommandImages.h"
#include "controls/RichEditMenu.h"
#include "controls/RichTextFormat.h"
#include "rtf/RtfCodec.h"
#include "controls/RtfTextDocument.h"

namespace lumo {

CFormatRichEdit::CFormatRichEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    // Loading also makes the document signal changes, so loading_ has to be set around it;
    // otherwise filling the editor would count as an edit by the person.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!loading_) originalCurrent_ = false;
    });
}

// When reading throws an RtfError the last statement is skipped and loading_ stays set. The
// handler in streamInFromString sets it back, so a new caller has to do the same, or later edits
// go unnoticed and the old bytes are written out.
void CFormatRichEdit::load(const std::string& bytes) {
    loading_ = true;
    if (rtf::looksLikeRtf(bytes))
        rtf::toTextDocument(rtf::read(bytes), *document());
    else
        setPlainText(QString::fromStdString(gbkToUtf8(bytes)));
    loading_ = false;
}

std::optional<std::string> CFormatRichEdit::streamInFromString(const std::string& bytes) {
    std::optional<std::string> error;
    try {
        load(bytes);
    } catch (const rtf::RtfError& e) {
        loading_ = true;
        // Nothing half loaded may remain beside the message, so the editor is emptied.
        clear();
        loading_ = false;
        error = std::string("编制说明无法显示：") + e.what() + "不修改时，原来的内容会原样保存。";
    }
    // The bytes are kept after a failed read too, which is what lets streamOutToString return them
    // untouched. Once the person types, originalCurrent_ falls and the next output is written from
    // the document instead.
    original_ = bytes;
    originalCurrent_ = true;
    // Filling the document counts as a change for Qt, so the history and the modified flag are
    // reset after the load, not before it. Without this, undo could step back past the loaded
    // notes.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    return error;
}

// Rewritten RTF is stored, so a second call without an edit in between returns the same bytes
// without converting again. The modified flag is left alone; clearing it after a save is up to the
// caller.
std::string CFormatRichEdit::streamOutToString() {
    if (!originalCurrent_) {
        original_ = rtf::write(rtf::fromTextDocument(*document()));
        originalCurrent_ = true;
    }
    return original_;
}

// Unlike streamInFromString this lets the error reach the caller, and it parses into a local
// document first, so a bad file leaves text, stored bytes and flags as they were. After a good
// import the file's own bytes go out until the next edit, although the editor counts as modified.
void CFormatRichEdit::StreamInRtf(const std::string& fileBytes) {
    rtf::Document doc = rtf::read(fileBytes);  // throws before anything changes
    loading_ = true;
    rtf::toTextDocument(doc, *document());
    loading_ = false;
    original_ = fileBytes;
    originalCurrent_ = true;
    document()->setModified(true);  // the notes are now other notes
}

bool CFormatRichEdit::isModified() const { return document()->isModified(); }
void CFormatRichEdit::setModified(bool modified) { document()->setModified(modified); }

CharFormatRecord CFormatRichEdit::selectionCharFormat() const { return lumo::selectionCharFormat(textCursor()); }

void CFormatRichEdit::applyCharFormat(const CharFormatRecord& format) {
    // Merging changes just the properties the modifier carries, so runs of different fonts in one
    // selection keep their other properties. With an empty selection Qt applies the merge to the
    // format for the next typed text.
    mergeCurrentCharFormat(charFormatModifier(format));
}

ParaFormatRecord CFormatRichEdit::selectionParaFormat() const { return lumo::selectionParaFormat(textCursor()); }

void CFormatRichEdit::applyParaFormat(const ParaFormatRecord& format) {
    // textCursor() returns a copy, but a change made through it reaches the document, so the
    // cursor need not be set back. ToggleBullet relies on the same.
    QTextCursor c = textCursor();
    lumo::applyParaFormat(c, format);
}

void CFormatRichEdit::ToggleBullet() {
    QTextCursor c = textCursor();
    toggleBullet(c);
}

bool CFormatRichEdit::IsBold() const { return selectionCharFormat().on(CFE_BOLD); }
bool CFormatRichEdit::IsItalic() const { return selectionCharFormat().on(CFE_ITALIC); }
bool CFormatRichEdit::IsUnderline() const { return selectionCharFormat().on(CFE_UNDERLINE); }
bool CFormatRichEdit::IsAlignLeft() const { return selectionParaFormat().alignment == PFA_LEFT; }
bool CFormatRichEdit::IsAlignCentre() const { return selectionParaFormat().alignment == PFA_CENTER; }
bool CFormatRichEdit::IsAlignRight() const { return selectionParaFormat().alignment == PFA_RIGHT; }
bool CFormatRichEdit::IsBullet() const { return selectionParaFormat().numbering == PFN_BULLET; }

// The states are worked out once, from the selection at the time of the call; a menu kept open or
// reused does not follow later changes.
QMenu* CFormatRichEdit::createPopupMenu(QWidget* parent) {
    // The images of the commands, as on the format bar.
    QMenu* menu = fw::createPopupMenu(richEditMenu().items, parent, &res::commandIcon);
    const bool selection = textCursor().hasSelection();
    const CharFormatRecord cf = selectionCharFormat();
    const ParaFormatRecord pf = selectionParaFormat();
    // A std::function lets the lambda call itself for submenus. It captures locals by reference,
    // which holds because it runs only before this method returns.
    const std::function<void(QMenu*)> update = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            // An entry that opens a submenu gets no state of its own; the walk goes on inside it.
            if (a->menu()) {
                update(a->menu());
                continue;
            }
            const int id = fw::CommandBars::commandOf(a);
            auto check = [a](bool on) {
                a->setCheckable(true);
                a->setChecked(on);
            };
            switch (id) {
            case fw::ID_EDIT_UNDO: a->setEnabled(document()->isUndoAvailable()); break;
            case fw::ID_EDIT_CUT:
            case fw::ID_EDIT_COPY:
            case fw::ID_EDIT_CLEAR: a->setEnabled(selection); break;
            case fw::ID_EDIT_PASTE: a->setEnabled(canPaste()); break;
            case ID_FORMAT_BOLD: check(cf.on(CFE_BOLD)); break;
            case ID_FORMAT_ITALIC: check(cf.on(CFE_ITALIC)); break;
            case ID_FORMAT_UNDERLINE: check(cf.on(CFE_UNDERLINE)); break;
            case ID_FORMAT_ALIGN_LEFT: check(pf.alignment == PFA_LEFT); break;
            case ID_FORMAT_ALIGN_CENTER: check(pf.alignment == PFA_CENTER); break;
            case ID_FORMAT_ALIGN_RIGHT: check(pf.alignment == PFA_RIGHT); break;
            case ID_FORMAT_BULLET: check(pf.numbering == PFN_BULLET); break;
            default: break;
            }
        }
    };
    update(menu);
    return menu;
}

void CFormatRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // The menu has this editor as its parent but is deleted here, so menus do not pile up until
    // the editor closes; Qt takes a deleted child off its parent's list.
    std::unique_ptr<QMenu> menu(createPopupMenu(this));
    QAction* chosen = menu->exec(event->globalPos());
    // exec returns null when the menu is dismissed. The command is read while the menu still
    // exists, because the chosen action may go with it.
    if (chosen) runMenuCommand(fw::CommandBars::commandOf(chosen));
    event->accept();
}

void CFormatRichEdit::runMenuCommand(int id) {
    CharFormatRecord change;
    switch (id) {
    case ID_FORMAT_BOLD: {
        // A selection that is bold throughout loses it; any other becomes bold throughout.
        const CharFormatRecord now = selectionCharFormat();
        change.mask = CFM_BOLD;
        // The mask names the property and effects gives its new state, so a bold bit in the mask
        // with effects 0 takes bold away. A selection that is partly bold lacks the mask bit and
        // therefore becomes bold.
        change.effects = now.has(CFM_BOLD) && now.on(CFE_BOLD) ? 0 : CFE_BOLD;
        applyCharFormat(change);
        return;
    }
    case ID_FORMAT_ITALIC:
        // The editor remembers what the last italic command did, not what the text shows.
        change.mask = CFM_ITALIC;
        change.effects = italicSwitch_ == 1 ? CFE_ITALIC : 0;
        italicSwitch_ = italicSwitch_ == 1 ? 0 : 1;
        applyCharFormat(change);
        return;
    case ID_FORMAT_UNDERLINE:
        change.mask = CFM_UNDERLINE;
        change.effects = underlineSwitch_ == 1 ? CFE_UNDERLINE : 0;
        underlineSwitch_ = underlineSwitch_ == 1 ? 0 : 1;
        applyCharFormat(change);
        return;
    case ID_FORMAT_COLOR: onColour(); return;
    case ID_FORMAT_ALIGN_LEFT:
    case ID_FORMAT_ALIGN_RIGHT:
    case ID_FORMAT_ALIGN_CENTER: {
        ParaFormatRecord pf;
        pf.mask = PFM_ALIGNMENT;
        pf.alignment = id == ID_FORMAT_ALIGN_LEFT ? PFA_LEFT : id == ID_FORMAT_ALIGN_RIGHT ? PFA_RIGHT : PFA_CENTER;
        applyParaFormat(pf);
        return;
    }
    case ID_FORMAT_BULLET: ToggleBullet(); return;
    case ID_FORMAT_FONT: onFont(); return;
    case fw::ID_EDIT_CLEAR: textCursor().removeSelectedText(); return;
    case fw::ID_EDIT_COPY: copy(); return;
    case fw::ID_EDIT_CUT: cut(); return;
    case fw::ID_EDIT_PASTE:
        // The command can be run without the menu, whose greyed item would otherwise stop it, so
        // the condition is tested again here, as for undo below.
        if (canPaste()) paste();
        return;
    case fw::ID_EDIT_SELECT_ALL: selectAll(); return;
    case fw::ID_EDIT_UNDO:
        if (document()->isUndoAvailable()) undo();
        return;
    default:
        // An id that names no report parameter gives null and does nothing. Otherwise the
        // placeholder replaces the selected text, or goes in at the caret when nothing is
        // selected.
        if (const char* name = macroFieldName(id)) textCursor().insertText(QString::fromStdString(placeholderFor(name)));
        return;
    }
}

// The colour is held as 0xRRGGBB, so 0xFF0000 is red. A selection with several colours has no
// CFM_COLOR in its mask and gets the editor's text colour too.
QColor CFormatRichEdit::textColour(const CharFormatRecord& format) const {
    return format.has(CFM_COLOR) && !format.on(CFE_AUTOCOLOR) ? QColor(static_cast<QRgb>(0xFF000000u | format.colour))
                                                              : palette().color(QPalette::Text);
}

void CFormatRichEdit::onColour() {
    QColor colour = textColour(selectionCharFormat());
    // The dialog writes the choice into colour; a cancelled one ends here with nothing applied.
    if (!fw::ui().chooseColor(colour, this)) return;
    CharFormatRecord change;
    change.mask = CFM_COLOR;
    // rgb() returns the alpha in the top byte, 0xFFFF0000 for opaque red, while the record takes
    // 0xFF0000 alone.
    change.colour = colour.rgb() & 0xFFFFFFu;
    applyCharFormat(change);
}

void CFormatRichEdit::onFont() {
    // The selection's format, or what typing takes when nothing is selected.
    const QTextCharFormat current = textCursor().charFormat();
    fw::FontChoice choice;
    choice.offered = fw::FontChoice::kFontParts | fw::FontChoice::Colour;
    choice.halfPoints = true;  // rich text keeps a size in half points
    // A reference into choice: what is set on it below is what the dialog starts from, and after
    // the dialog it holds the person's choice.
    QFont& font = choice.font;
    font = current.font();
    const CharFormatRecord now = selectionCharFormat();
    // The face and size from the record replace those of the cursor's format only where the
    // selection agrees on them; otherwise the cursor's values stay as the starting point.
    if (now.has(CFM_FACE)) font.setFamilies(QStringList{QString::fromStdString(now.faceName)});
    if (now.has(CFM_SIZE) && now.heightTwips > 0) font.setPointSizeF(now.heightTwips / 20.0);
    font.setBold(now.on(CFE_BOLD));
    font.setItalic(now.on(CFE_ITALIC));
    font.setUnderline(now.on(CFE_UNDERLINE));
    font.setStrikeOut(now.on(CFE_STRIKEOUT));
    // The dialog shows the effects, the text colour among them; what the selection holds
    // in more than one way shows blank.
    choice.colour = textColour(now);
    const std::pair<std::uint32_t, unsigned> parts[] = {
        {CFM_FACE, fw::FontChoice::Family},         {CFM_BOLD | CFM_ITALIC, fw::FontChoice::Style},
        {CFM_SIZE, fw::FontChoice::Size},           {CFM_UNDERLINE, fw::FontChoice::Underline},
        {CFM_STRIKEOUT, fw::FontChoice::StrikeOut}, {CFM_COLOR, fw::FontChoice::Colour},
    };
    // A part whose property is missing from the mask is marked as mixed.
    for (const auto& [mask, part] : parts)
        if (!now.has(mask)) choice.mixed |= part;
    if (!fw::ui().chooseFont(choice, this)) return;
    // Only what the person changed, run by run: the rest of each run stays as it is.
    CharFormatRecord change;
    if (choice.changed & fw::FontChoice::Family) {
        change.mask |= CFM_FACE | CFM_CHARSET;
        change.faceName = font.family().toStdString();
        change.charset = GB2312_CHARSET;
    }
    // Bold and italic form one part, so a change of style sets both of them on the whole
    // selection.
    if (choice.changed & fw::FontChoice::Style) change.mask |= CFM_BOLD | CFM_ITALIC;
    if (choice.changed & fw::FontChoice::Size) {
        change.mask |= CFM_SIZE;
        // The cast cuts off decimals, so half a twip is added to round: 10.5 points gives 210.5
        // and then 210.
        change.heightTwips = static_cast<int>(font.pointSizeF() * 20 + 0.5);
    }
    if (choice.changed & fw::FontChoice::Underline) change.mask |= CFM_UNDERLINE;
    if (choice.changed & fw::FontChoice::StrikeOut) change.mask |= CFM_STRIKEOUT;
    if (choice.changed & fw::FontChoice::Colour) {
        change.mask |= CFM_COLOR;
        change.colour = choice.colour.rgb() & 0xFFFFFFu;
    }
    // All four states are filled in here, changed or not; the mask built above says which of them
    // are to be applied.
    change.effects = (font.bold() ? CFE_BOLD : 0) | (font.italic() ? CFE_ITALIC : 0) |
                     (font.underline() ? CFE_UNDERLINE : 0) | (font.strikeOut() ? CFE_STRIKEOUT : 0);
    // Accepting the dialog without a change leaves the document untouched, so the stored bytes
    // stay current.
    if (change.mask != 0) applyCharFormat(change);
}

}  // namespace lumo
