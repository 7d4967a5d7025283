#include "grid/GridEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "grid/GridControl.h"
#include "grid/VirtualGridCtrl.h"

namespace lumo::grid {

// ---------------------------------------------------------------- the button

CGridButton::CGridButton(CGridEdit* editor, EditorButton kind) : QWidget(editor), m_pEditor(editor), m_kind(kind) {
    setObjectName(QStringLiteral("CGridButton"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void CGridButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.color(QPalette::Button));
    // A raised edge, flat while pressed.
    p.setPen(pal.color(m_bPressed ? QPalette::Dark : QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(m_bPressed ? QPalette::Light : QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const int shift = m_bPressed ? 1 : 0;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (m_kind == EditorButton::Ellipsis) {
        // Three 2 x 2 dots, 3 pixels apart.
        const int y = std::min(r.height() - 3, r.width() / 2 - 1) + shift;
        const int x = (r.width() - 2 * 3 - 2 * 3) / 2 + shift;
        for (int i = 0; i < 3; ++i) p.drawRect(x + i * 5, y, 2, 2);
    } else {
        // A downward triangle of rows 7, 5, 3 and 1 pixels wide.
        const int x = (r.width() - 7) / 2 + shift;
        const int y = (r.height() - 4) / 2 + shift;
        for (int row = 0; row < 4; ++row) p.drawRect(x + row, y + row, 7 - 2 * row, 1);
    }
}

void CGridButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_bPressed = true;
    update();
    if (m_kind == EditorButton::DropDown) {
        if (m_pEditor->isDropped())
            m_pEditor->CloseUp(false);
        else
            m_pEditor->DropDown();
    }
}

void CGridButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_bPressed = false;
    update();
    // The "..." opens the owner's dialog once, on the release.
    if (m_kind == EditorButton::Ellipsis) m_pEditor->core()->EditButtonClick();
}

// ---------------------------------------------------------------- the drop list

CGridListBox::CGridListBox(CGridEdit* editor)
    : QListWidget(editor), m_pEditor(editor) {
    setObjectName(QStringLiteral("CGridListBox"));
    // A tool tip's kind of window: on top, and never activated, on any platform.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    // Hot tracking: the item under the pointer is the highlighted one.
    connect(this, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
        if (item && currentItem() != item) setCurrentItem(item);
    });
}

void CGridListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    m_pEditor->CloseUp(viewport()->rect().contains(viewport()->mapFrom(this, event->position().toPoint())));
}

// ---------------------------------------------------------------- the editor

namespace {

// A cell holds one line. Text pasted or dropped into the editor from a spreadsheet ends
// with a line break and may hold tabs and more lines: the line break that ends the
// inserted text (just before the caret) goes, every other line break or tab becomes a
// space. `caret` follows the text it stood after.
QString oneLine(const QString& text, int* caret) {
    QString out;
    out.reserve(text.size());
    int newCaret = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (i == *caret) newCaret = int(out.size());
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n' && c != u'\t') {
            out += c;
            continue;
        }
        // A run of line breaks that reaches the caret ends the inserted text.
        int end = i;
        while (end < text.size() && (text[end] == u'\r' || text[end] == u'\n')) ++end;
        if (c != u'\t' && end == *caret) {
            i = end - 1;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;  // CR LF is one break
        out += u' ';
    }
    if (*caret >= text.size()) newCaret = int(out.size());
    *caret = newCaret;
    return out;
}

}  // namespace

CGridEdit::CGridEdit(CVirtualGridCtrl* grid) : QLineEdit(grid->viewport()), m_pGrid(grid) {
    setObjectName(QStringLiteral("CGridEdit"));
    setFrame(false);
    setFont(grid->fontOf(GridFont::Cells));
    // Only what the person types, pastes or drops is made one line; a text set by the grid
    // is shown as the cell holds it.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        int caret = cursorPosition();
        const QString line = oneLine(edited, &caret);
        if (line == edited) return;
        setText(line);
        setCursorPosition(caret);
    });
    hide();
    handKeyboardToGrid(true);
}

// The keyboard given back to the editor while it is hidden goes to its grid. The menu bar
// takes the keyboard from the editor (Alt, F10, Esc out of a menu) and gives it back to it
// when it lets go; the edit ended as the editor lost the keyboard, and a hidden editor
// cannot take it: it would stay with the menu bar, where no key reaches anything.
void CGridEdit::handKeyboardToGrid(bool hidden) { setFocusProxy(hidden ? m_pGrid : nullptr); }

std::shared_ptr<GridControl> CGridEdit::core() const { return m_pGrid->sharedControl(); }

void CGridEdit::configure(EditorButton button, bool readOnly) {
    setReadOnly(readOnly);
    if (m_button && m_button->kind() != button) delete m_button.data();
    if (button != EditorButton::None && !m_button) {
        m_button = new CGridButton(this, button);
        m_button->show();
    }
    placeButton();
}

void CGridEdit::placeButton() {
    if (!m_button) return;
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_button->setGeometry(this->width() - width, 0, width, height());
}

void CGridEdit::place(const QRect& window, int leftMargin, int rightMargin, int alignment) {
    handKeyboardToGrid(false);
    if (m_button) rightMargin = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    setGeometry(window);
    setTextMargins(std::max(leftMargin, 0), 0, std::max(rightMargin, 0), 0);
    setAlignment(Qt::Alignment(alignment) | Qt::AlignVCenter);
    placeButton();
    show();
    raise();
}

void CGridEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

void CGridEdit::hideEditor() {
    CloseUp(false);
    delete m_button.data();
    setTextMargins(0, 0, 0, 0);
    const bool hadFocus = hasFocus();
    m_bHiding = true;
    hide();
    handKeyboardToGrid(true);
    if (hadFocus) m_pGrid->setFocus(Qt::OtherFocusReason);
    m_bHiding = false;
}

void CGridEdit::DropDown() {
    auto grid = core();
    const int style = grid->GetEditorStyle();
    if (style != VGES_PICKLIST && style != VGES_DATALIST) return;
    if (m_bDropped) return;
    if (!m_pListBox) m_pListBox = new CGridListBox(this);
    m_pListBox->clear();
    for (const std::string& item : grid->GetEditorList()) m_pListBox->addItem(QString::fromStdString(item));
    m_pListBox->setFont(font());
    // As high as its items, up to the drop rows; as wide as the widest item shows whole
    // (with the item margins, the frame, and the scroll bar when there are more items than
    // rows; 100 pixels for none), at least as the cell and at most as the screen.
    const QFontMetrics metrics(m_pListBox->font());
    const int count = m_pListBox->count();
    const int itemHeight = std::max(metrics.height() + 2, count > 0 ? m_pListBox->sizeHintForRow(0) : 0);
    const int height = count > 0 && m_nDropRows > 0 ? (count < m_nDropRows ? count * itemHeight + 6 : m_nDropRows * itemHeight)
                                                    : itemHeight + 6;
    int width = count == 0 ? 100 : m_pListBox->sizeHintForColumn(0) + 2 * m_pListBox->frameWidth();
    if (count * itemHeight > height - 2 * m_pListBox->frameWidth())
        width += m_pListBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pListBox->verticalScrollBar());
    const GridRect cell = grid->GetCellRect(grid->GetEditCell());
    QWidget* client = m_pGrid->viewport();
    const QRect screen = (client->screen() ? client->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    width = std::min(std::max(width, cell.right - cell.left), screen.width());
    // Right-aligned with the cell, just under it, or above it when the screen has no room
    // below.
    QPoint below = client->mapToGlobal(QPoint(cell.right - width - 1, cell.bottom - 1));
    if (below.y() + height > screen.bottom() + 1) below.setY(client->mapToGlobal(QPoint(0, cell.top + 1)).y() - height);
    below.setX(std::clamp(below.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - width)));
    m_pListBox->setGeometry(QRect(below, QSize(width, height)));
    m_pListBox->show();
    m_pListBox->raise();
    m_bDropped = true;
    setFocus();
    if (count > 0) m_pListBox->setCurrentRow(0);
}

void CGridEdit::CloseUp(bool accept) {
    if (!m_bDropped) return;
    m_pListBox->hide();
    m_bDropped = false;
    QListWidgetItem* item = m_pListBox->currentItem();
    if (accept && item) core()->PickFromList(item->text().toStdString());
}

void CGridEdit::toggleList() {
    if (m_bDropped) {
        CloseUp(false);
        return;
    }
    DropDown();
    if (!m_bDropped) return;
    // The list opens on the value shown (on no item when the value is not in it), so that
    // Enter keeps the value.
    int index = -1;
    for (int i = 0; i < m_pListBox->count() && index < 0; ++i)
        if (m_pListBox->item(i)->text() == text()) index = i;
    m_pListBox->setCurrentRow(index);
}

bool CGridEdit::event(QEvent* event) {
    // Tab belongs to the editor (it commits), not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CGridEdit::commitAndPass(QKeyEvent* event) {
    auto grid = core();
    QPointer<CVirtualGridCtrl> window = m_pGrid;
    if (!grid->SetEditing(false)) return;  // refused: the editor stays with its text
    if (!window) return;
    const GridKey key = gridKeyOf(event->key());
    if (key == GridKey::Tab || key == GridKey::Up || key == GridKey::Down)
        grid->KeyDown(key, {bool(event->modifiers() & Qt::ShiftModifier), bool(event->modifiers() & Qt::ControlModifier)});
}

void CGridEdit::keyPressEvent(QKeyEvent* event) {
    auto grid = core();
    const CGridColumn* column = grid->GetColumn(grid->GetEditCell().col);
    const bool multiLine = column && (column->GetWantReturns() || column->GetWordWrap());
    const bool list = grid->GetEditorStyle() == VGES_PICKLIST || grid->GetEditorStyle() == VGES_DATALIST;
    switch (event->key()) {
    case Qt::Key_Escape:
        if ((event->modifiers() & Qt::ControlModifier) || !multiLine) {
            grid->CancelEdit();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Up and Alt+Down are the window system's keys for a list: they open or close it
        // and never pick an item nor leave the cell. Elsewhere they are no editing keys.
        if (event->modifiers() & Qt::AltModifier) {
            if (list)
                toggleList();
            else
                QLineEdit::keyPressEvent(event);
            return;
        }
        if (list) {
            DropDown();
            if (!m_pListBox) return;
            int index = -1;
            for (int i = 0; i < m_pListBox->count(); ++i)
                if (m_pListBox->item(i)->text() == text()) index = i;
            const int target = event->key() == Qt::Key_Up ? index - 1 : index + 1;
            if (target >= 0 && target < m_pListBox->count()) {
                m_pListBox->setCurrentRow(target);
                grid->PickFromList(m_pListBox->item(target)->text().toStdString());
            } else if (target < 0) {
                m_pListBox->setCurrentRow(-1);
            }
            return;
        }
        commitAndPass(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_bDropped) CloseUp(true);
        commitAndPass(event);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        CloseUp(false);
        commitAndPass(event);
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CGridEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_bHiding || !isVisible()) return;
    // The button and the list never take the focus: any other window ends the edit.
    CloseUp(false);
    // Except a menu (the menu bar's, a context menu): it has the keyboard only while it is
    // open and gives it back to the editor as it closes, and a command chosen from it stores
    // the edit first. The edit stays open. Ended here, the message refusing the text would
    // run inside Qt's opening of the menu, which goes on after the message with the menu the
    // message closed, and ends the program.
    if (event->reason() == Qt::PopupFocusReason) return;
    if (!core()->EndEditOnFocusLoss()) m_pGrid->keepRefusedEdit(event->reason());
}

void CGridEdit::mousePressEvent(QMouseEvent* event) {
    CloseUp(false);
    QLineEdit::mousePressEvent(event);
}

}  // namespace lumo::grid
