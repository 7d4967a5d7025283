/*
 * Builds the main window, keeps its bars and theme between runs, and answers the frame's own
 * commands. create() loads the bars from the resources, adds the switch bar, and then lays the
 * profile's layout and the stored theme over them. Commands arrive through the table in
 * commands(), whose update handlers set the state of the menu items. The bars are saved when the
 * window closes, after a customisation ended with OK and on a reset, while a theme is stored at
 * the moment it is chosen.
 */
#include "shell/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QUrl>

#include "fw/Application.h"
#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "model/Archive.h"
#include "model/ProgramFolder.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "shell/DocumentDialogs.h"
#include "shell/FocusFrameStyle.h"
#include "shell/FrameDialogs.h"
#include "shell/HelpLinks.h"
#include "shell/ShellIds.h"
#include "shell/SwitcherBar.h"
#include "shell/Themes.h"

namespace lumo::shell {

namespace {

// Does not own the frame: the constructor sets it and the destructor clears it, so instance()
// gives null outside the frame's life.
CMainFrame* g_frame = nullptr;

// The profile keys of the toolbars' places and of what the toolbars and menus hold when
// customised.
const char* const kLayoutKey = "CommandBars/State";
const char* const kContentKey = "CommandBars/Layout";

// fromRgb ignores the alpha byte, so a theme colour written as 0xRRGGBB comes out opaque.
QColor rgb(std::uint32_t value) { return QColor::fromRgb(QRgb(value)); }

// A theme supplies three colours only; the edges and the greyed text are shades of the button
// colour, so they follow it when a theme changes.
QPalette themePalette(const ThemeInfo& theme) {
    QPalette p;
    const QColor window = rgb(theme.window);
    const QColor button = rgb(theme.button);
    const QColor highlight = rgb(theme.highlight);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    // Keeps selected text readable: a highlight of lightness 100 gets white text, one of 200 gets
    // black.
    p.setColor(QPalette::HighlightedText, highlight.lightness() < 128 ? Qt::white : Qt::black);
    p.setColor(QPalette::Light, button.lighter(125));
    p.setColor(QPalette::Midlight, button.lighter(110));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(150));
    p.setColor(QPalette::Shadow, button.darker(250));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // These must follow the calls above: setColor without a group sets the role for all groups and
    // would overwrite the grey.
    p.setColor(QPalette::Disabled, QPalette::WindowText, button.darker(160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, button.darker(160));
    p.setColor(QPalette::Disabled, QPalette::Text, button.darker(160));
    return p;
}

// The style the program started with: the native theme.
QString& nativeStyleName() {
    static QString name;
    return name;
}

}  // namespace

CMainFrame::CMainFrame() : theme_(kInitialTheme) {
    g_frame = this;
    setObjectName(QStringLiteral("CMainFrame"));
    // Read only while the name is still empty, because after applyTheme has set Fusion the
    // application's style no longer tells which one is native.
    if (nativeStyleName().isEmpty() && QApplication::style()) {
        // The style the program draws with is the theme's, under the keyboard's frame.
        const QStyle* style = QApplication::style();
        if (const auto* framed = qobject_cast<const FocusFrameStyle*>(style)) style = framed->baseStyle();
        nativeStyleName() = style->name();
    }
}

CMainFrame::~CMainFrame() {
    // The test keeps a frame that is being destroyed from clearing the pointer to one created
    // after it.
    if (g_frame == this) g_frame = nullptr;
}

CMainFrame* CMainFrame::instance() { return g_frame; }

const fw::CommandTable& CMainFrame::commands() {
    // Built at the first call and kept. The range entries send several ids to one handler, which
    // tells them apart by the id, so the ids of a range must stay together.
    static const fw::CommandTable table = handlers()
                                              .onRange(ID_THEME_OFFICE2000, ID_THEME_NATIVEXP, &CMainFrame::onTheme)
                                              .onUpdateRange(ID_THEME_OFFICE2000, ID_THEME_NATIVEXP, &CMainFrame::onUpdateTheme)
                                              .onRange(ID_TABS_VERTICAL, ID_TABS_MERGE, &CMainFrame::onTabs)
                                              .onUpdateRange(ID_TABS_VERTICAL, ID_TABS_MERGE, &CMainFrame::onUpdateTabs)
                                              .on(ID_HELP_MANUAL, &CMainFrame::onHelpManual)
                                              .on(ID_HELP_HOME_PAGE, &CMainFrame::onHelpHomePage)
                                              .on(ID_HELP_MAIL, &CMainFrame::onHelpMail)
                                              .on(ID_WELCOME, &CMainFrame::onWelcome)
                                              .on(ID_CUSTOMIZE, &CMainFrame::onCustomize)
                                              .on(fw::ID_APP_ABOUT, &CMainFrame::onAppAbout);
    return table;
}

bool CMainFrame::create() {
    res::loadMainFrame(*this);
    // On this way out switcher_ is still null, so switcherBar(), which dereferences it, may be
    // used only after create() has returned true.
    if (commandBars().menusOf(&res::mainMenu()).isEmpty()) return false;

    // The switch bar on a row of its own under the toolbars; it may dock at the top or the
    // bottom.
    switcherHolder_ = new QToolBar(QStringLiteral("文件切换"), this);
    // saveState and restoreState recognise a toolbar by its object name; with another name the
    // place kept in the profile would no longer be found.
    switcherHolder_->setObjectName(QStringLiteral("文件切换"));
    switcherHolder_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    switcher_ = new SwitcherBar(tabClient(), switcherHolder_);
    switcher_->setWindowIcon(QApplication::windowIcon());
    switcherHolder_->addWidget(switcher_);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, switcherHolder_);

    // Taken once the switch bar is in place but before the profile's layout is applied, because
    // resetToolBars returns to exactly this state.
    firstLayout_ = saveState();
    if (fw::Application* app = fw::Application::instance()) {
        const QByteArray saved = app->settings().value(QString::fromLatin1(kLayoutKey)).toByteArray();
        if (!saved.isEmpty()) restoreState(saved);
        const QString content = app->settings().value(QString::fromLatin1(kContentKey)).toString();
        // A missing key arrives here as an empty text, the same case for which saveCommandBars
        // removes the key. An unreadable text costs only a warning; the start goes on.
        if (!commandBars().setLayoutText(content.toStdString()))
            fw::ui().messageBox(QStringLiteral("保存的工具栏和菜单设置无法读取，现在按程序原来的样子显示。\n"
                                               "可以用“查看 - 自定义”重新设置。"),
                                QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    }

    // The stored theme; a name the program does not know keeps the theme it starts with.
    if (auto stored = themeFromName(readStoredThemeName())) applyTheme(*stored, false);
    return true;
}

// Both branches wrap the style in FocusFrameStyle, so the keyboard's frame is drawn in each theme.
// The native theme takes the style's own palette, the others draw with Fusion and the colours of
// themePalette.
void CMainFrame::applyTheme(int number, bool store) {
    const ThemeInfo& info = themeInfo(number);
    if (info.nativeStyle) {
        if (QStyle* style = QStyleFactory::create(nativeStyleName())) {
            auto* framed = new FocusFrameStyle(style);
            // The application takes ownership of the style. The palette has to be set afterwards,
            // since changing the style puts the palette back to its default.
            QApplication::setStyle(framed);
            QApplication::setPalette(framed->standardPalette());
        }
    } else if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(new FocusFrameStyle(style));
        QApplication::setPalette(themePalette(info));
    }
    theme_ = number;
    if (!store) return;
    // A failed write does not undo the change: the theme is already in force for this run, and the
    // message says that it was not kept.
    try {
        storeTheme(number);
    } catch (const std::exception& e) {
        fw::ui().messageBox(QStringLiteral("界面方案已更换，但没能保存到sysset.dat：%1").arg(QString::fromUtf8(e.what())),
                            QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    }
}

void CMainFrame::onTheme(int id) {
    if (auto number = themeFromCommand(id)) applyTheme(*number, true);
}

void CMainFrame::onUpdateTheme(fw::CommandState& state) {
    state.enable();
    // A command that stands for no theme gives an empty result, which equals no theme number, so
    // its item stays unchecked.
    state.setCheck(themeFromCommand(state.id()) == theme_ ? 1 : 0);
}

namespace {

// The tab client's command behind 垂直 and 水平.
int tabClientCommand(int id) {
    // Anything but 垂直 counts as 水平, so callers must deal with ID_TABS_MERGE before they come here.
    return id == ID_TABS_VERTICAL ? fw::ID_TABGROUP_NEW_VERTICAL : fw::ID_TABGROUP_NEW_HORIZONTAL;
}

}  // namespace

void CMainFrame::onTabs(int id) {
    if (id != ID_TABS_MERGE) {
        executeCommand(tabClientCommand(id));
        return;
    }
    // 合并: the active window into the group before its own, or the one after when its
    // group is the first.
    executeCommand(router().query(fw::ID_TABGROUP_MOVE_PREVIOUS).isEnabled() ? fw::ID_TABGROUP_MOVE_PREVIOUS
                                                                             : fw::ID_TABGROUP_MOVE_NEXT);
}

void CMainFrame::onUpdateTabs(fw::CommandState& state) {
    if (state.id() != ID_TABS_MERGE) {
        state.enable(router().query(tabClientCommand(state.id())).isEnabled());
        return;
    }
    // The same two commands that onTabs chooses between: 合并 is offered as soon as one direction is
    // possible.
    state.enable(router().query(fw::ID_TABGROUP_MOVE_PREVIOUS).isEnabled() ||
                 router().query(fw::ID_TABGROUP_MOVE_NEXT).isEnabled());
}

void CMainFrame::onUpdateAlways(fw::CommandState& state) { state.enable(); }

void CMainFrame::openLink(const QString& address, const QString& what, const QString& shown) {
    const QString text = QStringLiteral("没有能打开%1的程序：%2\n请在系统中设置默认的程序后再试。")
                             .arg(what, shown.isEmpty() ? address : shown);
    // The callback may run after this method has returned, even after the window is gone. It
    // therefore holds the finished text by value and a pointer that turns null with the frame.
    QPointer<CMainFrame> frame(this);
    auto cannotOpen = [frame, text] {
        if (frame) fw::ui().messageBox(text, QString(), fw::Buttons::Ok, fw::Icon::Warning, frame);
    };
    if (!fw::ui().openUrl(QUrl(address, QUrl::StrictMode), cannotOpen)) cannotOpen();
}

void CMainFrame::onHelpManual() {
    // The manual ships with the program: it is looked for in the program folder only.
    const QString manual = QFileInfo(QString::fromStdString(appPath(kManualFile))).absoluteFilePath();
    // Tested here so that a missing manual gets a message with the place to put it, instead of the
    // one about a missing program. A folder of that name counts as missing too.
    if (!QFileInfo(manual).isFile()) {
        fw::ui().messageBox(QStringLiteral("找不到操作手册。程序在这里查找它：\n%1\n请重新安装 LUMO，把操作手册装回这个位置。").arg(manual),
                            QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
        return;
    }
    // The message names the file, which a person can open by hand.
    openLink(QUrl::fromLocalFile(manual).toString(), QStringLiteral("操作手册"), QDir::toNativeSeparators(manual));
}

void CMainFrame::onHelpHomePage() { openLink(QString::fromUtf8(kHomePage), QStringLiteral("产品主页")); }

void CMainFrame::onHelpMail() { openLink(QString::fromUtf8(kSupportMail), QStringLiteral("电子邮件")); }

void CMainFrame::onWelcome() {
    WelcomeDlg welcome;
    welcome.doModal();
}

void CMainFrame::onAppAbout() {
    CAboutDlg about(this);
    about.doModal();
}

QList<QToolBar*> CMainFrame::toolBars() const {
    QList<QToolBar*> bars;
    // Direct children only, so toolbars inside other widgets are left out; the switch bar's holder
    // is a child of the frame and is included.
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) bars.append(bar);
    return bars;
}

// Saves at once, so a reset made from the customise dialog stays even when that dialog is then
// cancelled. The bars are shown after restoreState, so that none stays hidden.
void CMainFrame::resetToolBars() {
    restoreState(firstLayout_);
    for (QToolBar* bar : toolBars()) bar->show();
    commandBars().setLayout(commandBars().shippedLayout());
    saveCommandBars();
}

void CMainFrame::saveCommandBars() {
    fw::Application* app = fw::Application::instance();
    if (!app) return;
    app->settings().setValue(QString::fromLatin1(kLayoutKey), saveState());
    const std::string content = commandBars().layoutText();
    if (content.empty())
        app->settings().remove(QString::fromLatin1(kContentKey));
    else
        app->settings().setValue(QString::fromLatin1(kContentKey), QString::fromStdString(content));
    // Writes to the store now instead of at some later time, so the settings are not lost if the
    // program ends abruptly.
    app->settings().sync();
}

void CMainFrame::onCustomize() {
    CustomizeDlg dialog(toolBars(), commandBars(), res::commandCategories(), [this] { resetToolBars(); }, this);
    if (dialog.doModal() == fw::IDOK) saveCommandBars();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    fw::MainFrameBase::closeEvent(event);
    // The base class decides first whether the window may close; a refused close leaves the
    // profile as it was.
    if (event->isAccepted()) saveCommandBars();
}

}  // namespace lumo::shell
