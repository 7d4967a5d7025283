// What the program asks of the person at the screen: message boxes, file names, a colour,
// a font, a link to open, a modal dialog, a printer. Everything modal goes through here,
// so tests answer from a script and no window ever waits for a click in a test.
//
// Every question is a modal step (fw/ModalStep.h): while it is up, the main frame's idle
// update and posted work wait (the document timer ticks on), and the normal cursor shows. A question
// without a parent is put over the modal dialog in front, or else over the main frame, so
// that it never opens as a window of its own on the desktop.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QPrinter;
class QUrl;
class QWidget;

namespace fw {

class DialogBase;

// Buttons and icon of a message box. OpenAnywayCancel is "仍然打开" (IDOK) and "取消"
// (IDCANCEL), asked before a file that is in use elsewhere is opened. SaveAnywaySaveAsCancel
// is "仍然保存" (IDYES), "另存为..." (IDNO) and "取消" (IDCANCEL), asked before a file that has
// gone or changed is saved over. SaveAsCancel is "另存为..." (IDOK) and "取消" (IDCANCEL), asked
// when the file cannot be saved over where it is.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, OpenAnywayCancel,
                     SaveAnywaySaveAsCancel, SaveAsCancel };
enum class Icon { None, Information, Question, Warning, Error };

// A file dialog. The filter is in the program's resource form, pairs of display text and
// patterns separated by "|" and ended by "||": "装置性材料表 (*.zcb)|*.zcb||".
//
// The service decides where the dialog starts (fw/FileDialogStart.h): the folder last used
// for that kind of file, `initialPath` (made when missing), the budget's folder, the
// documents folder; never the program's folder. The dialog itself gets that folder with the proposed name in
// `initialPath`.
struct FileRequest {
    QString title;          // empty: the standard title ("打开" or "另存为")
    QString filter;
    QString defaultSuffix;  // added when the person types a name without one ("lmo")
    QString initialPath;    // a default folder the person set for this kind of file
    QString proposedName;   // the record's own name; path separators and ".." are taken out
    // The document's own 另存为: where no dialog can show the document's folder, the person is
    // told so and no dialog opens. Any other file to save (an export) is then asked for where
    // a dialog can show, after the same word.
    bool documentItself = false;
};

// A font question: the font (and the text colour) it starts from, the parts it offers, and
// the parts a selection holds in more than one way, which the dialog leaves blank. On OK
// the font and the colour hold the choice, and `changed` the parts the person changed;
// the callers take only those, so that a selection of several fonts keeps what it mixes.
struct FontChoice {
    enum Part : unsigned {
        Family = 0x01,
        Style = 0x02,  // the weight and the slant
        Size = 0x04,
        Underline = 0x08,
        StrikeOut = 0x10,
        Colour = 0x20,
    };
    static constexpr unsigned kFontParts = Family | Style | Size | Underline | StrikeOut;

    QFont font;
    QColor colour;
    unsigned offered = kFontParts;
    unsigned mixed = 0;
    unsigned changed = 0;
    // The sizes the caller keeps: points with one decimal, or, for rich text, which keeps a
    // size in half points, whole and half points only (10.5, not 10.3).
    bool halfPoints = false;
};

class UiService {
public:
    virtual ~UiService() = default;

    // Shows a message and returns the button chosen (IDOK, IDCANCEL, IDYES, ...). An empty
    // title stands for the program's name, which every refusal of what was typed, every
    // warning and every notice carries, whichever window shows it; a box has a title of its
    // own only where the program's texts give it one (a question such as 确认删除 or 文件已打开,
    // and a few established messages: 错误, 提示, 选择信息).
    int messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon, QWidget* parent = nullptr);

    // A file name to read or to write; false when the person cancelled. Saving asks
    // before an existing file is replaced. Where a save would start in a folder no dialog can
    // show (fw/FileDialogStart.h), the person is told so instead, and the answer is false.
    bool openFileName(const FileRequest& request, QString& path, QWidget* parent = nullptr);
    bool saveFileName(const FileRequest& request, QString& path, QWidget* parent = nullptr);

    // A colour or a font, starting from the one given; false when cancelled.
    bool chooseColor(QColor& colour, QWidget* parent = nullptr);
    bool chooseFont(QFont& font, QWidget* parent = nullptr);
    // A font with its effects: underline, strike-out and the text colour.
    bool chooseFont(QFont& font, QColor& colour, QWidget* parent = nullptr);
    // The font question in full (FontChoice).
    bool chooseFont(FontChoice& choice, QWidget* parent = nullptr);

    // Opens a web page, a mail address or a local file with the desktop's program (not a
    // modal step: nothing waits for it); false when there is nothing to hand it to. The
    // desktop's opener may find no program for it only after it has started: `failed` (when
    // given) is then called, later, on this thread.
    bool openUrl(const QUrl& url, std::function<void()> failed = {});

    // Runs a dialog modally and returns how it ended (IDOK, IDCANCEL, ...). The dialog and
    // its children are the owner of the modal step.
    int runModal(DialogBase& dialog);

    // The print dialog (which printer, which pages) or the printer set-up; false when
    // cancelled. WholeReports: the print dialog of a run that prints whole reports, which
    // offers no page range.
    enum class PrinterDialog { Print, Setup, WholeReports };
    bool choosePrinter(QPrinter& printer, PrinterDialog kind, QWidget* parent = nullptr);

    // A print preview of the pages that `render` paints on the printer it is given.
    void showPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render, QWidget* parent = nullptr);

    // The window a question goes over: `given`, else the modal dialog in front, else the
    // main frame, else the active window (nullptr when there is none).
    static QWidget* parentFor(QWidget* given);

protected:
    // The questions themselves, each inside its modal step with its parent resolved.
    virtual int doMessageBox(const QString& text, const QString& title, Buttons buttons, Icon icon, QWidget* parent) = 0;
    virtual bool doOpenFileName(const FileRequest& request, QString& path, QWidget* parent) = 0;
    virtual bool doSaveFileName(const FileRequest& request, QString& path, QWidget* parent) = 0;
    virtual bool doChooseColor(QColor& colour, QWidget* parent) = 0;
    virtual bool doChooseFont(FontChoice& choice, QWidget* parent) = 0;
    virtual bool doOpenUrl(const QUrl& url, std::function<void()> failed) = 0;
    virtual int doRunModal(DialogBase& dialog) = 0;
    virtual bool doChoosePrinter(QPrinter& printer, PrinterDialog kind, QWidget* parent) = 0;
    virtual void doShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render, QWidget* parent) = 0;

private:
    // The request as its dialog starts (fw/FileDialogStart.h); false, and the person told
    // why, where a save would start in a folder no file dialog can show.
    bool startFileDialog(const FileRequest& request, FileRequest& started, bool save, QWidget* parent);
};

// The service in use: the one installed last, or the one that shows real windows.
UiService& ui();
// Installs a service (not owned) and returns the one it replaces; nullptr goes back to
// the real windows.
UiService* setUi(UiService* service);

// Installs a service for the life of a scope (tests).
class UiScope {
public:
    explicit UiScope(UiService& service) : previous_(setUi(&service)) {}
    ~UiScope() { setUi(previous_); }
    UiScope(const UiScope&) = delete;
    UiScope& operator=(const UiScope&) = delete;

private:
    UiService* previous_;
};

// Shortcut for the common message box.
int messageBox(const QString& text, const QString& title = QString(), Buttons buttons = Buttons::Ok,
               Icon icon = Icon::None, QWidget* parent = nullptr);

// The filter of a file dialog in Qt's form: "装置性材料表 (*.zcb)|*.zcb||" gives
// "装置性材料表 (*.zcb)". Several patterns ("*.lmd;*.tmt") are separated by spaces, and
// "*.*" becomes "*" so that files without an extension are listed too.
QString qtFileFilter(const QString& resourceFilter);

// The title of message boxes that name none: the program's name.
QString programName();

}  // namespace fw
