/*
 * Shows option data as a tree widget and turns clicks on icons, or the space key, into value
 * changes. setData comes first, then FillTree, which builds a layout over the data and one tree
 * item per layout node, stored in items_ under the node's number. A click runs from the widget
 * item to its node number and on to the layout, which decides what changes; refresh then redraws
 * the affected items from the layout. The data is not owned and has to outlive its use here, since
 * refresh reads it again at each redraw.
 */
#include "controls/OptionTree.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace lumo {

namespace {
constexpr int kImageSize = 16;
// The item data role that holds the node number, the way back from a widget item to the layout.
constexpr int kNodeRole = Qt::UserRole + 1;
}  // namespace

QPixmap optionTreeBitmap(int bitmapId) {
    // The range test needs the ids to stay consecutive, with the heading last. Ids outside it give
    // a null pixmap, which is also how the loader below tells unknown ids.
    if (bitmapId < IDB_OPTION_CHECK_ON || bitmapId > IDB_OPTION_HEADING) return {};
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(1, 1, kImageSize - 2, kImageSize - 2);
    option.state = QStyle::State_Enabled;
    QStyle::PrimitiveElement element = QStyle::PE_IndicatorCheckBox;
    switch (bitmapId) {
    case IDB_OPTION_CHECK_ON: option.state |= QStyle::State_On; break;
    case IDB_OPTION_CHECK_OFF: option.state |= QStyle::State_Off; break;
    case IDB_OPTION_RADIO_ON:
        option.state |= QStyle::State_On;
        element = QStyle::PE_IndicatorRadioButton;
        break;
    case IDB_OPTION_RADIO_OFF:
        option.state |= QStyle::State_Off;
        element = QStyle::PE_IndicatorRadioButton;
        break;
    // The heading is painted by hand as a filled box and returns early, because the style's
    // indicator drawing below is meant for check boxes and radio buttons.
    default:
        painter.setPen(Qt::darkGray);
        painter.setBrush(QColor(0xF0, 0xD0, 0x70));
        painter.drawRect(2, 4, kImageSize - 5, kImageSize - 8);
        return pixmap;
    }
    QApplication::style()->drawPrimitive(element, &option, &painter);
    return pixmap;
}

COptionTreeData::BitmapLoader optionTreeBitmapLoader() {
    return [](int id) { return !optionTreeBitmap(id).isNull(); };
}

COptionTree::COptionTree(QWidget* parent) : QTreeWidget(parent), provider_(optionTreeBitmap) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(kImageSize, kImageSize));
}

COptionTree::~COptionTree() = default;

void COptionTree::setBitmapProvider(std::function<QPixmap(int)> provider) { provider_ = std::move(provider); }

void COptionTree::FillTree(const std::optional<std::string>& select) {
    clear();
    // clear() has deleted the widget items, so the pointers to them must go as well.
    items_.clear();
    if (!data_) return;
    layout_ = std::make_unique<OptionTreeLayout>(*data_);
    for (int node = 0; node < layout_->count(); ++node) {
        const int parent = layout_->parent(node);
        // Looking up items_[parent] requires the layout to number a parent before its children.
        auto* item = parent == OptionTreeLayout::kRoot ? new QTreeWidgetItem(this) : new QTreeWidgetItem(items_[parent]);
        item->setData(0, kNodeRole, node);
        items_.push_back(item);
    }
    // A name that is not found is treated like no name: the branches are all expanded and the view
    // starts at the top.
    std::optional<int> chosen = select ? layout_->find(*select) : std::nullopt;
    // The lambda takes itself as a parameter so that it can recurse.
    auto expandAll = [](QTreeWidgetItem* item, auto& self) -> void {
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i) self(item->child(i), self);
    };
    if (chosen) {
        expandAll(items_[*chosen], expandAll);
        // The ancestors are opened too, since an item under a closed branch could not be scrolled
        // into view.
        for (QTreeWidgetItem* p = items_[*chosen]->parent(); p; p = p->parent()) p->setExpanded(true);
        scrollToItem(items_[*chosen], QAbstractItemView::PositionAtTop);
    } else {
        for (int node : layout_->children(OptionTreeLayout::kRoot))
            if (!layout_->children(node).empty()) expandAll(items_[node], expandAll);
        if (!items_.empty()) scrollToItem(items_.front(), QAbstractItemView::PositionAtTop);
    }
    // This comes before the refresh loop, so that pictures and dimming are drawn from the state it
    // leaves.
    layout_->propagateTopLevel();
    for (int node = 0; node < layout_->count(); ++node) refresh(node);
}

QTreeWidgetItem* COptionTree::treeItem(int node) const {
    return node >= 0 && node < static_cast<int>(items_.size()) ? items_[node] : nullptr;
}

// A null item gives -1, which clickIcon turns away.
int COptionTree::nodeOf(const QTreeWidgetItem* item) const { return item ? item->data(0, kNodeRole).toInt() : -1; }

void COptionTree::refresh(int node) {
    QTreeWidgetItem* item = items_[node];
    const OptionItem& option = layout_->item(node);
    item->setText(0, QString::fromStdString(std::string(OptionTreeLayout::displayText(option.text))));
    // The tree draws the selected picture while the item is selected.
    const std::vector<int>& bitmaps = data_->imageBitmaps();
    // An image index outside the list gives a null pixmap. An item with neither picture gets an
    // empty icon, and mouse clicks then do not switch it.
    auto pixmapOf = [&](int image) {
        return image >= 0 && image < static_cast<int>(bitmaps.size()) ? provider_(bitmaps[image]) : QPixmap();
    };
    const QPixmap normal = pixmapOf(layout_->image(node, false));
    const QPixmap selected = pixmapOf(layout_->image(node, true));
    QIcon icon;
    if (!normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
    if (!selected.isNull()) icon.addPixmap(selected, QIcon::Selected);
    item->setIcon(0, icon);
    // A dimmed item is drawn grey, as a cut item of a tree is.
    item->setForeground(0, layout_->isDimmed(node) ? palette().brush(QPalette::Disabled, QPalette::Text)
                                                   : palette().brush(QPalette::Active, QPalette::Text));
}

void COptionTree::clickIcon(int node) {
    if (!layout_ || node < 0 || node >= layout_->count()) return;
    const std::vector<int> changed = layout_->clickIcon(node);
    // An empty list means the click switched nothing, so there is neither a redraw nor a signal.
    if (changed.empty()) return;
    // The clicked items and their descendants show their new state.
    std::function<void(int)> repaint = [&](int n) {
        refresh(n);
        for (int child : layout_->children(n)) repaint(child);
    };
    for (int n : changed) repaint(n);
    // One signal per click, carrying the key of the clicked item even when other items changed
    // with it. It is sent after the redraw, so receivers find the tree up to date.
    emit valueChanged(QString::fromStdString(layout_->item(node).key));
}

void COptionTree::mousePressEvent(QMouseEvent* event) {
    // The tree's own handling goes first, so the item is already selected when its value switches.
    QTreeWidget::mousePressEvent(event);
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (!item || event->button() != Qt::LeftButton) return;
    // Only a click on the icon counts; the label only selects the item.
    const QRect row = visualItemRect(item);
    const int indent = row.left();
    // The icon is centred in the row: a 16 pixel icon in a 20 pixel row starts 2 pixels down. Four
    // pixels of extra width make it easier to hit.
    const QRect icon(indent, row.top() + (row.height() - iconSize().height()) / 2, iconSize().width() + 4,
                     iconSize().height());
    if (!item->icon(0).isNull() && icon.contains(event->position().toPoint())) clickIcon(nodeOf(item));
}

// Space answers the current item as a click on its icon does, as a check box or radio
// button answers it; with a modifier it is the tree's own (Ctrl+Space selects).
void COptionTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentItem()) {
        clickIcon(nodeOf(currentItem()));
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace lumo
