/*
 * Builds the dialogs around a budget document (new document, template name, passwords, default
 * libraries, concrete parameters) and the welcome picture. Constructors create the widgets and
 * register them under control ids, through which the other methods find them. Where a dialog has
 * an exchangeData, updateData(true) reads the controls into the fields and updateData(false)
 * writes the fields back. An onOk here ends the dialog only once its input is accepted, and the
 * caller then reads the fields. Template and library names come from global lists, which have to
 * be loaded before a dialog is initialised.
 */
#include "shell/DocumentDialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/TypedCombo.h"
#include "fw/UiService.h"
#include "model/DocumentNames.h"
#include "model/ProgramFolder.h"
#include "model/SystemData.h"
#include "shell/NewDocChoice.h"
#include "shell/ShellIds.h"

namespace lumo::shell {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

void fill(QComboBox* combo, const StringList& names) {
    for (const std::string& name : names) combo->addItem(qs(name));
}

// Lets the drop-down list show the widest of `names` in full (the closed box keeps its
// width in the dialog).
void fitDropDown(QComboBox* combo, const StringList& names) {
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (const std::string& name : names) widest = std::max(widest, metrics.horizontalAdvance(qs(name)));
    // Set on the list's view, not on the box. With no names, 24 pixels remain as the minimum.
    combo->view()->setMinimumWidth(widest + 24);
}

// Made without a parent: the layout it is added to hands it to the dialog, which then owns it.
QLineEdit* passwordEdit() {
    auto* edit = new QLineEdit;
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

// ---------------------------------------------------------------- 新建文档

NewDocDlg::NewDocDlg(QWidget* parent) : WithCommands(parent, IDD_NEW_DOC) {
    setWindowTitle(QStringLiteral("新建文档"));
    auto* form = new QFormLayout;
    // Places a labelled row and registers its control in one step; a control put only into the
    // form could not be found by its id in exchangeData or onOk.
    auto add = [&](const char* label, int id, QWidget* control) {
        form->addRow(QString::fromUtf8(label), control);
        addControl(id, control);
    };
    add("工程名称", IDC_PROJECT_NAME, new QLineEdit);
    add("检索编号", IDC_SEARCH_NUMBER, new QLineEdit);
    auto* voltage = new QComboBox;
    voltage->setEditable(true);
    fw::keepTypedText(*voltage);
    voltage->addItems({"10KV", "35KV", "110KV", "220KV", "500KV"});
    add("电压等级", IDC_VOLTAGE, voltage);
    auto* cost = new QComboBox;
    cost->setEditable(true);
    fw::keepTypedText(*cost);
    cost->addItems({"概", "预", "结", "决", "估"});
    // The box and the fixed character after it share one row. Only the box is registered, so with
    // 概 chosen the row reads 概算 while costType receives just 概.
    auto* costRow = new QWidget;
    auto* costLayout = new QHBoxLayout(costRow);
    costLayout->setContentsMargins(0, 0, 0, 0);
    costLayout->addWidget(cost, 1);
    costLayout->addWidget(new QLabel(QStringLiteral("算")));
    form->addRow(QStringLiteral("造价类型"), costRow);
    addControl(IDC_COST_TYPE, cost);
    add("文档类型", IDC_DOC_TYPE, new QComboBox);
    add("定额库", IDC_NORM_LIBRARY, new QComboBox);
    add("装材库", IDC_MATERIAL_LIBRARY, new QComboBox);

    auto* group = new QGroupBox(QStringLiteral("套用模板"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* list = new QListWidget;
    list->setMinimumHeight(90);
    groupLayout->addWidget(list);
    auto* text = new QLineEdit;
    groupLayout->addWidget(text);
    addControl(IDC_TEMPLATE_LIST, list);
    addControl(IDC_TEMPLATE_TEXT, text);
    // Sends a change of row through the command table to onTemplateSelected. It is connected
    // before the list has rows, which is why onInitDialog blocks the list's signals while filling
    // it.
    connect(list, &QListWidget::currentRowChanged, this, [this] { sendCommand(IDC_TEMPLATE_LIST); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addWidget(createOkCancel());
    // A form of fixed rows, as the dialog was drawn: nothing in it gains from a larger window,
    // and a window of fixed size gets no resize bar from the window manager along its bottom.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

const fw::CommandTable& NewDocDlg::commands() {
    // Built at the first call and shared by all instances. The id has to be the one the list's
    // signal sends, or choosing a template would do nothing.
    static const fw::CommandTable table =
        handlers().on(IDC_TEMPLATE_LIST, &NewDocDlg::onTemplateSelected);
    return table;
}

// Each keptInGbk follows the exchange of the same field, so it gets the value just read. The
// template row and the document type, norm and material boxes are not exchanged here; onOk reads
// them straight from the controls.
void NewDocDlg::exchangeData(fw::DataExchange& dx) {
    dx.text(IDC_PROJECT_NAME, projectName);
    dx.keptInGbk(IDC_PROJECT_NAME, projectName);
    dx.text(IDC_SEARCH_NUMBER, searchNumber);
    dx.keptInGbk(IDC_SEARCH_NUMBER, searchNumber);
    dx.comboText(IDC_VOLTAGE, voltageLevel);
    dx.keptInGbk(IDC_VOLTAGE, voltageLevel);
    dx.comboText(IDC_COST_TYPE, costType);
    dx.keptInGbk(IDC_COST_TYPE, costType);
    dx.text(IDC_TEMPLATE_TEXT, templateText);
}

bool NewDocDlg::onInitDialog() {
    auto* list = controlAs<QListWidget>(IDC_TEMPLATE_LIST);
    auto* docType = controlAs<QComboBox>(IDC_DOC_TYPE);
    auto* norm = controlAs<QComboBox>(IDC_NORM_LIBRARY);
    auto* material = controlAs<QComboBox>(IDC_MATERIAL_LIBRARY);
    // Has to come before onTemplateSelected below, which starts by reading the controls back: with
    // the controls still blank, values the caller had put into the fields would be lost.
    updateData(false);
    {
        const QSignalBlocker quiet(list);  // the selection handler runs once, below
        list->clear();
        for (const std::string& name : g_filek_TempletKeys) list->addItem(qs(name));
    }
    if (list->count() > 0) {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(0);
    }
    docType->clear();
    fill(docType, g_ysdata_DocTypeKeys);
    norm->clear();
    fill(norm, g_filek_DekKeys);
    fitDropDown(norm, g_filek_DekKeys);
    material->clear();
    fill(material, g_filek_ZckKeys);
    fitDropDown(material, g_filek_ZckKeys);
    // Row 0 was set with signals blocked, so the handler is called by hand, once all lists are
    // filled. Without templates it is skipped and the template text stays as the field had it.
    if (list->count() > 0) onTemplateSelected();
    return true;
}

void NewDocDlg::onTemplateSelected() {
    const auto* list = controlAs<QListWidget>(IDC_TEMPLATE_LIST);
    const TemplateSelection selection = selectTemplate(list ? list->currentRow() : -1);
    if (!selection.valid) return;
    // Fetches what was typed so far, because updateData(false) below rewrites all exchanged
    // controls, not just the template text. Without this, choosing a template would put back the
    // old project name.
    updateData(true);
    if (!selection.asksForFile) {
        templateText = qs(selection.name);
    } else {
        fw::FileRequest request;
        request.title = QStringLiteral("选择模板文件");
        request.filter = QString::fromUtf8(kTemplateFileFilter);
        QString path;
        // Cancelling the file choice empties the text, so that the line does not go on showing the
        // template selected before.
        templateText = fw::ui().openFileName(request, path, this) ? path : QString();
    }
    updateData(false);
}

void NewDocDlg::onOk() {
    // A failed exchange keeps the dialog open, with choices untouched.
    if (!updateData(true)) return;
    NewDocControls controls;
    controls.templateIndex = controlAs<QListWidget>(IDC_TEMPLATE_LIST)->currentRow();
    controls.templateText = templateText.toStdString();
    controls.docTypeText = controlAs<QComboBox>(IDC_DOC_TYPE)->currentText().toStdString();
    controls.normLibraryText = controlAs<QComboBox>(IDC_NORM_LIBRARY)->currentText().toStdString();
    controls.materialLibraryText = controlAs<QComboBox>(IDC_MATERIAL_LIBRARY)->currentText().toStdString();
    // Turns the row, the text and the names shown in the boxes into choices, which the caller
    // reads after IDOK. The four typed texts are stored afterwards, so they stand whatever this
    // call writes there.
    resolveNewDocument(controls, choices);
    choices.projectName = projectName.toStdString();
    choices.searchNumber = searchNumber.toStdString();
    choices.voltageLevel = voltageLevel.toStdString();
    choices.costType = costType.toStdString();
    endDialog(fw::IDOK);
}

// ---------------------------------------------------------------- 另存为模板

TempletSaveDlg::TempletSaveDlg(QWidget* parent) : fw::DialogBase(parent, IDD_TEMPLET_SAVE) {
    setWindowTitle(QStringLiteral("另存为模板"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("指定模板名称")));
    auto* name = new QLineEdit;
    name->setMinimumWidth(260);
    layout->addWidget(name);
    addControl(IDC_TEMPLATE_NAME, name);
    layout->addWidget(createOkCancel());
}

void TempletSaveDlg::exchangeData(fw::DataExchange& dx) {
    dx.text(IDC_TEMPLATE_NAME, templateName);
    dx.keptInGbk(IDC_TEMPLATE_NAME, templateName);
}

void TempletSaveDlg::onOk() {
    if (!updateData(true)) return;
    // The typed name is checked together with the known template names and the folder templates
    // are written to. A refusal shows its reason and leaves the dialog open with the name
    // selected, ready to be typed over.
    const TemplateNameCheck check =
        checkTemplateName(templateName.toStdString(), g_filek_TempletKeys, dataWritePath("Templet"));
    if (!check.ok()) {
        fw::ui().messageBox(qs(check.error), fw::programName(), fw::Buttons::Ok, fw::Icon::Warning, this);
        if (auto* edit = controlAs<QLineEdit>(IDC_TEMPLATE_NAME)) {
            edit->selectAll();
            edit->setFocus();
        }
        return;
    }
    // The caller gets the name as the check returned it, not the text as typed.
    templateName = qs(check.name);
    endDialog(fw::IDOK);
}

// ---------------------------------------------------------------- 密码

PasswordDlg::PasswordDlg(QWidget* parent) : fw::DialogBase(parent, IDD_PASSWORD) {
    setWindowTitle(QStringLiteral("密码"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("该文档设置了密码权限，输入密码点[确认]在检验通过后方可打开文档"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* edit = passwordEdit();
    layout->addWidget(edit);
    addControl(IDC_PASSWORD, edit);
    QDialogButtonBox* buttons = createOkCancel();
    // Only possible after createOkCancel, which makes the button and registers it under IDOK.
    controlAs<QPushButton>(fw::IDOK)->setText(QStringLiteral("确认"));
    layout->addWidget(buttons);
}

// Just carries the typed text over; nothing is compared here, so the caller has to check the
// password after OK.
void PasswordDlg::exchangeData(fw::DataExchange& dx) { dx.text(IDC_PASSWORD, password); }

// ---------------------------------------------------------------- 文档密码设置

DocPasswordDlg::DocPasswordDlg(QWidget* parent) : WithCommands(parent, IDD_DOC_PASSWORD) {
    setWindowTitle(QStringLiteral("文档密码设置"));
    auto* form = new QFormLayout;
    auto* first = passwordEdit();
    auto* second = passwordEdit();
    form->addRow(QStringLiteral("密    码"), first);
    form->addRow(QStringLiteral("密码确认"), second);
    addControl(IDC_PASSWORD, first);
    addControl(IDC_PASSWORD_CONFIRM, second);
    QDialogButtonBox* buttons = createOkCancel();
    controlAs<QPushButton>(fw::IDOK)->setText(QStringLiteral("确认"));
    // ActionRole neither accepts nor rejects by itself; the press reaches onClear through the
    // command table, and onClear ends the dialog.
    auto* clear = buttons->addButton(QStringLiteral("清除"), QDialogButtonBox::ActionRole);
    addControl(IDC_PASSWORD_CLEAR, clear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

const fw::CommandTable& DocPasswordDlg::commands() {
    static const fw::CommandTable table =
        handlers().on(IDC_PASSWORD_CLEAR, &DocPasswordDlg::onClear);
    return table;
}

void DocPasswordDlg::exchangeData(fw::DataExchange& dx) {
    dx.text(IDC_PASSWORD, password);
    dx.text(IDC_PASSWORD_CONFIRM, confirmation);
}

void DocPasswordDlg::onOk() {
    if (!updateData(true)) return;
    // Two empty fields are equal too, so OK with nothing typed gives an empty password, just as 清除
    // does. With "ab" against "abc" the dialog stays open and the confirmation is selected for
    // retyping.
    if (password == confirmation) {
        endDialog(fw::IDOK);
        return;
    }
    fw::ui().messageBox(QStringLiteral("两次密码输入的不一致,请重新输入确认密码!"), fw::programName(), fw::Buttons::Ok,
                        fw::Icon::Warning, this);
    if (auto* edit = controlAs<QLineEdit>(IDC_PASSWORD_CONFIRM)) {
        edit->selectAll();
        edit->setFocus();
    }
}

// Ends with IDOK rather than as a cancel, so the caller sees an accepted, empty password. It
// bypasses onOk, so whatever stood in the two fields is not compared.
void DocPasswordDlg::onClear() {
    password.clear();
    confirmation.clear();
    updateData(false);
    endDialog(fw::IDOK);
}

// ---------------------------------------------------------------- 默认库设置

DefaultLibDlg::DefaultLibDlg(QWidget* parent) : fw::DialogBase(parent, IDD_DEFAULT_LIBS) {
    setWindowTitle(QStringLiteral("默认库设置"));
    auto* form = new QFormLayout;
    auto* norm = new QComboBox;
    auto* material = new QComboBox;
    auto* equipment = new QComboBox;
    equipment->addItems({QStringLiteral("送电线路"), QStringLiteral("电气安装")});
    form->addRow(QStringLiteral("默认定额库"), norm);
    form->addRow(QStringLiteral("默认装材库"), material);
    form->addRow(QStringLiteral("默认设备库"), equipment);
    addControl(IDC_NORM_LIBRARY, norm);
    addControl(IDC_MATERIAL_LIBRARY, material);
    addControl(IDC_EQUIPMENT_LIBRARY, equipment);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(createOkCancel());
}

bool DefaultLibDlg::onInitDialog() {
    auto* norm = controlAs<QComboBox>(IDC_NORM_LIBRARY);
    auto* material = controlAs<QComboBox>(IDC_MATERIAL_LIBRARY);
    norm->clear();
    fill(norm, g_filek_DekKeys);
    fitDropDown(norm, g_filek_DekKeys);
    // The index is found among the codes but used as a row of the box, which was filled from the
    // names. g_filek_DekKeys and g_filek_DekField1 therefore have to run in parallel, entry by
    // entry; the same holds for the material pair below.
    norm->setCurrentIndex(libraryIndex(g_filek_DekField1, normLibrary));
    material->clear();
    fill(material, g_filek_ZckKeys);
    // Measured over the norm and the material names together, so the material list opens wide
    // enough for either kind, though it offers only material libraries. The norm names are copied
    // first, which leaves the global list unchanged.
    StringList both = g_filek_DekKeys;
    both.insert(both.end(), g_filek_ZckKeys.begin(), g_filek_ZckKeys.end());
    fitDropDown(material, both);
    material->setCurrentIndex(libraryIndex(g_filek_ZckField1, materialLibrary));
    return true;
}

// The way back from onInitDialog: the name shown in each box is turned into its library's code.
// The two fields change only here, so after a cancel they still hold what the caller put in.
void DefaultLibDlg::onOk() {
    normLibrary = libraryCode(g_filek_DekKeys, g_filek_DekField1,
                              controlAs<QComboBox>(IDC_NORM_LIBRARY)->currentText().toStdString(), normLibrary);
    materialLibrary = libraryCode(g_filek_ZckKeys, g_filek_ZckField1,
                                  controlAs<QComboBox>(IDC_MATERIAL_LIBRARY)->currentText().toStdString(),
                                  materialLibrary);
    endDialog(fw::IDOK);
}

// ---------------------------------------------------------------- 混凝土换算参数

HntParamDlg::HntParamDlg(QWidget* parent) : fw::DialogBase(parent, IDD_CONCRETE) {
    setWindowTitle(QStringLiteral("混凝土换算参数"));
    auto* layout = new QVBoxLayout(this);
    // Each pair gets a box of its own because radio buttons with the same parent exclude one
    // another: in a single box, choosing a sand would clear the choice of losses.
    auto group = [&](const char* title, int first, const char* a, int second, const char* b) {
        auto* box = new QGroupBox(QString::fromUtf8(title));
        auto* inner = new QVBoxLayout(box);
        for (auto [id, text] : {std::pair{first, a}, std::pair{second, b}}) {
            auto* radio = new QRadioButton(QString::fromUtf8(text));
            inner->addWidget(radio);
            addControl(id, radio);
        }
        layout->addWidget(box);
    };
    group("损耗", IDC_LOSSES_OTHER, "其他地区损耗：水泥(石灰)=5%,黄砂=15%,石子=10%", IDC_LOSSES_MOUNTAIN,
          "山地损耗：水泥(石灰)=7%,,砂=18%,石子=15%");
    group("砂子单重", IDC_SAND_YELLOW, "砂子为黄砂（干中砂），单重=1550kg/m3", IDC_SAND_NATURAL,
          "砂子为自然砂，单重=1280kg/m3");
    group("水用量换算", IDC_WATER_MIX, "按配合比表中水的用量换算", IDC_WATER_500,
          "按运距超过100m,每立方混凝土500kg用水量换算");
    layout->addWidget(createOkCancel());
}

void HntParamDlg::exchangeData(fw::DataExchange& dx) {
    // Each list has to hold the two ids of one box, as just those two exclude each other.
    dx.radio({IDC_LOSSES_OTHER, IDC_LOSSES_MOUNTAIN}, losses);
    dx.radio({IDC_SAND_YELLOW, IDC_SAND_NATURAL}, sand);
    dx.radio({IDC_WATER_MIX, IDC_WATER_500}, water);
}

// ---------------------------------------------------------------- the welcome picture

namespace {

// The welcome picture: the program's name on the colours of the main frame's title.
class WelcomePicture : public QWidget {
public:
    using QWidget::QWidget;
    // Also decides the dialog's fixed size, and the fixed heights used in painting count on it.
    QSize sizeHint() const override { return {480, 280}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
        sky.setColorAt(1, QColor(0x0B, 0x24, 0x4A));
        p.fillRect(rect(), sky);
        // Three conductors between two towers: what the program prices.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x9F, 0xC5, 0xF0), 2));
        // At 480 by 280 the towers stand at x 60 and 420 and reach from y 260 up to 120. The wires
        // hang at 130, 144 and 158.
        const int left = 60, right = width() - 60, top = 150;
        for (int x : {left, right}) p.drawLine(x, height() - 20, x, top - 30);
        for (int i = 0; i < 3; ++i) {
            QPainterPath wire;
            const int y = top - 20 + i * 14;
            wire.moveTo(left, y);
            // The control point lies 40 below the ends, but a quadratic curve comes only halfway
            // to it: the wire at 130 sags to 150 in the middle.
            wire.quadTo(width() / 2.0, y + 40, right, y);
            p.drawPath(wire);
        }
        p.setPen(Qt::white);
        QFont title = font();
        title.setPixelSize(34);
        title.setBold(true);
        p.setFont(title);
        p.drawText(QRect(0, 28, width(), 50), Qt::AlignCenter, QStringLiteral("LUMO2006电力造价"));
        // Starts again from the widget's font, so the title's bold does not carry over.
        QFont sub = font();
        sub.setPixelSize(16);
        p.setFont(sub);
        p.drawText(QRect(0, 76, width(), 30), Qt::AlignCenter, QStringLiteral("电力工程概预算编制"));
    }
};

}  // namespace

WelcomeDlg::WelcomeDlg(QWidget* parent) : fw::DialogBase(parent, IDD_WELCOME) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new WelcomePicture;
    // The picture covers the whole dialog; presses pass through it to the dialog's own
    // mousePressEvent.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture);
    setFixedSize(picture->sizeHint());
}

void WelcomeDlg::mousePressEvent(QMouseEvent* event) {
    // Other buttons leave the picture up.
    if (event->button() == Qt::LeftButton) endDialog(fw::IDOK);
}

void WelcomeDlg::showEvent(QShowEvent* event) {
    // Centred over the owner, or over the screen while the owner is not shown yet.
    const QWidget* owner = parentWidget();
    QRect over = owner && owner->isVisible() ? owner->frameGeometry()
                                              : (screen() ? screen()->availableGeometry() : QRect());
    // Puts the two centres on each other, which needs the size fixed in the constructor. Over an
    // area of 1000 by 800 at (100, 50) the centres are (599, 449) and (239, 139), so the window
    // goes to (360, 310). With neither owner nor screen the rectangle is invalid and the window is
    // not moved.
    if (over.isValid()) move(over.center() - rect().center());
    fw::DialogBase::showEvent(event);
}

}  // namespace lumo::shell
