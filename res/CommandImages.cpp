/*
 * Maps a command id to its picture through one constant table, searched by id. The icon function
 * builds on the two name lookups: it gets the drawing's resource path, makes the drawing icon,
 * then hands that to the desktop theme lookup as the fallback. Finished icons stay in a hash for
 * the rest of the run, so the table search and the theme lookup happen once for a listed command.
 * An id without a row yields empty strings and a null icon.
 */
#include "res/CommandImages.h"

#include <QHash>

#include "fw/CommandIds.h"
#include "res/CommandIds.h"
#include "res/Drawings.h"

namespace lumo::res {

namespace {

// `theme` is a freedesktop icon name the desktop theme may have; `drawing` the name of our
// own drawing in images/, used where the theme has none (a plain window manager sets no
// theme at all). The program's own commands have only a drawing.
struct CommandImage {
    int id;
    // Null means the theme is not asked at all and the drawing is used directly.
    const char* theme;
    // Must be set in every row, because commandImageFile formats it without a null check. It is
    // the bare file name, without folder or extension.
    const char* drawing;
};

// Rows may share a drawing, as ID_DATA_IMPORT and ID_RTF_IMPORT do with lumo-import, but each id
// needs a single row, since the search stops at the first match. The grouping is for readers only.
constexpr CommandImage kImages[] = {
    // File and application.
    {fw::ID_FILE_NEW, "document-new", "document-new"},
    {fw::ID_FILE_OPEN, "document-open", "document-open"},
    {fw::ID_FILE_CLOSE, "window-close", "window-close"},
    {fw::ID_FILE_SAVE, "document-save", "document-save"},
    {fw::ID_FILE_SAVE_AS, "document-save-as", "document-save-as"},
    {fw::ID_FILE_PRINT, "document-print", "document-print"},
    {fw::ID_FILE_PRINT_PREVIEW, "document-print-preview", "document-print-preview"},
    {fw::ID_FILE_PRINT_SETUP, "document-page-setup", "document-page-setup"},
    {fw::ID_APP_EXIT, "application-exit", "application-exit"},
    {fw::ID_APP_ABOUT, "help-about", "help-about"},
    // Edit.
    {fw::ID_EDIT_UNDO, "edit-undo", "edit-undo"},
    {fw::ID_EDIT_CUT, "edit-cut", "edit-cut"},
    {fw::ID_EDIT_COPY, "edit-copy", "edit-copy"},
    {fw::ID_EDIT_PASTE, "edit-paste", "edit-paste"},
    {fw::ID_EDIT_CLEAR, "edit-delete", "edit-delete"},
    {fw::ID_EDIT_SELECT_ALL, "edit-select-all", "edit-select-all"},
    // Rows of the lists (toolbar 289, menu 295).
    {ID_RECORD_FIRST, "go-first", "go-first"},
    {ID_RECORD_PREV, "go-previous", "go-previous"},
    {ID_RECORD_NEXT, "go-next", "go-next"},
    {ID_RECORD_LAST, "go-last", "go-last"},
    {ID_RECORD_MOVE_UP, nullptr, "lumo-row-move-up"},
    {ID_RECORD_MOVE_DOWN, nullptr, "lumo-row-move-down"},
    {ID_RECORD_NEW, "list-add", "list-add"},
    {ID_RECORD_INSERT_BEFORE, nullptr, "lumo-row-insert-before"},
    {ID_RECORD_INSERT_AFTER, nullptr, "lumo-row-insert-after"},
    {ID_RECORD_COPY, nullptr, "lumo-row-copy"},
    {ID_RECORD_DELETE, "list-remove", "list-remove"},
    {ID_RECORD_DELETE_ALL, nullptr, "lumo-row-delete-all"},
    {ID_DATA_IMPORT, nullptr, "lumo-import"},
    {ID_DATA_EXPORT, nullptr, "lumo-export"},
    // The budget's tools and views (toolbar 128).
    {ID_CALCULATE, nullptr, "lumo-calculate"},
    {ID_REPORT_PRINT, nullptr, "lumo-report-print"},
    {ID_APPLY_NORM, nullptr, "lumo-apply-norm"},
    {ID_SELECT_MATERIAL, nullptr, "lumo-select-material"},
    {ID_VIEW_NORM_EDITOR, nullptr, "lumo-norm-editor"},
    {ID_VIEW_NORM_LIBRARY, nullptr, "lumo-norm-library"},
    {ID_VIEW_MATERIAL_LIBRARY, nullptr, "lumo-material-library"},
    {ID_VIEW_TREE, nullptr, "lumo-view-tree"},
    {ID_SAME_SCREEN_FEE, nullptr, "lumo-same-screen-fee"},
    {ID_SAME_SCREEN_MATERIAL, nullptr, "lumo-same-screen-material"},
    {ID_TABS_VERTICAL, nullptr, "lumo-tabs-vertical"},
    {ID_TABS_HORIZONTAL, nullptr, "lumo-tabs-horizontal"},
    {ID_TABS_MERGE, nullptr, "lumo-tabs-merge"},
    // Help.
    {ID_HELP_MANUAL, "help-contents", "help-contents"},
    {ID_HELP_HOME_PAGE, "internet-web-browser", "internet-web-browser"},
    {ID_HELP_MAIL, "mail-message-new", "mail-message-new"},
    // The rich-text editors (format bar 129, the images of menu 313).
    {ID_RTF_IMPORT, nullptr, "lumo-import"},
    {ID_RTF_EXPORT, nullptr, "lumo-export"},
    {ID_FORMAT_BOLD, "format-text-bold", "format-text-bold"},
    {ID_FORMAT_ITALIC, "format-text-italic", "format-text-italic"},
    {ID_FORMAT_UNDERLINE, "format-text-underline", "format-text-underline"},
    {ID_FORMAT_STRIKEOUT, "format-text-strikethrough", "format-text-strikethrough"},
    {ID_FORMAT_ALIGN_LEFT, "format-justify-left", "format-justify-left"},
    {ID_FORMAT_ALIGN_CENTER, "format-justify-center", "format-justify-center"},
    {ID_FORMAT_ALIGN_RIGHT, "format-justify-right", "format-justify-right"},
    {ID_FORMAT_BULLET, nullptr, "lumo-format-bullet"},
    {ID_FORMAT_COLOR, nullptr, "lumo-format-color"},
    {ID_FORMAT_FONT, "preferences-desktop-font", "preferences-desktop-font"},
};

// The pointer refers into the constant table, so it stays valid and nobody frees it. Null means
// the id has no row, which both callers test first.
const CommandImage* find(int id) {
    for (const CommandImage& image : kImages)
        if (image.id == id) return &image;
    return nullptr;
}

}  // namespace

// An empty result covers two cases, no row and a row without a theme name; commandImageFile tells
// them apart.
QString commandThemeName(int id) {
    const CommandImage* image = find(id);
    return image && image->theme ? QString::fromLatin1(image->theme) : QString();
}

// For example, ID_CALCULATE gives ":/images/lumo-calculate.svg". The path is only composed here;
// whether the resource exists is checked later, in drawingIcon.
QString commandImageFile(int id) {
    const CommandImage* image = find(id);
    return image ? QStringLiteral(":/images/%1.svg").arg(QLatin1String(image->drawing)) : QString();
}

// The hash is shared by all callers without a lock, so call this from the GUI thread, where Qt
// expects pixmaps to be used anyway.
QIcon commandIcon(int id) {
    // Made once per command: every menu that opens asks again.
    static QHash<int, QIcon> made;
    if (auto it = made.constFind(id); it != made.constEnd()) return *it;
    const QString file = commandImageFile(id);
    // Empty only for an id without a row. This returns before the insert, so such ids are not
    // cached and search the table again on each call.
    if (file.isEmpty()) return {};
    const QIcon drawing = drawingIcon(file);
    const QString theme = commandThemeName(id);
    // The choice between theme and drawing is made at the first request and then kept. With
    // ID_FILE_SAVE, the theme's "document-save" wins if it exists, otherwise the drawing of the
    // same name is used.
    const QIcon icon = theme.isEmpty() ? drawing : QIcon::fromTheme(theme, drawing);
    made.insert(id, icon);
    return icon;
}

}  // namespace lumo::res
