// The program's rich-text editor (notes, the report printing dialog's notes box): a text
// editor with its own right-button menu for editing, character and paragraph formats, a
// font dialog, and the placeholders "[#name#]" of the report parameters. Its content goes
// in and out as RTF; while it is unchanged, what goes out is the very bytes that came in,
// so notes written elsewhere are never degraded by a save.
#pragma once

#include <QTextEdit>

#include <optional>
#include <string>

#include "controls/CharFormatRecord.h"

class QMenu;

namespace lumo {

class CFormatRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit CFormatRichEdit(QWidget* parent = nullptr);

    // Replaces the content with stored RTF bytes (the notes of a budget, which the model
    // holds as text: the bytes are utf8ToGbk of it, and gbkToUtf8 takes them back). Text that is not
    // RTF is shown as plain GBK text. RTF that cannot be read leaves the editor empty and
    // gives the message to show; the bytes are still kept and go out unchanged as long as
    // the editor is not changed. Clears the modified flag and the undo history.
    std::optional<std::string> streamInFromString(const std::string& bytes);
    // The content as RTF: the bytes that came in while nothing changed, else written anew.
    std::string streamOutToString();
    // Replaces the content with an RTF file's bytes (an import). Throws rtf::RtfError and
    // changes nothing when the file cannot be read.
    void StreamInRtf(const std::string& fileBytes);

    bool isModified() const;
    void setModified(bool modified);

    // The selection's formats, and applying a format to the selection (with an empty
    // selection: to what is typed next).
    CharFormatRecord selectionCharFormat() const;
    void applyCharFormat(const CharFormatRecord& format);
    ParaFormatRecord selectionParaFormat() const;
    void applyParaFormat(const ParaFormatRecord& format);

    void ToggleBullet();
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    bool IsAlignLeft() const;
    bool IsAlignCentre() const;
    bool IsAlignRight() const;
    bool IsBullet() const;

    // Menu 312 with its items enabled and checked for the present selection (owned by
    // the caller), and the carrying out of its commands.
    QMenu* createPopupMenu(QWidget* parent = nullptr);
    void runMenuCommand(int id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void load(const std::string& bytes);
    void onFont();
    void onColour();
    // The text colour of a format: its own, or the editor's for the automatic colour.
    QColor textColour(const CharFormatRecord& format) const;

    // Whether the next italic and underline commands set (1) or clear (0) the effect.
    int italicSwitch_ = 1;
    int underlineSwitch_ = 1;

    std::string original_;         // the bytes that came in, or that went out last
    bool originalCurrent_ = true;  // nothing changed since
    bool loading_ = false;
};

}  // namespace lumo
