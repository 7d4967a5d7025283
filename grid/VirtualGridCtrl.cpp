#include "grid/VirtualGridCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

#include "fw/CommandIds.h"
#include "fw/Transfer.h"
#include "fw/UiService.h"
#include "grid/GridEdit.h"
#include "grid/GridLook.h"
#include "grid/GridPainter.h"
#include "grid/TitleTipWnd.h"

namespace lumo::grid {

namespace {

GridColor gcolor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }
GridPoint gpoint(const QPointF& p) { return {int(p.x()), int(p.y())}; }
KeyModifiers modifiers(Qt::KeyboardModifiers m) { return {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier)}; }

}  // namespace

GridKey gridKeyOf(int key) {
    switch (key) {
    case Qt::Key_Left: return GridKey::Left;
    case Qt::Key_Right: return GridKey::Right;
    case Qt::Key_Up: return GridKey::Up;
    case Qt::Key_Down: return GridKey::Down;
    case Qt::Key_PageUp: return GridKey::PageUp;
    case Qt::Key_PageDown: return GridKey::PageDown;
    case Qt::Key_Home: return GridKey::Home;
    case Qt::Key_End: return GridKey::End;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return GridKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return GridKey::Enter;
    case Qt::Key_Escape: return GridKey::Escape;
    case Qt::Key_Delete: return GridKey::Delete;
    case Qt::Key_Insert: return GridKey::Insert;
    case Qt::Key_Space: return GridKey::Space;
    case Qt::Key_C: return GridKey::C;
    case Qt::Key_X: return GridKey::X;
    case Qt::Key_V: return GridKey::V;
    case Qt::Key_A: return GridKey::A;
    default: return GridKey::Other;
    }
}


namespace {

int qtAlignment(int alignment) {
    return alignment == kAlignRight ? Qt::AlignRight : alignment == kAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

fw::DropEffect toFw(GridDropEffect effect) {
    switch (effect) {
    case GridDropEffect::Copy: return fw::DropEffect::Copy;
    case GridDropEffect::Move: return fw::DropEffect::Move;
    case GridDropEffect::None: break;
    }
    return fw::DropEffect::None;
}

// Drops on the grid, from the framework's drag and drop (or a drag runner of a test).
class GridDropTarget : public fw::DropTarget {
public:
    explicit GridDropTarget(CVirtualGridCtrl* grid) : grid_(grid) {}
    fw::DropEffect dragEnter(const fw::TransferData& data, QPoint pos, Qt::KeyboardModifiers keys,
                             fw::DropEffects) override {
        return toFw(grid_->sharedControl()->DragEnter({pos.x(), pos.y()}, keys & Qt::ControlModifier, data.formats()));
    }
    fw::DropEffect dragOver(const fw::TransferData& data, QPoint pos, Qt::KeyboardModifiers keys,
                            fw::DropEffects) override {
        return toFw(grid_->sharedControl()->DragOver({pos.x(), pos.y()}, keys & Qt::ControlModifier, data.formats()));
    }
    void dragLeave() override { grid_->sharedControl()->ClearDropMark(); }
    bool drop(const fw::TransferData& data, fw::DropEffect effect, QPoint) override {
        const GridDropEffect e = effect == fw::DropEffect::Copy   ? GridDropEffect::Copy
                                 : effect == fw::DropEffect::Move ? GridDropEffect::Move
                                                                  : GridDropEffect::None;
        return grid_->sharedControl()->Drop(&data, e);
    }

private:
    CVirtualGridCtrl* grid_;
};

}  // namespace

CVirtualGridCtrl::CVirtualGridCtrl(QWidget* parent, int controlId)
    : QAbstractScrollArea(parent), m_core(std::make_shared<GridControl>()), m_controlId(controlId) {
    setObjectName(QStringLiteral("CVirtualGridCtrl"));
    const QFont font = gridFont();
    for (QFont& f : m_fonts) f = font;
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    // Typed Chinese arrives as committed input-method text.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::StyledPanel);  // the client edge
    m_scrollTimer.setSingleShot(false);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { keep()->ScrollTimer(); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { onScrollAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { onScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncingBars) keep()->VScroll(ScrollAction::Thumb, value);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncingBars) keep()->HScroll(ScrollAction::Thumb, value);
    });
    readPalette();
    m_core->m_nWheelLines = QApplication::wheelScrollLines();
    m_dropTarget = std::make_unique<GridDropTarget>(this);
    fw::acceptDrops(viewport(), m_dropTarget.get());
    m_core->setView(this);
    m_core->SizeChanged();
}

CVirtualGridCtrl::~CVirtualGridCtrl() {
    // Code of the core that is still running (a handler of the owner deleted this window)
    // finishes without a window. The editor and the tip go first, while the core they
    // call is still held here.
    m_core->setView(nullptr);
    delete m_editor.data();
    delete m_tip.data();
}

void CVirtualGridCtrl::readPalette() {
    const QPalette pal = palette();
    GridPalette& p = m_core->m_palette;
    p.window = gcolor(pal.color(QPalette::Base));
    p.windowText = gcolor(pal.color(QPalette::Text));
    p.highlight = gcolor(pal.color(QPalette::Active, QPalette::Highlight));
    p.highlightText = gcolor(pal.color(QPalette::Active, QPalette::HighlightedText));
    p.grayText = gcolor(pal.color(QPalette::Disabled, QPalette::Text));
    p.btnFace = gcolor(pal.color(QPalette::Button));
    p.btnShadow = gcolor(pal.color(QPalette::Dark));
    p.btnHighlight = gcolor(pal.color(QPalette::Light));
    m_core->GetHeader()->m_crColor = p.btnFace;
    m_core->GetFixed().m_crColor = p.btnFace;
    m_core->GetFrozen().m_crColor = p.btnFace;
}

void CVirtualGridCtrl::SetImageList(const QList<QPixmap>& images) {
    m_images = images;
    const QSize size = images.isEmpty() ? QSize() : images.first().size();
    keep()->SetImageList(int(images.size()), size.width(), size.height());
}

void CVirtualGridCtrl::SetHeaderImageList(const QList<QPixmap>& images) {
    m_headerImages = images;
    const QSize size = images.isEmpty() ? QSize() : images.first().size();
    keep()->SetHeaderImageList(int(images.size()), size.width(), size.height());
}

void CVirtualGridCtrl::setGridFont(const QFont& font) {
    for (QFont& f : m_fonts) f = font;
    setFont(font);
    viewport()->update();
}

const QFont& CVirtualGridCtrl::fontOf(GridFont font) const { return m_fonts[int(font)]; }

TitleTipWnd* CVirtualGridCtrl::titleTip() const { return m_tip; }

// ---------------------------------------------------------------- scroll bars

void CVirtualGridCtrl::syncScrollBars() {
    m_syncingBars = true;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, m_core->GetScrollMaxV());
    v->setPageStep(std::max(1, m_core->GetScrollPageV()));
    v->setSingleStep(1);
    v->setValue(m_core->GetScrollPosV());
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, m_core->GetScrollMaxH());
    h->setPageStep(std::max(1, m_core->GetScrollPageH()));
    h->setSingleStep(m_core->m_nLineSize);
    h->setValue(m_core->GetScrollPosH());
    m_syncingBars = false;
}

void CVirtualGridCtrl::onScrollAction(Qt::Orientation orientation, int action) {
    if (m_syncingBars) return;
    const bool vertical = orientation == Qt::Vertical;
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    auto core = keep();
    auto scroll = [&](ScrollAction a, int pos = 0) { vertical ? core->VScroll(a, pos) : core->HScroll(a, pos); };
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: scroll(ScrollAction::LineDown); break;
    case QAbstractSlider::SliderSingleStepSub: scroll(ScrollAction::LineUp); break;
    case QAbstractSlider::SliderPageStepAdd: scroll(ScrollAction::PageDown); break;
    case QAbstractSlider::SliderPageStepSub: scroll(ScrollAction::PageUp); break;
    case QAbstractSlider::SliderToMinimum: scroll(ScrollAction::Thumb, 0); break;
    case QAbstractSlider::SliderToMaximum: scroll(ScrollAction::Thumb, bar->maximum()); break;
    case QAbstractSlider::SliderMove: scroll(ScrollAction::Thumb, bar->sliderPosition()); break;
    default: return;
    }
    if (!core->view()) return;  // the window went while the owner handled something
    m_syncingBars = true;
    bar->setSliderPosition(vertical ? core->GetScrollPosV() : core->GetScrollPosH());
    m_syncingBars = false;
}

// ---------------------------------------------------------------- events

void CVirtualGridCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    auto core = keep();
    GridPainter(*core, painter, m_fonts, m_images, m_headerImages).paint(event->rect());
}

void CVirtualGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    keep()->SizeChanged();
}

void CVirtualGridCtrl::mousePressEvent(QMouseEvent* event) {
    auto core = keep();
    QPointer<CVirtualGridCtrl> self(this);
    finishComposition();
    if (!self || !core->view()) return;
    const GridPoint p = gpoint(event->position());
    if (event->button() == Qt::LeftButton)
        core->LButtonDown(p, modifiers(event->modifiers()));
    else if (event->button() == Qt::RightButton)
        core->RButtonDown(p);
}

void CVirtualGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) keep()->LButtonUp(gpoint(event->position()));
}

void CVirtualGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) keep()->LButtonDblClk(gpoint(event->position()), modifiers(event->modifiers()));
}

void CVirtualGridCtrl::mouseMoveEvent(QMouseEvent* event) {
    keep()->MouseMove(gpoint(event->position()), event->buttons() & Qt::LeftButton);
}

void CVirtualGridCtrl::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    auto core = keep();
    if (delta.y() != 0)
        core->Wheel(delta.y());
    else if (delta.x() != 0)
        core->HScroll(delta.x() > 0 ? ScrollAction::LineUp : ScrollAction::LineDown);
    event->accept();
}

bool CVirtualGridCtrl::event(QEvent* event) {
    // Tab moves the focus on to the next control, unless the grid's options make Tab move
    // its cursor.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (m_core->m_nOptions & VGO_TAB) &&
            (m_core->m_nOptions & VGO_KEYS) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CVirtualGridCtrl::keyPressEvent(QKeyEvent* event) {
    auto core = keep();
    if (event->modifiers() & Qt::AltModifier) {
        hideTitleTip();
        event->ignore();
        return;
    }
    const GridKey key = gridKeyOf(event->key());
    const QString text = event->text();
    const bool handled = key != GridKey::Other && core->KeyDown(key, modifiers(event->modifiers()));
    // A printable key is also a character (Space opens the editor of a text cell too).
    bool typed = false;
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty())
        typed = core->Char(text.toStdString());
    event->setAccepted(handled || typed);
}

void CVirtualGridCtrl::inputMethodEvent(QInputMethodEvent* event) {
    // Chinese is typed through an input method. Its first text on a selected cell opens the
    // editor as a typed character does; the editor shows the composition and takes the
    // committed text. The focus stays on the grid until the composition ends: an input
    // method commits its pending text again when the focus moves, and a move inside its
    // event would hand that text straight back to the grid.
    event->accept();
    auto core = keep();
    QPointer<CVirtualGridCtrl> self(this);
    const bool outer = !m_inInputMethodEvent;
    m_inInputMethodEvent = true;
    const auto leave = qScopeGuard([&] {
        if (self && outer) m_inInputMethodEvent = false;
    });
    const bool composing = !event->preeditString().isEmpty();
    const bool committed = !event->commitString().isEmpty();
    if (!composingInEditor()) {
        m_imInEditor = false;
        m_imComposing = false;
        // Only an input method's own event opens the editor, never one sent while it is
        // handled.
        if (!outer || !(composing || committed) || !core->StartComposing() || !self || !m_editor) return;
        m_imInEditor = true;
        m_imOpenedEditor = true;
    }
    QApplication::sendEvent(m_editor, event);
    if (!self || !core->view()) return;
    m_imComposing = composing;
    if (committed) m_imOpenedEditor = false;
    if (composing) {
        updateInputMethod(Qt::ImQueryInput);
        return;
    }
    if (m_imOpenedEditor) {
        // The composition was dropped before anything was committed: the cell stays as it
        // was.
        m_imInEditor = false;
        m_imOpenedEditor = false;
        core->CancelEdit();
        return;
    }
    QMetaObject::invokeMethod(this, &CVirtualGridCtrl::focusEditorAfterComposing, Qt::QueuedConnection);
}

bool CVirtualGridCtrl::composingInEditor() const {
    return m_imInEditor && m_editor && m_editor->isVisible() && m_core->IsEditing();
}

void CVirtualGridCtrl::focusEditorAfterComposing() {
    // Closed meanwhile, or another composition has begun (its end comes back here).
    if (!composingInEditor() || m_imComposing) return;
    m_imInEditor = false;
    if (QWidget::window()->focusWidget() == this) m_editor->setFocus(Qt::OtherFocusReason);
}

void CVirtualGridCtrl::finishComposition() {
    if (composingInEditor() && m_imComposing && QGuiApplication::focusObject() == this)
        QGuiApplication::inputMethod()->commit();
}

void CVirtualGridCtrl::updateInputMethod(Qt::InputMethodQueries queries) {
    if (QGuiApplication::focusObject() == this) QGuiApplication::inputMethod()->update(queries);
}

QVariant CVirtualGridCtrl::inputMethodQuery(Qt::InputMethodQuery query) const {
    // While the editor shows a composition, the input method sees the editor: its text and
    // its caret, where the candidate window goes. Places are in the grid's own device-
    // independent pixels, as every widget gives them; under QT_SCALE_FACTOR Qt 6.4's IBus
    // plugin hands them on to IBus unscaled, for a plain line edit as for the grid, and the
    // candidate window stands at the scale's fraction of the place.
    if (composingInEditor() && query != Qt::ImEnabled) {
        const QVariant value = m_editor->inputMethodQuery(query);
        switch (query) {
        case Qt::ImCursorRectangle:
        case Qt::ImAnchorRectangle:
        case Qt::ImInputItemClipRectangle: return value.toRectF().translated(m_editor->mapTo(this, QPoint(0, 0)));
        default: return value;
        }
    }
    switch (query) {
    case Qt::ImEnabled: return m_core->m_bAllowEdit;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        // The current cell, where typing opens the editor.
        const GridCell cur = m_core->GetCurrentCell();
        if (cur.isNone()) return QRect();
        return qrect(m_core->GetCellRect(cur)).translated(viewport()->pos());
    }
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void CVirtualGridCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    auto core = keep();
    core->InvalidateCursorCell();
    // The keyboard coming from another control or area (Tab, F6) finds the current cell in
    // sight, where the grid shows that it has the keyboard.
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !core->GetCurrentCell().isNone())
        core->MakeCellVisible(core->GetCurrentCell(), false);
    if (core->m_bAlwaysEdit) core->UpdateEditor(true);
}

void CVirtualGridCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_core->InvalidateCursorCell();
    // A menu opened in the middle of a composition (the menu bar, a context menu) takes the
    // keyboard only while it is open. Qt does not ask the input method to commit for it (it
    // does when the menu's window takes the activation, and the word then arrives here): the
    // edit stays open with the composition, which goes on when the menu closes, and a command
    // chosen from the menu takes it first. Ended here, the edit would store the editor's text
    // without the composition: nothing. A menu that opens after the composition leaves the
    // edit open too, as the editor does (its refusal would run inside Qt's opening of the menu).
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason && composingInEditor()) return;
    if (reason == Qt::MenuBarFocusReason && composingInEditor() && m_imComposing) return;
    // The editor that shows what was composed here ends its edit when the focus goes
    // elsewhere, as it does when it has the focus itself.
    if (composingInEditor() && QApplication::focusWidget() != m_editor) {
        m_imInEditor = false;
        if (!keep()->EndEditOnFocusLoss()) keepRefusedEdit(reason);
    }
}

void CVirtualGridCtrl::keepRefusedEdit(Qt::FocusReason lostTo) {
    // The menu bar holds the keyboard only until Esc or one of its commands. A text refused
    // as it took the keyboard keeps the keyboard in the editor, where the person corrects
    // it: the refusal's message has ended the menu bar's hold, and the focus handed back to
    // the menu bar would reach nothing.
    if (lostTo == Qt::MenuBarFocusReason && m_editor && m_editor->isVisible())
        m_editor->setFocus(Qt::OtherFocusReason);
}

void CVirtualGridCtrl::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    if (m_tip && !m_tip->underMouse()) {
        // The pointer went elsewhere than onto the tip.
        const QPoint global = QCursor::pos();
        if (!m_tip->geometry().contains(global)) m_tip->Hide();
    }
}

void CVirtualGridCtrl::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        readPalette();
        viewport()->update();
    } else if (event->type() == QEvent::EnabledChange) {
        viewport()->update();
    }
}

// ---------------------------------------------------------------- GridView

GridOwner* CVirtualGridCtrl::owner() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* owner = dynamic_cast<GridOwner*>(w)) return owner;
    return nullptr;
}

GridRect CVirtualGridCtrl::clientRect() const {
    const QRect r = viewport()->rect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CVirtualGridCtrl::invalidate(const GridRect& rect) {
    if (!rect.isEmpty()) viewport()->update(qrect(rect));
}

void CVirtualGridCtrl::invalidateAll() { viewport()->update(); }

// Qt paints what is invalid as soon as control is back in the event loop, which is soon
// enough, and lets many cursor moves share one paint.
void CVirtualGridCtrl::updateNow() {}

void CVirtualGridCtrl::scrollPixels(const GridRect& area, int dx, int dy) { viewport()->scroll(dx, dy, qrect(area)); }

void CVirtualGridCtrl::scrollBarsChanged() {
    syncScrollBars();
    // The current cell moved on the screen.
    updateInputMethod(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

void CVirtualGridCtrl::cursorMoved() { updateInputMethod(Qt::ImCursorRectangle | Qt::ImAnchorRectangle); }

int CVirtualGridCtrl::textHeight(GridFont font) const { return QFontMetrics(m_fonts[int(font)]).height(); }

int CVirtualGridCtrl::textWidth(const std::string& text, GridFont font) const {
    return QFontMetrics(m_fonts[int(font)]).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool CVirtualGridCtrl::gridHasFocus() const {
    // The grid counts as focused when it is its window's focus widget, also while that
    // window is not the active one.
    const QWidget* focus = QWidget::window()->focusWidget();
    return QWidget::hasFocus() || focus == this || focus == viewport();
}

void CVirtualGridCtrl::focusGrid() {
    // Nothing moves the focus inside an input method's event.
    if (!m_inInputMethodEvent) QWidget::setFocus(Qt::MouseFocusReason);
}

void CVirtualGridCtrl::setPointer(GridPointer pointer) {
    switch (pointer) {
    case GridPointer::Arrow: viewport()->unsetCursor(); break;
    case GridPointer::SizeColumn: viewport()->setCursor(Qt::SplitHCursor); break;
    case GridPointer::SizeFrozen: viewport()->setCursor(Qt::SizeHorCursor); break;
    }
}

void CVirtualGridCtrl::startScrollTimer(int milliseconds) { m_scrollTimer.start(milliseconds); }

void CVirtualGridCtrl::stopScrollTimer() { m_scrollTimer.stop(); }

GridPoint CVirtualGridCtrl::pointerPos() const {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

void CVirtualGridCtrl::showTitleTip(const GridRect& rect, const std::string& text, const GridRect& hover, GridFont font,
                                    int indent) {
    if (!m_tip) m_tip = new TitleTipWnd(this);
    m_tip->Show(qrect(rect), QString::fromUtf8(text.data(), qsizetype(text.size())), indent, qrect(hover), m_fonts[int(font)]);
}

void CVirtualGridCtrl::hideTitleTip() {
    if (m_tip) m_tip->Hide();
}

// ---------------------------------------------------------------- the editor

const fw::CommandTable& CVirtualGridCtrl::commands() {
    static const fw::CommandTable table = handlers()
                                              .on(fw::ID_EDIT_COPY, &CVirtualGridCtrl::Copy)
                                              .on(fw::ID_EDIT_CUT, &CVirtualGridCtrl::Cut)
                                              .on(fw::ID_EDIT_PASTE, &CVirtualGridCtrl::Paste);
    return table;
}

bool CVirtualGridCtrl::commitPendingInput() {
    auto core = keep();
    finishComposition();
    return core->SetEditing(false);
}

CGridEdit* CVirtualGridCtrl::editor() const { return m_editor; }

bool CVirtualGridCtrl::editorExists() const { return !m_editor.isNull(); }

void CVirtualGridCtrl::createEditor() {
    if (!m_editor) m_editor = new CGridEdit(this);
}

void CVirtualGridCtrl::placeEditor(const GridRect& window, const GridRect& textArea, int alignment, bool) {
    if (m_editor) m_editor->place(qrect(window), textArea.left, window.width() - textArea.right, qtAlignment(alignment));
}

void CVirtualGridCtrl::hideEditorWindow() {
    if (m_editor) m_editor->hideEditor();
}

bool CVirtualGridCtrl::editorVisible() const { return m_editor && m_editor->isVisible(); }

std::string CVirtualGridCtrl::editorText() const { return m_editor ? m_editor->text().toStdString() : std::string(); }

void CVirtualGridCtrl::setEditorText(const std::string& text) {
    if (!m_editor) return;
    m_editor->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    m_editor->selectAll();
}

void CVirtualGridCtrl::configureEditor(EditorButton button, bool readOnly) {
    if (m_editor) m_editor->configure(button, readOnly);
}

bool CVirtualGridCtrl::editorHasFocus() const {
    return m_editor && (m_editor->hasFocus() || QWidget::window()->focusWidget() == m_editor);
}

void CVirtualGridCtrl::focusEditor() {
    // Inside an input method's event the focus stays on the grid; the editor takes it when
    // the composition ends.
    if (m_editor && !m_inInputMethodEvent) m_editor->setFocus(Qt::OtherFocusReason);
}

void CVirtualGridCtrl::typeIntoEditor(const std::string& text) {
    if (m_editor && !m_editor->isReadOnly()) m_editor->insert(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void CVirtualGridCtrl::closeDropList() {
    if (m_editor) m_editor->CloseUp(false);
}

// ---------------------------------------------------------------- clipboard, drops

std::optional<std::string> CVirtualGridCtrl::clipboardText() const {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText()) return std::nullopt;
    return mime->text().toStdString();
}

void CVirtualGridCtrl::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void CVirtualGridCtrl::showMessage(const std::string& text) {
    fw::messageBox(QString::fromStdString(text), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
}

fw::DropTarget& CVirtualGridCtrl::dropTarget() { return *m_dropTarget; }

CVirtualGridCtrl* CVirtualGridCtrl::dragSource() {
    const std::shared_ptr<GridControl> source = GridControl::GetDragSource();
    return source && source->view() ? source->view()->gridWindow() : nullptr;
}

}  // namespace lumo::grid
