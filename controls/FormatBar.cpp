#include "controls/FormatBar.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

#include "fw/CommandBars.h"
#include "fw/CommandTarget.h"
#include "res/CommandIds.h"
#include "res/CommandImages.h"
#include "controls/FlatComboBox.h"
#include "controls/RichEditMenu.h"

namespace lumo {

namespace {
const char* const kCommandProperty = "lumoCommand";

QString captionOf(int id) {
    switch (id) {
    case ID_RTF_IMPORT: return QStringLiteral("导入");
    case ID_RTF_EXPORT: return QStringLiteral("导出");
    case ID_FORMAT_BOLD: return QStringLiteral("粗体");
    case ID_FORMAT_ITALIC: return QStringLiteral("斜体");
    case ID_FORMAT_UNDERLINE: return QStringLiteral("下划线");
    case ID_FORMAT_STRIKEOUT: return QStringLiteral("删除线");
    case ID_FORMAT_ALIGN_LEFT: return QStringLiteral("左对齐");
    case ID_FORMAT_ALIGN_CENTER: return QStringLiteral("居中");
    case ID_FORMAT_ALIGN_RIGHT: return QStringLiteral("右对齐");
    case ID_FORMAT_BULLET: return QStringLiteral("项目符号");
    case ID_FORMAT_COLOR: return QStringLiteral("文字颜色");
    default: break;
    }
    if (id == 57635) return QStringLiteral("剪切");
    if (id == 57634) return QStringLiteral("复制");
    if (id == 57637) return QStringLiteral("粘贴");
    return QString::number(id);
}
}  // namespace

FormatBar::FormatBar(FormatBarOwner& owner, fw::CommandTarget* commands, QWidget* parent, int toolbarId)
    : QToolBar(parent), owner_(owner), commands_(commands), toolbarId_(toolbarId) {
    setWindowTitle(QString::fromStdString(formatToolbar().title));
    const QFontMetrics metrics(QApplication::font());
    const int w = metrics.averageCharWidth();

    fontName_ = new CFlatComboBox(this);
    fontName_->setObjectName(QString::number(ID_FORMAT_FONTNAME));
    fontName_->setEditable(false);
    fontName_->setMinimumWidth(34 * w - 34 * w / 2);
    fontName_->setMaxVisibleItems(16);
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    fontName_->addItems(families);
    fontName_->setCurrentIndex(-1);

    fontSize_ = new CFlatComboBox(this);
    fontSize_->setObjectName(QString::number(ID_FORMAT_FONTSIZE));
    fontSize_->setEditable(true);
    // A typed size is what was typed: "7" is 7 points, never the 72 of the list it starts.
    fontSize_->setCompleter(nullptr);
    fontSize_->setInsertPolicy(QComboBox::NoInsert);
    fontSize_->lineEdit()->setMaxLength(static_cast<int>(kSizeTextLength));
    // Wide enough, whatever room the bar has, for the longest size it takes (kSizeTextLength
    // characters: "105", "10.5") beside its arrow, with the field's margins.
    fontSize_->setMinimumContentsLength(static_cast<int>(kSizeTextLength) + 1);
    fontSize_->setMaxVisibleItems(16);
    for (int size : formatBarSizes()) fontSize_->addItem(QString::number(size));
    fontSize_->setCurrentIndex(-1);
    fontSize_->setEditText(QString());

    for (int id : formatToolbar().ids) {
        if (id == 0) {
            addSeparator();
        } else if (id == ID_FORMAT_FONTNAME) {
            addWidget(fontName_);
        } else if (id == ID_FORMAT_FONTSIZE) {
            addWidget(fontSize_);
        } else {
            QAction* a = addAction(res::commandIcon(id), captionOf(id));
            a->setProperty(kCommandProperty, id);
            connect(a, &QAction::triggered, this, [this, id] {
                if (commands_) commands_->sendCommand(id);
            });
        }
    }
    // A choice in a box goes to the owner, which applies it; the keyboard goes back to the
    // editor, where the chosen format waits for the next typed text.
    for (const auto& [box, boxId] : {std::pair{fontName_, ID_FORMAT_FONTNAME}, std::pair{fontSize_, ID_FORMAT_FONTSIZE}})
        connect(box, &QComboBox::activated, this, [this, id = boxId] {
            owner_.onFormatBarSelect(id);
            CharFormatRecord none;
            owner_.onFormatBarNotify(NM_RETURN, none);
        });
    fontName_->installEventFilter(this);
    fontSize_->installEventFilter(this);
    fontSize_->lineEdit()->installEventFilter(this);

    idle_ = std::make_unique<fw::IdleUpdater>([this] {
        syncToOwner();
        updateButtons();
    });
}

FormatBar::~FormatBar() = default;

void FormatBar::setEditor(QWidget* editor) {
    // A click on a spot that takes no focus gives it to the nearest widget around that does;
    // the bar is that widget, and it passes the focus to the editor, which has it already.
    setFocusPolicy(editor ? Qt::ClickFocus : Qt::NoFocus);
    setFocusProxy(editor);
}

QAction* FormatBar::action(int id) const {
    for (QAction* a : actions())
        if (a->property(kCommandProperty).toInt() == id) return a;
    return nullptr;
}

bool FormatBar::focusInBoxes() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == fontName_ || focus == fontSize_ || fontSize_->isAncestorOf(focus) ||
                     fontName_->isAncestorOf(focus));
}

void FormatBar::syncToOwner() {
    if (focusInBoxes()) return;  // the person is choosing or typing
    CharFormatRecord format;
    if (owner_.onFormatBarNotify(FBN_GETFORMAT, format) == 0) return;
    const FormatBarSync sync =
        syncFromFormat(format, fontName_->currentText().toStdString(), fontSize_->currentText().toStdString());
    if (sync.name == FormatBarSync::Action::Show)
        fontName_->setCurrentIndex(faceIndex(QString::fromStdString(sync.face)));
    else if (sync.name == FormatBarSync::Action::Clear)
        fontName_->setCurrentIndex(-1);
    if (sync.size == FormatBarSync::Action::Show) {
        fontSize_->setEditText(QString::fromStdString(sync.sizeText));
    } else if (sync.size == FormatBarSync::Action::Clear) {
        fontSize_->setCurrentIndex(-1);
        fontSize_->setEditText(QString());
    }
}

int FormatBar::faceIndex(const QString& face) {
    const int found = fontName_->findText(face, Qt::MatchFixedString);
    if (found >= 0) return found;
    // A face this computer lacks (the notes were written on another one) is still the text's
    // face: the box names it, in its place among the others.
    int at = 0;
    while (at < fontName_->count() && QString::compare(fontName_->itemText(at), face, Qt::CaseInsensitive) < 0) ++at;
    fontName_->insertItem(at, face);
    return at;
}

void FormatBar::updateButtons() {
    if (!commands_) return;
    for (QAction* a : actions()) {
        const int id = a->property(kCommandProperty).toInt();
        if (id == 0) continue;
        fw::CommandState state(id);
        fw::CommandMessage message{fw::CommandMessage::Kind::Update, id, &state};
        const bool handled = commands_->onCommandMessage(message);
        a->setEnabled(handled && (!state.enableWasSet() || state.isEnabled()));
        a->setCheckable(state.check() != 0);
        a->setChecked(state.check() == 1);
    }
}

void FormatBar::applyName() {
    const QString name = fontName_->currentText();
    if (name.isEmpty()) return;
    CharFormatRecord format = faceNameFormat(name.toStdString());
    owner_.onFormatBarNotify(FBN_SETFORMAT, format);
}

void FormatBar::applySize() {
    const std::optional<double> points = parseFontSize(fontSize_->currentText().toStdString());
    if (!points) return;
    CharFormatRecord format = fontSizeFormat(*points);
    owner_.onFormatBarNotify(FBN_SETFORMAT, format);
}

bool FormatBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == fontSize_ || watched == fontSize_->lineEdit())) {
        // A typed size applies on Enter or a pick from the list only. Leaving the box (Tab, a
        // click elsewhere, the menus) leaves it unapplied: the box would take a text of its
        // list as a choice when its edit says it is finished (the box hands its focus change
        // to the edit itself, past any filter of the edit).
        const QSignalBlocker quiet(fontSize_->lineEdit());
        watched->event(event);
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QToolBar::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) return QToolBar::eventFilter(watched, event);
    if (enter) {
        if (watched == fontName_)
            applyName();
        else
            applySize();
    }
    CharFormatRecord none;
    owner_.onFormatBarNotify(NM_RETURN, none);
    return true;
}

}  // namespace lumo
