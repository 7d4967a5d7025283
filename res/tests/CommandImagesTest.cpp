// The commands' images: every command on the main frame's toolbars and in the lists'
// right-button menu has one, drawn legibly at 16 and 24 pixels, and the toolbars show
// images only.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

#include "fw/Application.h"
#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/MainFrameBase.h"
#include "fw/tests/QtTestEnvironment.h"
#include "res/CommandIds.h"
#include "res/CommandImages.h"
#include "res/Drawings.h"
#include "res/Resources.h"

namespace lumo::res {
namespace {

// Share of the pixels a drawing paints: neither a blank nor a filled square.
double painted(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 64;
    return double(count) / (image.width() * image.height());
}

std::set<int> commandsOf(const std::vector<fw::MenuItem>& items) {
    std::set<int> ids;
    for (const fw::MenuItem& item : items)
        if (!item.isPopup() && !item.isSeparator()) ids.insert(item.id);
    return ids;
}

TEST(CommandImages, EveryCommandOfTheToolbarsAndTheListMenuHasALegibleDrawing) {
    std::set<int> ids = commandsOf(gridRowMenu());
    for (const fw::ToolbarTable* bar : {&standardToolbar(), &maintenanceToolbar()})
        for (int id : bar->ids)
            if (id != 0) ids.insert(id);
    // The format bar's and the notes editor's commands.
    for (int id : {ID_RTF_IMPORT, ID_RTF_EXPORT, fw::ID_EDIT_UNDO, fw::ID_EDIT_CLEAR, ID_FORMAT_BOLD, ID_FORMAT_ITALIC,
                   ID_FORMAT_UNDERLINE, ID_FORMAT_STRIKEOUT, ID_FORMAT_COLOR, ID_FORMAT_ALIGN_LEFT,
                   ID_FORMAT_ALIGN_CENTER, ID_FORMAT_ALIGN_RIGHT, ID_FORMAT_BULLET, ID_FORMAT_FONT})
        ids.insert(id);
    std::set<QString> drawings;
    for (int id : ids) {
        const QString file = commandImageFile(id);
        ASSERT_FALSE(file.isEmpty()) << id;
        drawings.insert(file);
        for (int size : {16, 24}) {
            const QImage image = drawingImage(file, size);
            ASSERT_EQ(image.size(), QSize(size, size)) << file.toStdString();
            EXPECT_GT(painted(image), 0.08) << file.toStdString() << " at " << size;
            EXPECT_LT(painted(image), 0.95) << file.toStdString() << " at " << size;
        }
        EXPECT_FALSE(commandIcon(id).isNull()) << id;
    }
    // One drawing per command, but for import and export, which mean the same for rows and
    // for notes.
    EXPECT_EQ(drawings.size(), ids.size() - 2);
    EXPECT_TRUE(commandImageFile(ID_WELCOME).isEmpty());
    EXPECT_TRUE(commandIcon(ID_WELCOME).isNull());
}

TEST(CommandImages, StandardActionsAskTheDesktopThemeByTheirFreedesktopNames) {
    const struct {
        int id;
        const char* theme;
    } standard[] = {{fw::ID_FILE_NEW, "document-new"}, {fw::ID_FILE_OPEN, "document-open"},
                    {fw::ID_FILE_SAVE, "document-save"}, {fw::ID_EDIT_CUT, "edit-cut"},
                    {fw::ID_EDIT_COPY, "edit-copy"},     {fw::ID_EDIT_PASTE, "edit-paste"},
                    {ID_RECORD_FIRST, "go-first"},       {ID_RECORD_PREV, "go-previous"},
                    {ID_RECORD_NEXT, "go-next"},         {ID_RECORD_LAST, "go-last"},
                    {ID_RECORD_NEW, "list-add"},         {ID_RECORD_DELETE, "list-remove"}};
    for (const auto& s : standard) {
        EXPECT_EQ(commandThemeName(s.id), QLatin1String(s.theme));
        // Our own drawing stands in where the theme has none: the same name.
        EXPECT_EQ(commandImageFile(s.id), QStringLiteral(":/images/%1.svg").arg(QLatin1String(s.theme)));
    }
    // The program's own commands have only our drawings.
    for (int id : {ID_CALCULATE, ID_REPORT_PRINT, ID_APPLY_NORM, ID_SELECT_MATERIAL, ID_VIEW_NORM_EDITOR,
                   ID_SAME_SCREEN_FEE, ID_RECORD_INSERT_BEFORE, ID_RECORD_INSERT_AFTER, ID_RECORD_COPY})
        EXPECT_TRUE(commandThemeName(id).isEmpty()) << id;
}

// A command's image is drawn when it is first shown, at the pixels asked for: nothing is
// drawn for a size never shown, and every size, at any device pixel ratio, is the drawing
// itself at that many device pixels, never another size scaled.
TEST(CommandImages, EachSizeIsDrawnWhenFirstShownAtItsOwnPixels) {
    const QString file = commandImageFile(ID_SAME_SCREEN_FEE);
    const QIcon icon = commandIcon(ID_SAME_SCREEN_FEE);
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().isEmpty()) << "drawn before it was shown";
    const struct {
        int size;
        qreal ratio;
    } asked[] = {{16, 1}, {24, 1}, {16, 2}, {20, 1}, {20, 1.5}, {24, 2}};
    std::set<int> drawn;
    for (const auto& a : asked) {
        SCOPED_TRACE(testing::Message() << a.size << " at " << a.ratio);
        const int device = qRound(a.size * a.ratio);
        drawn.insert(device);
        const QPixmap pixmap = icon.pixmap(QSize(a.size, a.size), a.ratio);
        ASSERT_EQ(pixmap.size(), QSize(device, device));
        EXPECT_EQ(pixmap.devicePixelRatio(), a.ratio);
        EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), drawingImage(file, device).convertToFormat(QImage::Format_ARGB32));
    }
    std::set<int> available;
    for (const QSize& size : icon.availableSizes()) available.insert(size.width());
    EXPECT_EQ(available, drawn);
    // The greyed look of a disabled command is the style's disabled look of the same drawing
    // at 16 pixels, as the style greys any image.
    const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    const QImage greyed =
        QApplication::style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(drawingImage(file, 16)), &option).toImage();
    ASSERT_EQ(disabled.size(), QSize(16, 16));
    EXPECT_EQ(disabled.convertToFormat(QImage::Format_ARGB32), greyed.convertToFormat(QImage::Format_ARGB32));
    EXPECT_NE(greyed.convertToFormat(QImage::Format_ARGB32), drawingImage(file, 16).convertToFormat(QImage::Format_ARGB32))
        << "the style left the image as it was";
}

TEST(CommandImages, TheToolbarsShowImagesAndTheMenusTheSameOnes) {
    QTemporaryDir dir;
    fw::Application app(QStringLiteral("LUMO"), 4, std::make_unique<QSettings>(dir.filePath("p.ini"), QSettings::IniFormat));
    {
        fw::MainFrameBase frame;
        loadMainFrame(frame);
        for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
            EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
            for (QAction* a : bar->actions()) {
                if (a->isSeparator()) continue;
                EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
                EXPECT_FALSE(a->toolTip().isEmpty());
                EXPECT_FALSE(a->statusTip().isEmpty()) << a->toolTip().toStdString();
            }
        }
        // The list's menu carries the toolbar's images.
        std::unique_ptr<QMenu> menu(createGridRowMenu(nullptr, [](int) { return true; }));
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const int id = fw::CommandBars::commandOf(a);
            EXPECT_EQ(a->icon().cacheKey(), frame.commandBars().action(id)->icon().cacheKey()) << id;
        }
    }
    fw::test::flushDeletes();
}

}  // namespace
}  // namespace lumo::res
