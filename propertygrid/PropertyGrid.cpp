#include "propertygrid/PropertyGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

#include "grid/GridPainter.h"

namespace lumo::shell {

namespace {

// The strip left of the captions that holds a category's fold box.
constexpr int kGutter = 16;
// A check item's box and the gap after it, before the value text.
constexpr int kBoxSize = 13;
constexpr int kBoxTextOffset = 17;
constexpr int kTextPadding = 4;

QString toQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Keeps the widget in step with its model and passes the person's changes on as signals.
class PropertyGrid::Listener : public PropertyGridObserver {
public:
    explicit Listener(PropertyGrid& grid) : grid_(grid) {}

    void layoutChanged() override { grid_.rebuildRows(); }

    void itemChanged(PropertyGridItem& item) override {
        if (&item == grid_.editItem_ && !item.isEditable()) grid_.cancelEdit();
        grid_.placeChildren();
        grid_.viewport()->update(grid_.rowRect(item));
    }

    void selectionChanged(PropertyGridItem* item) override {
        // The program moved the selection away from an item being edited (the person's own
        // moves commit first): the typed text is dropped rather than stored behind its back.
        if (grid_.editItem_ && grid_.editItem_ != item) grid_.cancelEdit();
        if (item) {
            grid_.currentCategory_ = nullptr;
            grid_.ensureRowVisible(grid_.rowOf(item));
        }
        grid_.placeChildren();
        grid_.viewport()->update();
    }

    void valueChangedByUser(PropertyGridItem& item) override { emit grid_.valueChanged(&item); }
    void buttonClicked(PropertyGridItem& item) override { emit grid_.buttonClicked(&item); }

private:
    PropertyGrid& grid_;
};

PropertyGrid::PropertyGrid(QWidget* parent)
    : QAbstractScrollArea(parent), listener_(std::make_unique<Listener>(*this)) {
    model_.addObserver(listener_.get());
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);

    ellipsis_ = new QToolButton(viewport());
    ellipsis_->setText(QStringLiteral("..."));
    ellipsis_->setFocusPolicy(Qt::NoFocus);
    ellipsis_->hide();
    connect(ellipsis_, &QToolButton::clicked, this, [this] {
        PropertyGridItem* item = model_.selectedItem();
        if (commitEdit() && item) model_.pressButton(*item);
    });
    updateScrollBar();
}

PropertyGrid::~PropertyGrid() {
    model_.removeObserver(listener_.get());
    // The editor goes first, while this object is whole: its focus leaving must not reach
    // the event filter of a half-destroyed grid.
    if (QWidget* e = editor_) {
        editor_ = nullptr;
        editItem_ = nullptr;
        delete e;
    }
}

// ---- Layout ----------------------------------------------------------------------------

int PropertyGrid::rowHeight() const { return std::max(18, fontMetrics().height() + 4); }

void PropertyGrid::rebuildRows() {
    rows_.clear();
    for (std::size_t c = 0; c < model_.categoryCount(); ++c) {
        PropertyGridCategory& category = model_.category(c);
        rows_.push_back({&category, nullptr});
        if (!category.isExpanded()) continue;
        for (std::size_t i = 0; i < category.itemCount(); ++i) rows_.push_back({&category, &category.item(i)});
    }
    captionWidth_ = -1;
    if (editItem_ && rowOf(editItem_) < 0) cancelEdit();
    updateScrollBar();
    placeChildren();
    viewport()->update();
}

void PropertyGrid::updateScrollBar() {
    const int h = rowHeight();
    const int visible = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, int(rows_.size()) * h - visible));
    bar->setPageStep(std::max(h, visible));
    bar->setSingleStep(h);
}

int PropertyGrid::captionWidth() const {
    // Wide enough for the longest caption, of every category so that folding does not move
    // the column, but always leaving room for the values.
    if (captionWidth_ < 0) {
        const QFontMetrics metrics = fontMetrics();
        int widest = 0;
        for (std::size_t c = 0; c < model_.categoryCount(); ++c) {
            const PropertyGridCategory& category = model_.category(c);
            for (std::size_t i = 0; i < category.itemCount(); ++i) {
                widest = std::max(widest, metrics.horizontalAdvance(toQt(category.item(i).caption())));
            }
        }
        captionWidth_ = kGutter + widest + 2 * kTextPadding;
    }
    const int width = viewport()->width();
    return std::clamp(captionWidth_, width * 3 / 10, std::max(width * 3 / 10, width * 6 / 10));
}

int PropertyGrid::rowOf(const PropertyGridItem* item) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].item == item) return int(i);
    }
    return -1;
}

int PropertyGrid::rowOf(const PropertyGridCategory* category) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].item && rows_[i].category == category) return int(i);
    }
    return -1;
}

int PropertyGrid::rowAt(int y) const {
    const int content = y + verticalScrollBar()->value();
    if (y < 0 || content < 0) return -1;
    const int row = content / rowHeight();
    return row < int(rows_.size()) ? row : -1;
}

int PropertyGrid::currentRow() const {
    if (PropertyGridItem* item = model_.selectedItem()) return rowOf(item);
    return currentCategory_ ? rowOf(currentCategory_) : -1;
}

QRect PropertyGrid::rowRectAt(int row) const {
    if (row < 0) return {};
    const int h = rowHeight();
    return QRect(0, row * h - verticalScrollBar()->value(), viewport()->width(), h);
}

QRect PropertyGrid::rowRect(const PropertyGridItem& item) const { return rowRectAt(rowOf(&item)); }

QRect PropertyGrid::rowRect(const PropertyGridCategory& category) const { return rowRectAt(rowOf(&category)); }

QRect PropertyGrid::valueRect(const PropertyGridItem& item) const {
    QRect r = rowRect(item);
    if (r.isEmpty()) return r;
    r.setLeft(captionWidth() + 1);
    r.setBottom(r.bottom() - 1);  // above the line under the row
    return r;
}

QRect PropertyGrid::checkBoxRect(const PropertyGridItem& item) const {
    if (item.kind() != PropertyKind::Check) return {};
    const QRect value = valueRect(item);
    if (value.isEmpty()) return value;
    return QRect(value.left() + 2, value.center().y() - kBoxSize / 2, kBoxSize, kBoxSize);
}

QSize PropertyGrid::sizeHint() const { return QSize(260, 360); }

void PropertyGrid::ensureRowVisible(int row) {
    if (row < 0) return;
    const int h = rowHeight();
    const int top = row * h;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (top + h > bar->value() + viewport()->height()) {
        bar->setValue(top + h - viewport()->height());
    }
}

void PropertyGrid::placeChildren() {
    PropertyGridItem* selected = model_.selectedItem();
    const bool showButton = selected && selected->kind() == PropertyKind::Button && !selected->isReadOnly();
    const int h = rowHeight();
    if (showButton) {
        const QRect value = valueRect(*selected);
        ellipsis_->setGeometry(value.right() - h + 2, value.top(), h - 1, value.height());
        ellipsis_->show();
        ellipsis_->raise();
    } else {
        ellipsis_->hide();
    }
    if (editor_ && editItem_) {
        QRect r = valueRect(*editItem_);
        if (editItem_ == selected && showButton) r.setRight(r.right() - h + 1);
        editor_->setGeometry(r);
    }
}

// ---- Selection and folding -------------------------------------------------------------

void PropertyGrid::setCurrentRow(int row) {
    if (rows_.empty()) return;
    row = std::clamp(row, 0, int(rows_.size()) - 1);
    const Row target = rows_[std::size_t(row)];
    if (target.item) {
        model_.select(target.item);
    } else {
        currentCategory_ = target.category;
        model_.select(nullptr);
    }
    ensureRowVisible(currentRow());
    viewport()->update();
}

void PropertyGrid::toggleCategory(PropertyGridCategory& category) {
    // Folding away the selected item leaves its category current.
    if (category.isExpanded()) currentCategory_ = &category;
    category.setExpanded(!category.isExpanded());
    ensureRowVisible(currentRow());
}

// ---- In-place editing ------------------------------------------------------------------

bool PropertyGrid::startEdit() {
    PropertyGridItem* item = model_.selectedItem();
    if (!item || !item->isEditable()) return false;
    if (item == editItem_) return true;
    commitEdit();
    if (model_.selectedItem() != item || !item->isEditable()) return false;  // the owner moved on
    ensureRowVisible(rowOf(item));

    QWidget* editor = nullptr;
    const QString value = toQt(item->value());
    if (item->kind() == PropertyKind::List || item->kind() == PropertyKind::EditableList) {
        auto* combo = new QComboBox(viewport());
        combo->setEditable(item->kind() == PropertyKind::EditableList);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& option : item->options()) combo->addItem(toQt(option));
        // The list starts on the value, so that Down gives the entry after it.
        combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (combo->isEditable()) {
            combo->setEditText(value);
            combo->lineEdit()->selectAll();
            combo->lineEdit()->installEventFilter(this);
        }
        // A choice from the drop list is an answer in itself.
        connect(combo, &QComboBox::activated, this, [this] { commitEdit(); });
        editor = combo;
    } else {
        auto* line = new QLineEdit(viewport());
        line->setFrame(false);
        line->setText(value);
        line->selectAll();
        editor = line;
    }
    editor->setFont(font());
    editor->installEventFilter(this);
    editor_ = editor;
    editItem_ = item;
    placeChildren();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    viewport()->update();
    return true;
}

bool PropertyGrid::commitEdit() { return storeEdit(true); }

bool PropertyGrid::commitPendingInput() {
    if (!editor_ || !editItem_) return true;
    // A word still being composed (a click on the toolbar takes no focus, so the input method
    // has not handed it over) is part of what the person typed.
    const QObject* focus = QGuiApplication::focusObject();
    auto* combo = qobject_cast<QComboBox*>(editor_.data());
    if (composing_ && focus && (focus == editor_ || (combo && focus == combo->lineEdit())))
        QGuiApplication::inputMethod()->commit();
    return storeEdit(true);
}

bool PropertyGrid::storeEdit(bool reopenRefused) {
    if (!editor_ || !editItem_) return true;
    PropertyGridItem* item = editItem_;
    auto* combo = qobject_cast<QComboBox*>(editor_.data());
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor_.data());
    const QString text = combo ? combo->currentText() : line ? line->text() : QString();
    const int cursor = line ? line->cursorPosition() : 0;
    // Closed before the owner hears of it, so that the owner may refresh, select or edit again
    // (and a message it shows is no leaving of the editor).
    closeEditor();
    const std::string typed = text.toStdString();
    // A list whose value is none of its options shows no choice until one is made: nothing
    // was chosen, and nothing is refused.
    const std::vector<std::string>& options = item->options();
    if (item->kind() == PropertyKind::List && std::find(options.begin(), options.end(), typed) == options.end())
        return true;
    if (typed == item->value() || model_.editValue(*item, typed)) return true;
    // Refused, and the owner has said why: the text stays to be put right, where the owner
    // left the item to be edited.
    if (reopenRefused && rowOf(item) >= 0 && model_.selectedItem() == item && startEdit()) {
        if (auto* again = qobject_cast<QComboBox*>(editor_.data()); again && again->isEditable()) {
            again->setEditText(text);
            again->lineEdit()->setCursorPosition(cursor);
        } else if (auto* again = qobject_cast<QLineEdit*>(editor_.data())) {
            again->setText(text);
            again->setCursorPosition(cursor);
        }
    }
    return false;
}

void PropertyGrid::cancelEdit() { closeEditor(); }

void PropertyGrid::closeEditor() {
    QWidget* editor = editor_;
    editor_ = nullptr;
    editItem_ = nullptr;
    composing_ = false;
    if (!editor) return;
    editor->removeEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->lineEdit()) combo->lineEdit()->removeEventFilter(this);
        disconnect(combo, nullptr, this, nullptr);
        combo->hidePopup();
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == editor || editor->isAncestorOf(focus))) setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
    viewport()->update();
}

bool PropertyGrid::openDropList() {
    PropertyGridItem* item = model_.selectedItem();
    if (!item || (item->kind() != PropertyKind::List && item->kind() != PropertyKind::EditableList)) return false;
    if (!startEdit()) return false;
    if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) combo->showPopup();
    return true;
}

bool PropertyGrid::eventFilter(QObject* watched, QEvent* event) {
    QWidget* editor = editor_;
    const auto* combo = qobject_cast<QComboBox*>(editor);
    const bool ours = editor && (watched == editor || (combo && watched == combo->lineEdit()));
    if (!ours) return QAbstractScrollArea::eventFilter(watched, event);

    if (event->type() == QEvent::InputMethod) {
        composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commitEdit();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelEdit();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the editor commits, as a move to another control or window would; the
        // combo box's own drop list is part of the editor. The list is a window of its own:
        // a window manager that activates it takes the focus there for another reason than
        // the popup's, and that is no leaving either.
        const auto* focus = static_cast<QFocusEvent*>(event);
        const QWidget* now = QApplication::focusWidget();
        const QWidget* dropList = combo ? combo->view()->window() : nullptr;
        const bool inside = now && (now == editor || editor->isAncestorOf(now) ||
                                    (dropList && (now == dropList || dropList->isAncestorOf(now))));
        // The menu bar holds the keyboard only until Esc or one of its commands: a text
        // refused as it took the keyboard keeps the keyboard in the editor, where the person
        // puts it right. Any other leaving goes where the person went, and the item keeps
        // its value.
        if (focus->reason() != Qt::PopupFocusReason && !inside) storeEdit(focus->reason() == Qt::MenuBarFocusReason);
    }
    return false;
}

// ---- Events ----------------------------------------------------------------------------

void PropertyGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    placeChildren();
}

void PropertyGrid::scrollContentsBy(int, int) {
    placeChildren();
    viewport()->update();
}

void PropertyGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        captionWidth_ = -1;
        if (editor_) editor_->setFont(font());
        updateScrollBar();
        placeChildren();
        viewport()->update();
    }
}

void PropertyGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PropertyGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void PropertyGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    storeEdit(false);  // a click elsewhere leaves the editor
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    if (row < 0) return;
    const Row clicked = rows_[std::size_t(row)];
    setCurrentRow(row);
    if (!clicked.item) {
        if (pos.x() < kGutter) toggleCategory(*clicked.category);
        return;
    }
    PropertyGridItem* item = model_.selectedItem();
    if (item != clicked.item) return;
    if (checkBoxRect(*item).contains(pos)) {
        model_.toggleCheck(*item);
    } else if (pos.x() > captionWidth() && item->isEditable()) {
        startEdit();
    }
}

void PropertyGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    if (event->button() == Qt::LeftButton && row >= 0 && !rows_[std::size_t(row)].item) {
        toggleCategory(*rows_[std::size_t(row)].category);
        return;
    }
    // Anything else counts as a second click (a check box toggles back).
    mousePressEvent(event);
}

void PropertyGrid::keyPressEvent(QKeyEvent* event) {
    if (isEditing()) {
        // Of the keys an open editor passes on (Up and Down from a line edit, but also bare
        // modifiers), only a move leaves it, with what was typed.
        const int key = event->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        if (!commitEdit()) return;  // refused: the text stays where it was typed
    }
    const int row = currentRow();
    const int last = int(rows_.size()) - 1;
    const int page = std::max(1, viewport()->height() / rowHeight() - 1);
    const Row* current = row >= 0 ? &rows_[std::size_t(row)] : nullptr;
    PropertyGridItem* item = current ? current->item : nullptr;
    const bool alt = event->modifiers() & Qt::AltModifier;

    switch (event->key()) {
    case Qt::Key_Up:
        if (alt) break;
        setCurrentRow(row < 0 ? 0 : row - 1);
        return;
    case Qt::Key_Down:
        if (alt) {
            if (item && item->kind() == PropertyKind::Button) {
                model_.pressButton(*item);
            } else {
                openDropList();
            }
            return;
        }
        setCurrentRow(row < 0 ? 0 : row + 1);
        return;
    case Qt::Key_PageUp:
        setCurrentRow(row < 0 ? 0 : row - page);
        return;
    case Qt::Key_PageDown:
        setCurrentRow(row < 0 ? 0 : row + page);
        return;
    case Qt::Key_Home:
        setCurrentRow(0);
        return;
    case Qt::Key_End:
        setCurrentRow(last);
        return;
    case Qt::Key_Left:
    case Qt::Key_Minus:
        if (current && !item && current->category->isExpanded()) {
            toggleCategory(*current->category);
        } else if (item) {
            setCurrentRow(rowOf(current->category));
        }
        return;
    case Qt::Key_Right:
    case Qt::Key_Plus:
        if (current && !item && !current->category->isExpanded()) toggleCategory(*current->category);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current && !item) {
            toggleCategory(*current->category);
        } else if (item) {
            startEdit();
        }
        return;
    case Qt::Key_F2:
        startEdit();
        return;
    case Qt::Key_F4:
        if (item && item->kind() == PropertyKind::Button) {
            model_.pressButton(*item);
        } else {
            openDropList();
        }
        return;
    case Qt::Key_Space:
        if (item && item->checkBox()) {
            model_.toggleCheck(*item);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// ---- Painting --------------------------------------------------------------------------

void PropertyGrid::paintEvent(QPaintEvent*) {
    if (rows_.empty()) return;
    QPainter p(viewport());
    const int h = rowHeight();
    const int top = verticalScrollBar()->value();
    const int first = top / h;
    const int last = std::min(int(rows_.size()) - 1, (top + viewport()->height()) / h);
    const int current = currentRow();
    for (int i = first; i <= last; ++i) {
        const Row& row = rows_[std::size_t(i)];
        const QRect r = rowRectAt(i);
        if (row.item) {
            paintItem(p, row, r, i == current);
        } else {
            paintCategory(p, row, r, i == current);
        }
    }
}

void PropertyGrid::paintCategory(QPainter& p, const Row& row, const QRect& r, bool current) const {
    const QPalette& pal = palette();
    p.fillRect(r, pal.color(QPalette::Button));

    // The fold box: a small square with a plus (folded) or a minus.
    const QRect box(kGutter / 2 - 4, r.center().y() - 4, 8, 8);
    p.setPen(pal.color(QPalette::Dark));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRect(box);
    p.setPen(pal.color(QPalette::Text));
    const int cy = box.top() + 4;
    p.drawLine(box.left() + 2, cy, box.right() - 2, cy);
    if (!row.category->isExpanded()) p.drawLine(box.left() + 4, box.top() + 2, box.left() + 4, box.bottom() - 2);

    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QString caption = toQt(row.category->caption());
    QRect text = r.adjusted(kGutter, 0, -kTextPadding, 0);
    const int width = QFontMetrics(bold).horizontalAdvance(caption) + 2 * kTextPadding;
    if (current) {
        const QRect mark(text.left(), r.top() + 1, std::min(width, text.width()), r.height() - 2);
        p.fillRect(mark, pal.color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        p.setPen(pal.color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText));
    } else {
        p.setPen(pal.color(QPalette::ButtonText));
    }
    text.setLeft(text.left() + kTextPadding);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(bold).elidedText(caption, Qt::ElideRight, text.width()));
    p.setFont(font());
}

void PropertyGrid::paintItem(QPainter& p, const Row& row, const QRect& r, bool current) const {
    const QPalette& pal = palette();
    const PropertyGridItem& item = *row.item;
    const int split = captionWidth();
    const QColor line = pal.color(QPalette::Button);

    p.fillRect(QRect(r.left(), r.top(), kGutter, r.height()), line);
    const QRect caption(kGutter, r.top(), split - kGutter, r.height() - 1);
    const QPalette::ColorGroup group = hasFocus() || editItem_ == &item ? QPalette::Active : QPalette::Inactive;
    if (current) {
        p.fillRect(caption, pal.color(group, QPalette::Highlight));
        p.setPen(pal.color(group, QPalette::HighlightedText));
    } else {
        p.setPen(pal.color(QPalette::Text));
    }
    const QRect captionText = caption.adjusted(kTextPadding, 0, -kTextPadding, 0);
    p.drawText(captionText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(toQt(item.caption()), Qt::ElideRight, captionText.width()));

    p.setPen(line);
    p.drawLine(kGutter, r.bottom(), r.right(), r.bottom());
    p.drawLine(split, r.top(), split, r.bottom());

    if (editItem_ == &item) return;  // the editor covers the value
    const QRect value = valueTextRect(item);
    if (const CheckBoxItem* box = item.checkBox()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = checkBoxRect(item);
        option.state = (item.isReadOnly() ? QStyle::State_None : QStyle::State_Enabled) |
                       (box->GetCheck() ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
    }
    p.setPen(pal.color(item.isReadOnly() ? QPalette::Disabled : QPalette::Active, QPalette::Text));
    p.drawText(value, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownValue(item));
}

QString PropertyGrid::shownValue(const PropertyGridItem& item) const {
    // As a grid cell shows it: a number that does not fit is "###", never a part of it.
    return grid::GridPainter::fitText(toQt(item.value()), fontMetrics(), valueTextRect(item).width(), grid::kAlignLeft,
                                      true);
}

QRect PropertyGrid::valueTextRect(const PropertyGridItem& item) const {
    QRect value = valueRect(item);
    if (value.isEmpty()) return value;
    value.setLeft(value.left() + (item.checkBox() ? kBoxTextOffset : kTextPadding));
    if (item.isEditable() && item.kind() == PropertyKind::Button && model_.selectedItem() == &item)
        value.setRight(value.right() - rowHeight());
    return value;
}

bool PropertyGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A value or caption that does not fit shows whole in the tip.
        const auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos().y());
        const PropertyGridItem* item = row >= 0 ? rows_[std::size_t(row)].item : nullptr;
        QString tip;
        if (item && item != editItem_) {
            const bool onValue = help->pos().x() > captionWidth();
            const QString text = toQt(onValue ? item->value() : item->caption());
            const int room = onValue ? valueTextRect(*item).width()
                                     : captionWidth() - kGutter - 2 * kTextPadding;
            if (fontMetrics().horizontalAdvance(text) > room) tip = text;
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace lumo::shell
