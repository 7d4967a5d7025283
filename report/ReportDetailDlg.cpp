/*
 * Runs the window in which a report layout is edited: a tree of nodes on the left, boxes for the
 * selected node's values on the right, the layout itself in editor_. readControls copies the boxes
 * into editor_ and showControls fills them from it, so a change of selection reads, selects, then
 * shows. Column commands close the side preview, read the boxes, let editor_ change the layout and
 * rebuild the tree. Preview, print and export first pass through ready(). An empty message from
 * editor_ means success.
 */
#include "report/ReportDetailDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <optional>

#include "fw/Application.h"
#include "fw/MainFrameBase.h"
#include "fw/CommandIds.h"
#include "fw/GbkText.h"
#include "fw/TypedCombo.h"
#include "fw/UiService.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "report/ReportPreviewDialog.h"
#include "report/QtReportCanvas.h"
#include "report/ReportPrinting.h"
#include "report/XlsxExport.h"

namespace report {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kRepFilter = QStringLiteral("报表格式文件(*.rep)|*.rep|所有文件 (*.*)|*.*||");

}  // namespace

// Each control is registered under its id with addControl, and the other methods find it again by
// that id. The tree stays empty until a command calls fillTree.
ReportDetailDlg::ReportDetailDlg(QWidget* parent) : WithCommands(parent, 127) {
    setWindowTitle(QStringLiteral("报表明细设置"));
    setSizeGripEnabled(true);
    auto* root = new QHBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    addControl(kTree, tree_);
    root->addWidget(tree_, 1);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 2);
    auto* values = new QGridLayout;
    right->addLayout(values);
    // The layout is kept in a .rep file, whose texts are GBK.
    auto lineEdit = [this](int id, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        fw::keepGbkText(*e);
        addControl(id, e);
        return e;
    };
    auto combo = [this](int id) {
        auto* c = new QComboBox(this);
        c->setEditable(true);
        fw::keepTypedText(*c);
        fw::keepGbkText(*c->lineEdit());
        addControl(id, c);
        return c;
    };
    auto toggle = [this](int id, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setCheckable(true);
        // A push button in a QDialog is autoDefault unless told otherwise, and Enter in a text box
        // would then click one.
        b->setAutoDefault(false);
        addControl(id, b);
        return b;
    };
    // The colour lives in the button's dynamic property as an int, which colourOf reads and
    // setColour writes. Registration under the id is left to band; pickColour depends on it.
    auto colour = [this](int id, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setAutoDefault(false);
        b->setProperty("colour", 0);
        connect(b, &QPushButton::clicked, this, [this, id] { pickColour(id); });
        return b;
    };
    values->addWidget(new QLabel(QStringLiteral("名称"), this), 0, 0);
    QLineEdit* name = lineEdit(kName);
    values->addWidget(name, 0, 1, 1, 3);
    values->addWidget(new QLabel(QStringLiteral("宽度"), this), 1, 0);
    values->addWidget(lineEdit(kWidth), 1, 1);
    values->addWidget(new QLabel(QStringLiteral("级别"), this), 1, 2);
    values->addWidget(lineEdit(kLevel, true), 1, 3);

    auto band = [&](const char* title, int font, int size, int bold, int italic, int underline, int fontColour,
                    int background, const char* backgroundText, int left, int centre, int rightAlign) {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("字体"), group), 0, 0);
        grid->addWidget(combo(font), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("大小"), group), 0, 2);
        grid->addWidget(combo(size), 0, 3);
        grid->addWidget(toggle(bold, "加粗"), 1, 0);
        grid->addWidget(toggle(italic, "斜体"), 1, 1);
        grid->addWidget(toggle(underline, "下划"), 1, 2);
        QPushButton* text = colour(fontColour, "字体颜色");
        QPushButton* back = colour(background, backgroundText);
        addControl(fontColour, text);
        addControl(background, back);
        grid->addWidget(text, 2, 0, 1, 2);
        grid->addWidget(back, 2, 2, 1, 2);
        // An exclusive group lets one of the three be checked at a time. readControls counts on
        // it: it tests left and centre and takes anything else as right.
        auto* align = new QButtonGroup(group);
        int column = 0;
        for (auto [id, label] : {std::pair{left, "左"}, std::pair{centre, "中"}, std::pair{rightAlign, "右"}}) {
            QPushButton* b = toggle(id, label);
            align->addButton(b, column);
            grid->addWidget(b, 3, column++);
        }
        align->setExclusive(true);
        right->addWidget(group);
    };
    band("表头", kHeaderFont, kHeaderSize, kHeaderBold, kHeaderItalic, kHeaderUnderline, kHeaderColour, kHeaderBackground,
         "背景色", kHeaderLeft, kHeaderCentre, kHeaderRight);
    band("表格", kBodyFont, kBodySize, kBodyBold, kBodyItalic, kBodyUnderline, kBodyColour, kBodyBackground, "表格背景色",
         kBodyLeft, kBodyCentre, kBodyRight);

    auto* buttons = new QGridLayout;
    right->addLayout(buttons);
    // Three buttons to a row: slot 4 goes to row 1, column 1. Clicks are tied to their handlers by
    // id in commands(), so an id added here needs an entry there.
    int slot = 0;
    for (auto [id, text] : {std::pair{kNewFile, "New file"}, std::pair{kOpenFile, "Open file"}, std::pair{kSaveAs, "另存为"},
                            std::pair{kAddChild, "新建子列"}, std::pair{kAddSibling, "同级目录"}, std::pair{kDelete, "删 除"},
                            std::pair{kPreview1, "测试预览(方案1:框架,视,预览视)"}, std::pair{kPrint1, "方案1直接打印"},
                            std::pair{kPreview2, "测试预览方案2 (只有生成框架和视）"}, std::pair{kPreview2Buttons, "更改预鉴工具栏"},
                            std::pair{kPrint2, "方案2直接打印"}, std::pair{kPrinterSetup, "设置打印机"},
                            std::pair{kExcel, "Print to Excel"}}) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setAutoDefault(false);
        addControl(id, b);
        buttons->addWidget(b, slot / 3, slot % 3);
        ++slot;
    }

    // Controls the layout does not use: shown, greyed, without effect.
    auto* inert = new QGroupBox(QStringLiteral("其它"), this);
    auto* inertGrid = new QGridLayout(inert);
    int place = 0;
    // Fills four columns cell by cell. A widget two cells wide must not start in column 3; the six
    // buttons put before the check boxes make the first of those start at place 6, which is row 1,
    // columns 2 and 3.
    auto put = [&](QWidget* w, int span = 1) {
        w->setEnabled(false);
        inertGrid->addWidget(w, place / 4, place % 4, 1, span);
        place += span;
    };
    for (auto [id, text] : {std::pair{kShowMembers, "显示所有成员"}, std::pair{kSelectedWidth, "所选项的宽度"},
                            std::pair{kBackToLevel, "返回所在层次"}, std::pair{kDeepestLevel, "返回最深层次"},
                            std::pair{kTotalWidth, "总宽度"}, std::pair{kTotalColumns, "GetTotalCols"}}) {
        auto* b = new QPushButton(QString::fromUtf8(text), inert);
        b->setAutoDefault(false);
        addControl(id, b);
        put(b);
    }
    for (auto [id, text] : {std::pair{kHeaderUniform, "表头使用统一设置"}, std::pair{kBodyUniform, "表体使用统一设置"}}) {
        auto* c = new QCheckBox(QString::fromUtf8(text), inert);
        addControl(id, c);
        put(c, 2);
    }
    for (auto [id, text] : {std::pair{kHeaderLine, "页眉分格线"}, std::pair{kFooterLine, "页脚分格线"},
                            std::pair{kTitleMargin, "页边距标题"}, std::pair{kTitleToBrow, "标题距表眉"},
                            std::pair{kBrowToHeader, "表眉距表头"}, std::pair{kBottomToFooter, "表底距脚注"},
                            std::pair{kHeaderRowUnit, "表头单位行高"}, std::pair{kBodyRowUnit, "表体单位行高"},
                            std::pair{kHorizontalSize, "水平大小"}, std::pair{kVerticalSize, "竖直大小"}}) {
        put(new QLabel(QString::fromUtf8(text), inert));
        QWidget* field = nullptr;
        if (id == kHeaderLine || id == kFooterLine) {
            field = new QComboBox(inert);
        } else if (id == kHorizontalSize || id == kVerticalSize) {
            field = new QLineEdit(inert);
        } else {
            auto* spin = new QSpinBox(inert);
            spin->setRange(1, 100);
            field = spin;
        }
        addControl(id, field);
        put(field);
    }
    auto* orientation = new QLabel(QStringLiteral("Orientation"), inert);
    addControl(kOrientation, orientation);
    put(orientation);
    right->addWidget(inert);
    right->addStretch(1);

    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this] { onTreeRightClick(); });

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        // fillTree clears the tree and sets the current item itself. Both can fire this signal,
        // and reading the boxes then would store old values into whatever node editor_ has
        // selected by now.
        if (filling_) return;
        // Order matters: readControls writes to the node editor_ still has selected, the one being
        // left. Selecting first would put that node's typed values into the new one. With no
        // current item the selection becomes -1.
        readControls();
        editor_.select(current ? current->data(0, Qt::UserRole).toInt() : -1);
        showControls();
    });
    // textEdited fires for typing and not for setText, so showControls can fill the box without
    // touching the tree. The label follows each keystroke; readControls stores the text.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int node = editor_.selected();
        if (QTreeWidgetItem* item = itemOf(node); item && (editor_.isBandText(node) || editor_.isColumn(node)))
            item->setText(0, q(editor_.labelFor(node, text.toStdString())));
    });
}

// Built once on first use and shared by all windows of this class, as the entries are member
// pointers and hold no object. Both print buttons lead to onPrint.
const fw::CommandTable& ReportDetailDlg::commands() {
    static const fw::CommandTable table = handlers()
                                              .on(kNewFile, &ReportDetailDlg::onNewFile)
                                              .on(kOpenFile, &ReportDetailDlg::onOpenFile)
                                              .on(kSaveAs, &ReportDetailDlg::onSaveAs)
                                              .on(kAddChild, &ReportDetailDlg::onAddChild)
                                              .on(kAddSibling, &ReportDetailDlg::onAddSibling)
                                              .on(kDelete, &ReportDetailDlg::onDelete)
                                              .on(kPreview1, &ReportDetailDlg::onPreview)
                                              .on(kPreview2, &ReportDetailDlg::onPreviewBeside)
                                              .on(kPreview2Buttons, &ReportDetailDlg::onPreviewBesideWithPictures)
                                              .on(kPrint1, &ReportDetailDlg::onPrint)
                                              .on(kPrint2, &ReportDetailDlg::onPrint)
                                              .on(kPrinterSetup, &ReportDetailDlg::onPrinterSetup)
                                              .on(kExcel, &ReportDetailDlg::onExcel);
    return table;
}

// Searches top to bottom for the first item with this node number. Null, when there is none, makes
// fillTree set no current item.
QTreeWidgetItem* ReportDetailDlg::itemOf(int data) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == data) return *it;
    return nullptr;
}

// Rebuilds the whole tree, so item pointers kept from before are dead afterwards. showControls is
// called by hand at the end because filling_ mutes the selection handler.
void ReportDetailDlg::fillTree() {
    filling_ = true;
    tree_->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const ReportLayoutEditor::Node& node : editor_.nodes()) {
        // parents holds the path from the root to the last item. Cutting it to the node's depth
        // leaves the node's parent at the back: for depths 0, 1, 2, 1 the fourth node cuts three
        // entries to one, the root. A node may be at most one level deeper than the one before, or
        // resize would pad the path with null.
        parents.resize(static_cast<std::size_t>(node.depth));
        auto* item = node.depth == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        item->setText(0, q(node.text));
        item->setData(0, Qt::UserRole, node.data);
        parents.push_back(item);
    }
    tree_->expandAll();
    tree_->setCurrentItem(itemOf(editor_.selected()));
    filling_ = false;
    showControls();
}

// Stores into editor_.text or editor_.column according to the kind of the selected node; with any
// other selection nothing is stored. It must run before showControls, which overwrites the boxes.
void ReportDetailDlg::readControls() {
    const int node = editor_.selected();
    auto text = [this](int id) { return controlAs<QLineEdit>(id) ? controlAs<QLineEdit>(id)->text().toStdString()
                                                                   : controlAs<QComboBox>(id)->currentText().toStdString(); };
    auto checked = [this](int id) { return controlAs<QAbstractButton>(id)->isChecked() ? 1 : 0; };
    auto alignment = [&](int left, int centre) { return checked(left) ? 0 : checked(centre) ? 1 : 2; };
    // A size or width is the whole text, a whole number (a layout file keeps whole points);
    // any other text keeps the value the box had, shows it again and is told of once.
    std::string refused;
    // Field is deduced from the member passed in, so sizes and widths of different number types
    // share one rule. Blank text stores 0, 12 stores 12, and 12.5 fails the trunc test and is
    // refused, with the member untouched.
    auto whole = [&]<typename Field>(int id, Field& field) {
        const std::string typed = text(id);
        const std::optional<double> value = lumo::parseTypedNumber(typed);
        if (lumo::trimSpace(typed).empty()) {
            field = 0;
        } else if (value && *value == std::trunc(*value) && std::fabs(*value) <= INT_MAX) {
            field = static_cast<Field>(*value);
        } else {
            if (refused.empty()) refused = "“" + std::string(lumo::trimSpace(typed)) + "”不是整数，请输入整数。";
            const QString kept = q(lumo::formatInt(lumo::roundToInt(static_cast<double>(field))));
            if (auto* e = controlAs<QLineEdit>(id)) e->setText(kept);
            else controlAs<QComboBox>(id)->setEditText(kept);
        }
    };
    auto style = [&](PrintObject& o, int font, int size, int bold, int italic, int underline, int colour) {
        o.fontName = text(font);
        whole(size, o.fontSize);
        o.bold = checked(bold);
        o.italic = checked(italic);
        o.underline = checked(underline);
        o.colour = colourOf(colour);
    };
    // A band text uses the name box and the header group's font controls. Width, backgrounds,
    // alignment and the body group may still show an earlier column and are left unread.
    if (editor_.isBandText(node)) {
        editor_.text.text = text(kName);
        style(editor_.text, kHeaderFont, kHeaderSize, kHeaderBold, kHeaderItalic, kHeaderUnderline, kHeaderColour);
    } else if (editor_.isColumn(node)) {
        TableHeader& c = editor_.column;
        c.caption.text = text(kName);
        whole(kWidth, c.widthUnits);
        style(c.caption, kHeaderFont, kHeaderSize, kHeaderBold, kHeaderItalic, kHeaderUnderline, kHeaderColour);
        c.headerBackground = colourOf(kHeaderBackground);
        c.headerAlignment = alignment(kHeaderLeft, kHeaderCentre);
        style(c.cellStyle, kBodyFont, kBodySize, kBodyBold, kBodyItalic, kBodyUnderline, kBodyColour);
        c.bodyBackground = colourOf(kBodyBackground);
        c.bodyAlignment = alignment(kBodyLeft, kBodyCentre);
    }
    // Told after the other values are stored, so one refused number does not hold them back.
    if (!refused.empty()) fw::messageBox(q(refused), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
}

// What is shown here must be something readControls can read back, since the next change of
// selection stores whatever the boxes hold. Font sizes are therefore rounded to whole numbers.
void ReportDetailDlg::showControls() {
    const int node = editor_.selected();
    auto setText = [this](int id, const std::string& value) {
        if (auto* e = controlAs<QLineEdit>(id)) e->setText(q(value));
        else controlAs<QComboBox>(id)->setEditText(q(value));
    };
    auto check = [this](int id, int on) { controlAs<QAbstractButton>(id)->setChecked(on != 0); };
    auto style = [&](const PrintObject& o, int font, int size, int bold, int italic, int underline, int colour) {
        setText(font, o.fontName);
        setText(size, lumo::formatInt(lumo::roundToInt(o.fontSize)));
        check(bold, o.bold);
        check(italic, o.italic);
        check(underline, o.underline);
        setColour(colour, o.colour);
    };
    auto align = [&](int left, int centre, int rightId, int value) {
        // Checking one button unchecks its neighbours through the exclusive group. Any value but 0
        // and 1 shows as right and is read back as 2.
        check(value == 0 ? left : value == 1 ? centre : rightId, 1);
    };
    if (editor_.isBandText(node)) {
        setText(kName, editor_.text.text);
        style(editor_.text, kHeaderFont, kHeaderSize, kHeaderBold, kHeaderItalic, kHeaderUnderline, kHeaderColour);
    } else if (editor_.isColumn(node)) {
        const TableHeader& c = editor_.column;
        // The level box shows the column's hasChildren value, not its depth in the tree. It is
        // read-only and readControls skips it.
        setText(kLevel, lumo::formatInt(c.hasChildren));
        setText(kName, c.caption.text);
        setText(kWidth, lumo::formatInt(c.widthUnits));
        style(c.caption, kHeaderFont, kHeaderSize, kHeaderBold, kHeaderItalic, kHeaderUnderline, kHeaderColour);
        setColour(kHeaderBackground, c.headerBackground);
        style(c.cellStyle, kBodyFont, kBodySize, kBodyBold, kBodyItalic, kBodyUnderline, kBodyColour);
        setColour(kBodyBackground, c.bodyBackground);
        align(kHeaderLeft, kHeaderCentre, kHeaderRight, c.headerAlignment);
        align(kBodyLeft, kBodyCentre, kBodyRight, c.bodyAlignment);
    }
}

int ReportDetailDlg::colourOf(int id) const { return control(id)->property("colour").toInt(); }

// The property is the value and the strip under the button its picture, so both are set together.
void ReportDetailDlg::setColour(int id, int colour) {
    QWidget* b = control(id);
    b->setProperty("colour", colour);
    b->setStyleSheet(QStringLiteral("border-bottom: 4px solid %1").arg(toQColor(colour).name()));
}

// Changes the button alone; the layout gets the colour at the next readControls. When the chooser
// returns false the old colour stays.
void ReportDetailDlg::pickColour(int id) {
    QColor chosen = toQColor(colourOf(id));
    if (fw::ui().chooseColor(chosen, this)) setColour(id, fromQColor(chosen));
}

void ReportDetailDlg::say(const std::string& message) {
    if (!message.empty()) fw::messageBox(q(message), QString(), fw::Buttons::Ok, fw::Icon::Information, this);
}

// Gate for preview, print and export: the boxes are stored first so that the output has the values
// on screen, then editor_ prepares itself. The callers use *editor_.report() without a check,
// relying on a true result here.
bool ReportDetailDlg::ready() {
    readControls();
    const std::string message = editor_.prepareOutput();
    say(message);
    return message.empty();
}

void ReportDetailDlg::onTreeRightClick() {
    // The selected node, not the one under the cursor.
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    fw::messageBox(QStringLiteral("厂家:%1 编号%2").arg(item->text(0)).arg(item->data(0, Qt::UserRole).toInt()),
                   QStringLiteral("选择信息"), fw::Buttons::Ok, fw::Icon::Information, this);
}

// The boxes are not read, as they belong to the layout being dropped. The filling_ guard keeps
// them from being stored into the new one while the tree is rebuilt.
void ReportDetailDlg::onNewFile() {
    closeBesidePreview();
    editor_.newFile();
    fillTree();
}

void ReportDetailDlg::onOpenFile() {
    fw::FileRequest request;
    request.title = QStringLiteral("打开");
    request.filter = kRepFilter;
    QString path;
    if (!fw::ui().openFileName(request, path, this)) return;
    // Nothing is touched until a file is chosen. From here on the side preview goes even if the
    // open fails, while the tree is rebuilt on success alone.
    readControls();
    closeBesidePreview();
    const std::string message = editor_.open(path.toStdString());
    say(message);
    if (message.empty()) fillTree();
}

void ReportDetailDlg::onSaveAs() {
    fw::FileRequest request;
    request.title = QStringLiteral("另存为");
    request.filter = QStringLiteral("报表格式文件(*.rep)|*.rep||");
    QString path;
    if (!editor_.hasReport()) return say(editor_.saveAs({}));
    if (!fw::ui().saveFileName(request, path, this)) return;
    readControls();
    say(editor_.saveAs(path.toStdString()));
}

// readControls must come before fillTree, which ends by refilling the boxes and would lose what
// was typed. The tree is rebuilt even when addColumn returns a message.
void ReportDetailDlg::onAddChild() {
    closeBesidePreview();
    readControls();
    const std::string message = editor_.addColumn(true);
    say(message);
    fillTree();
    // The selected node now has children.
    if (message.empty() && editor_.selected() >= kRootColumnId) controlAs<QLineEdit>(kLevel)->setText(QStringLiteral("1"));
}

void ReportDetailDlg::onAddSibling() {
    closeBesidePreview();
    readControls();
    say(editor_.addColumn(false));
    fillTree();
}

// The boxes are read although the column may go: when deleteColumn returns a message instead,
// fillTree still shows the values just typed.
void ReportDetailDlg::onDelete() {
    closeBesidePreview();
    readControls();
    say(editor_.deleteColumn());
    fillTree();
}

namespace {

QString mainWindowTitle() {
    fw::Application* app = fw::Application::instance();
    QWidget* main = app ? app->mainFrame() : nullptr;
    return main ? main->windowTitle() : QString();
}

}  // namespace

// The preview is a child widget, which Qt would otherwise delete in the QWidget base destructor,
// after editor_ and the report it draws are gone. Here the members are still alive.
ReportDetailDlg::~ReportDetailDlg() { closeBesidePreview(); }

void ReportDetailDlg::onPreview() {
    if (!ready()) return;
    ReportPreviewDialog preview(*editor_.report(), PageSizeMm{}, this);
    preview.setWindowTitle(q(firstPreviewTitle(mainWindowTitle().toStdString(), {})));
    preview.setStandsInForMainWindow(true);
    preview.doModal();
}

void ReportDetailDlg::onPreviewBeside() { previewBeside(false); }

void ReportDetailDlg::onPreviewBesideWithPictures() { previewBeside(true); }

void ReportDetailDlg::previewBeside(bool pictures) {
    if (!ready()) return;
    // One at a time: the open one comes to the front.
    if (beside_) {
        // The open preview keeps the toolbar it was made with, even when the other button was
        // pressed.
        beside_->raise();
        beside_->activateWindow();
        return;
    }
    auto* preview = new ReportPreviewDialog(*editor_.report(), PageSizeMm{}, this,
                                            pictures ? ReportPreviewDialog::Toolbar::Pictures
                                                     : ReportPreviewDialog::Toolbar::Names);
    preview->setModal(false);
    preview->setWindowFlag(Qt::Window);
    // The preview frees itself when it ends, whether closed or finished. beside_ is a QPointer and
    // turns null at that moment, so the next request makes a new one.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QDialog::finished, preview, &QObject::deleteLater);
    preview->setWindowTitle(q(secondPreviewTitle(mainWindowTitle().toStdString())));
    preview->setStandsInForMainWindow(true);
    beside_ = preview;
    preview->show();
}

// Deletes at once and not with deleteLater, since callers change the layout right after and the
// preview must not paint it again.
void ReportDetailDlg::closeBesidePreview() {
    if (!beside_) return;
    ReportPreviewDialog* preview = beside_;
    beside_ = nullptr;
    delete preview;
}

void ReportDetailDlg::onPrint() {
    if (!ready()) return;
    printWithDialog(*editor_.report(), PageSizeMm{});
}

// The application's printer set-up: the printer every later print dialog starts from.
void ReportDetailDlg::onPrinterSetup() {
    if (fw::Application* app = fw::Application::instance()) {
        fw::ui().choosePrinter(app->printer(), fw::UiService::PrinterDialog::Setup, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    fw::ui().choosePrinter(printer, fw::UiService::PrinterDialog::Setup, this);
}

// Three gates in order: ready(), the refusal test, the file dialog. Leaving at one of them writes
// no file.
void ReportDetailDlg::onExcel() {
    if (!ready()) return;
    // What cannot be exported is said before a file name is asked for.
    if (const std::string refusal = xlsxExportRefusal(*editor_.report()); !refusal.empty()) {
        fw::messageBox(q(refusal), QString(), fw::Buttons::Ok, fw::Icon::Error, this);
        return;
    }
    fw::FileRequest request;
    request.filter = QStringLiteral("Excel文件 (*.xlsx)|*.xlsx||");
    request.defaultSuffix = QStringLiteral("xlsx");
    QString path;
    if (!fw::ui().saveFileName(request, path, this)) return;
    std::string error;
    if (!exportToXlsx(*editor_.report(), path.toStdString(), error))
        fw::messageBox(q(error), QString(), fw::Buttons::Ok, fw::Icon::Error, this);
}

}  // namespace report
