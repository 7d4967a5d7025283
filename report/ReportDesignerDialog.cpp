/*
 * Runs the report designer's window: a page view for the mouse and arrow keys, an explorer tree, a
 * property inspector and command buttons, all acting on one TemplateDesigner. An edit goes to that
 * designer, which answers with a message that is empty on success; accepted shows a refusal, and
 * refreshAll then rebuilds the views from the designer's state. The caller's report is handed back
 * for writing in post, which OK and closing the window both run and 取消 does not. Text still being
 * typed in the inspector has to be flushed before a command changes the template, because a refill
 * overwrites the fields.
 */
#include "report/ReportDesignerDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>

#include "fw/CommandIds.h"
#include "fw/TypedCombo.h"
#include "fw/UiService.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "report/QtReportCanvas.h"
#include "report/ReportCommandIds.h"
#include "report/ReportOutput.h"
#include "controls/FormatRichEdit.h"

namespace report {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Makes a button owned by the dialog and registers it under the id that the command table uses for
// its handler.
QPushButton* commandButton(fw::DialogBase& dialog, int id, const char* text, QBoxLayout* into) {
    auto* b = new QPushButton(QString::fromUtf8(text), &dialog);
    // Enter in a QDialog presses an auto-default button, so without this, finishing an inspector
    // field with Enter could also run a command.
    b->setAutoDefault(false);
    // A button never takes the keyboard from the inspector or the page it acts on.
    b->setFocusPolicy(Qt::NoFocus);
    dialog.addControl(id, b);
    into->addWidget(b);
    return b;
}

// A small colour sample with a grey frame. drawRect paints one pixel beyond its width and height,
// so 27 by 13 frames the full 28 by 14 pixmap.
QIcon swatch(int colour) {
    QPixmap pixmap(28, 14);
    pixmap.fill(toQColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 27, 13);
    return QIcon(pixmap);
}

// How near the pointer must come to an edge, in screen pixels. Callers divide it by scale() so
// that it feels the same at every zoom: at a scale of 0.5 it is 8 page units.
constexpr int kTolerancePixels = 4;

}  // namespace

// ------------------------------------------------------------------ the page

DesignerPageView::DesignerPageView(TemplateDesigner& designer, ReportDesignerDialog& dialog)
    : designer_(designer), dialog_(dialog) {
    setFocusPolicy(Qt::StrongFocus);
    // Move events must arrive with no button down too, or the cursor could not change while
    // hovering over an edge.
    setMouseTracking(true);
}

// Widget pixels per page unit, where a page has kLayoutDpi units to the inch. The lower bound of 1
// on the screen resolution keeps the result above zero, as toPage divides by it.
double DesignerPageView::scale() const { return std::max(1, logicalDpiX()) * zoom_ / 100.0 / kLayoutDpi; }

QPoint DesignerPageView::toWidget(Point p) const {
    return QPoint(static_cast<int>(std::lround(p.x * scale())), static_cast<int>(std::lround(p.y * scale())));
}

// The inverse of toWidget up to rounding. When one page unit is smaller than a pixel, neighbouring
// units share a pixel and a round trip can land on another unit.
Point DesignerPageView::toPage(QPoint p) const {
    return Point{static_cast<int>(std::lround(p.x() / scale())), static_cast<int>(std::lround(p.y() / scale()))};
}

// QRect built from two points counts the bottom right point as inside, so the result is one pixel
// wider and higher than the distance between the corners.
QRect DesignerPageView::toWidget(const Rect& r) const {
    return QRect(toWidget(Point{r.left, r.top}), toWidget(Point{r.right, r.bottom}));
}

void DesignerPageView::setZoom(int percent) {
    // The limits hold for the buttons and for fitWidth alike, since both come through here.
    zoom_ = std::clamp(percent, 25, 400);
    refresh();
}

// Picks the zoom at which the paper, whose width is in millimetres, fills the given pixels. Paper
// 210 wide is 8.27 inches, or about 794 pixels at 96 dpi, so 1000 pixels give 125 percent; the
// fraction is cut off so that the page does not come out too wide. An unchanged percentage skips
// the costly redraw.
void DesignerPageView::fitWidth(int pixels) {
    const double inches = pageSizeOf(designer_.design()).width / 25.4;
    const int percent = static_cast<int>(pixels * 100 / std::max(1.0, inches * std::max(1, logicalDpiX())));
    if (percent != zoom_) setZoom(percent);
}

// Lays out and renders the first page again into image_, which paintEvent then just copies. Needed
// after a change of the template or the zoom; a change of selection needs no more than update().
void DesignerPageView::refresh() {
    Report& page = designer_.page();
    ReportPages pages(page, pageSizeOf(designer_.design()));
    // The designer's probe is attached for this one rendering and taken off again, so that other
    // layouts of the same page do not report to it.
    page.setLayoutProbe(&designer_.pageProbe());
    image_ = pages.pageImage(1, std::max(1, static_cast<int>(std::lround(logicalDpiX() * zoom_ / 100.0))), devicePixelRatioF());
    page.setLayoutProbe(nullptr);
    // The image holds device pixels, which outnumber the widget's on a high-resolution screen; the
    // widget takes the size in logical pixels, the unit toWidget works in.
    setFixedSize(image_.deviceIndependentSize().toSize());
    update();
}

void DesignerPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, image_);
    // Every box of the bands faintly, the selected object plainly.
    painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const Rect& box : designer_.boxRects()) painter.drawRect(toWidget(box).adjusted(-1, -1, 1, 1));
    if (auto r = designer_.rectOf(designer_.selected())) {
        QRect outline = toWidget(*r).adjusted(-2, -2, 2, 2);
        painter.setPen(QPen(QColor(0, 120, 215), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outline);
        if (designer_.selected().kind == DesignKind::Box)
            painter.fillRect(QRect(outline.bottomRight() - QPoint(3, 3), QSize(7, 7)), QColor(0, 120, 215));
    }
    // What follows is the drag preview alone; the template itself stays unchanged until the button
    // is released.
    if (drag_ == TemplateDesigner::Part::None) return;
    // Where the drag would put the box or the column's edge.
    painter.setPen(QPen(QColor(215, 60, 0), 1, Qt::DashLine));
    const int dx = dragNow_.x - dragStart_.x, dy = dragNow_.y - dragStart_.y;
    // A column edge moves sideways only, so the preview is a vertical line from the column's top
    // to the bottom of the widget.
    if (drag_ == TemplateDesigner::Part::RightEdge) {
        const int x = toWidget(Point{dragFrom_.right + dx, 0}).x();
        painter.drawLine(x, toWidget(Point{0, dragFrom_.top}).y(), x, height());
    } else {
        painter.drawRect(toWidget(TemplateDesigner::draggedRect(drag_, dragFrom_, dx, dy)));
    }
}

// Selects what lies under the pointer and, where it can be dragged, starts a drag. A box can be
// dragged by any part that hitTest reports, a column by its right edge; other objects are just
// selected.
void DesignerPageView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const Point at = toPage(event->position().toPoint());
    const TemplateDesigner::Hit hit = designer_.hitTest(at, static_cast<int>(std::lround(kTolerancePixels / scale())));
    // A press on empty paper, or on something the designer refuses to select, leaves the selection
    // as it was.
    if (hit.part == TemplateDesigner::Part::None || !designer_.select(hit.ref)) return;
    dialog_.selectionMoved();
    const bool column = hit.ref.kind == DesignKind::Column;
    if ((hit.ref.kind == DesignKind::Box) || (column && hit.part == TemplateDesigner::Part::RightEdge)) {
        if (auto r = designer_.rectOf(hit.ref)) {
            drag_ = hit.part;
            // Start and current point begin equal, so the preview opens with no offset. dragFrom_
            // keeps the original rectangle, and each preview is worked out from it rather than
            // from the previous one, so rounding does not add up.
            dragStart_ = dragNow_ = at;
            dragFrom_ = *r;
        }
    }
}

// During a drag this records the position and repaints; otherwise it sets the cursor that shows
// what a press here would do.
void DesignerPageView::mouseMoveEvent(QMouseEvent* event) {
    const Point at = toPage(event->position().toPoint());
    if (drag_ != TemplateDesigner::Part::None) {
        dragNow_ = at;
        update();
        return;
    }
    const auto hit = designer_.hitTest(at, static_cast<int>(std::lround(kTolerancePixels / scale())));
    setCursor(hit.part == TemplateDesigner::Part::RightEdge ? Qt::SizeHorCursor
              : hit.part == TemplateDesigner::Part::Corner  ? Qt::SizeFDiagCursor
              : hit.ref.kind == DesignKind::Box && hit.part == TemplateDesigner::Part::Inside ? Qt::SizeAllCursor
                                                                                          : Qt::ArrowCursor);
}

void DesignerPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == TemplateDesigner::Part::None || event->button() != Qt::LeftButton) return;
    const TemplateDesigner::Part part = drag_;
    // Cleared before the edit is made, because accepted can open a message box, and events handled
    // meanwhile must not find a drag still running.
    drag_ = TemplateDesigner::Part::None;
    // The offset is in page units, while the click test below multiplies by the scale to compare
    // widget pixels: 3 units at a scale of 0.5 are 1.5 pixels and count as a click.
    const int dx = toPage(event->position().toPoint()).x - dragStart_.x;
    const int dy = toPage(event->position().toPoint()).y - dragStart_.y;
    // A click without a move changes nothing.
    if (std::abs(dx) * scale() < 2 && std::abs(dy) * scale() < 2) {
        // Repaints to remove the dashed preview.
        update();
        return;
    }
    std::string message;
    if (part == TemplateDesigner::Part::RightEdge) message = designer_.widenColumn(dx);
    else message = designer_.placeBox(TemplateDesigner::draggedRect(part, dragFrom_, dx, dy), kLayoutDpi);
    // The views are refreshed even when the designer refuses the change; that also wipes the
    // preview and shows the object where it really is.
    dialog_.accepted(message);
    dialog_.refreshAll();
}

// Arrow keys nudge the selected box, with the Shift state passed on for nudgeBox to interpret.
void DesignerPageView::keyPressEvent(QKeyEvent* event) {
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete:
        // Goes through the button's command, so that Delete asks the same question and flushes the
        // inspector just as the button does.
        dialog_.clickButton(ID_DESIGNER_REMOVE);
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    // With no box selected the key goes to the base class, which ignores it and so lets the
    // surrounding scroll area use the arrows for scrolling.
    if (designer_.selected().kind != DesignKind::Box) {
        QWidget::keyPressEvent(event);
        return;
    }
    dialog_.accepted(designer_.nudgeBox(dx, dy, event->modifiers() & Qt::ShiftModifier, kLayoutDpi));
    dialog_.refreshAll();
}

// ------------------------------------------------------------------ the dialog

ReportDesignerDialog::ReportDesignerDialog(ReportObject& report, int kind, QWidget* parent)
    : WithCommands(parent, IDD_REPORT_DESIGNER), report_(report), designer_(report, kind) {
    // The designer works from here on; report_ is kept for post to write to.
    setWindowTitle(QStringLiteral("报表设计器"));
    setSizeGripEnabled(true);
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    bar->addWidget(new QLabel(QStringLiteral("添加："), this));
    commandButton(*this, ID_DESIGNER_ADD_PARAMETER, "参数", bar);
    commandButton(*this, ID_DESIGNER_ADD_FIELD, "字段", bar);
    commandButton(*this, ID_DESIGNER_ADD_COLUMN, "列", bar);
    commandButton(*this, ID_DESIGNER_ADD_GROUP, "表头组", bar);
    bar->addSpacing(12);
    commandButton(*this, ID_DESIGNER_ADD_TEXT, "文本框", bar);
    commandButton(*this, ID_DESIGNER_ADD_FIELD_BOX, "字段框", bar);
    commandButton(*this, ID_DESIGNER_ADD_PARAMETER_BOX, "参数框", bar);
    commandButton(*this, ID_DESIGNER_ADD_LINE, "线", bar);
    commandButton(*this, ID_DESIGNER_ADD_RICH_TEXT, "富文本框", bar);
    commandButton(*this, ID_DESIGNER_ADD_PAGE_NUMBER, "页码", bar);
    bar->addStretch(1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split, 1);
    auto* left = new QSplitter(Qt::Vertical, split);
    explorer_ = new QTreeWidget(left);
    explorer_->setHeaderLabel(QStringLiteral("报表结构"));
    addControl(IDC_DESIGNER_EXPLORER, explorer_);
    inspector_ = new QTableWidget(left);
    inspector_->setColumnCount(2);
    inspector_->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    inspector_->horizontalHeader()->setStretchLastSection(true);
    inspector_->verticalHeader()->hide();
    inspector_->setSelectionMode(QAbstractItemView::NoSelection);
    inspector_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addControl(IDC_DESIGNER_INSPECTOR, inspector_);
    left->setStretchFactor(0, 1);
    left->setStretchFactor(1, 1);
    auto* scroll = new QScrollArea(split);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setAlignment(Qt::AlignHCenter);
    page_ = new DesignerPageView(designer_, *this);
    scroll->setWidget(page_);
    addControl(IDC_DESIGNER_PAGE, page_);
    viewport_ = scroll->viewport();
    // The space for the page is the viewport's, which changes with the splitter and scroll bars as
    // well as with the window, so its resizes are watched rather than the dialog's.
    viewport_->installEventFilter(this);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({360, 900});

    // The commands on what is selected and the zoom share the bottom row with OK and Cancel,
    // so that the dialog fits a screen 1280 wide.
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    commandButton(*this, ID_DESIGNER_REMOVE, "删除", buttons);
    commandButton(*this, ID_DESIGNER_MOVE_LEFT, "左移", buttons);
    commandButton(*this, ID_DESIGNER_MOVE_RIGHT, "右移", buttons);
    buttons->addSpacing(12);
    commandButton(*this, ID_DESIGNER_ZOOM_IN, "放大", buttons);
    commandButton(*this, ID_DESIGNER_ZOOM_OUT, "缩小", buttons);
    buttons->addStretch(1);
    for (auto [id, text] : {std::pair{fw::IDOK, "确定"}, std::pair{IDC_DESIGNER_DISCARD, "取消"}}) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // As for the command buttons: Enter in a field must not close the dialog.
        b->setAutoDefault(false);
        addControl(id, b);
        buttons->addWidget(b);
    }

    // The long lists fold away; what the person folds or unfolds stays so while the explorer
    // is filled anew after every edit.
    collapsed_.insert({DesignKind::Parameters, -1});
    // Remembers folding by kind and band, because the tree items themselves are deleted at each
    // refill. Signals that come from the refill itself are ignored through filling_; otherwise
    // rebuilding the tree would overwrite what the person chose.
    auto folded = [this](QTreeWidgetItem* item, bool on) {
        const int index = item->data(0, Qt::UserRole).toInt();
        if (filling_ || index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) return;
        const DesignRef& ref = nodes_[static_cast<std::size_t>(index)];
        if (on) collapsed_.insert({ref.kind, ref.band});
        else collapsed_.erase({ref.kind, ref.band});
    };
    connect(explorer_, &QTreeWidget::itemCollapsed, this, [folded](QTreeWidgetItem* item) { folded(item, true); });
    connect(explorer_, &QTreeWidget::itemExpanded, this, [folded](QTreeWidgetItem* item) { folded(item, false); });
    connect(explorer_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Clearing the tree can report a null item, and a refill sets the current item itself;
        // neither is a choice by the person.
        if (filling_ || !item) return;
        const int index = item->data(0, Qt::UserRole).toInt();
        if (index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) return;
        if (!designer_.select(nodes_[static_cast<std::size_t>(index)])) return;
        // The explorer is not refilled here, unlike in selectionMoved: that would delete the
        // tree's items while the tree is still signalling a change of its current one.
        fillInspector();
        page_->update();
    });
    resize(1280, 860);
    // Comes last, since it fills the explorer, the inspector and the page, which must all exist by
    // now.
    refreshAll();
}

ReportDesignerDialog::~ReportDesignerDialog() = default;

bool ReportDesignerDialog::onInitDialog() {
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

// Fits the page to the viewport until the person zooms by hand. Resizing the page can show or hide
// a scroll bar and so resize the viewport again; fitWidth ends that by doing nothing when the
// percentage stays the same. The event is still passed on to the base class.
bool ReportDesignerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize && !zoomedByHand_)
        page_->fitWidth(viewport_->width() - 24);
    return WithCommands::eventFilter(watched, event);
}

// Built once for all dialogs of this class. The range entries rely on consecutive ids: the box
// commands run from 33205 to 33210, and 33202 to 33204 are the commands that need a grid. Adding a
// parameter is outside that range and stays enabled without one.
const fw::CommandTable& ReportDesignerDialog::commands() {
    static const fw::CommandTable t = handlers()
                                          .on(IDC_DESIGNER_DISCARD, &ReportDesignerDialog::onDiscard)
                                          .on(ID_DESIGNER_ADD_PARAMETER, &ReportDesignerDialog::onAddParameter)
                                          .on(ID_DESIGNER_ADD_FIELD, &ReportDesignerDialog::onAddField)
                                          .on(ID_DESIGNER_ADD_COLUMN, &ReportDesignerDialog::onAddColumn)
                                          .on(ID_DESIGNER_ADD_GROUP, &ReportDesignerDialog::onAddGroup)
                                          .onRange(ID_DESIGNER_ADD_TEXT, ID_DESIGNER_ADD_PAGE_NUMBER, &ReportDesignerDialog::onAddBox)
                                          .on(ID_DESIGNER_REMOVE, &ReportDesignerDialog::onRemove)
                                          .on(ID_DESIGNER_MOVE_LEFT, &ReportDesignerDialog::onMoveLeft)
                                          .on(ID_DESIGNER_MOVE_RIGHT, &ReportDesignerDialog::onMoveRight)
                                          .on(ID_DESIGNER_ZOOM_IN, &ReportDesignerDialog::onZoomIn)
                                          .on(ID_DESIGNER_ZOOM_OUT, &ReportDesignerDialog::onZoomOut)
                                          .onUpdateRange(ID_DESIGNER_ADD_FIELD, ID_DESIGNER_ADD_GROUP,
                                                         &ReportDesignerDialog::onUpdateNeedsGrid)
                                          .onUpdate(ID_DESIGNER_REMOVE, &ReportDesignerDialog::onUpdateRemove)
                                          .onUpdateRange(ID_DESIGNER_MOVE_LEFT, ID_DESIGNER_MOVE_RIGHT,
                                                         &ReportDesignerDialog::onUpdateMove);
    return t;
}

// Turns the designer's answer into a yes or no: an empty message means the edit was made, any
// other is shown as a warning. Callers refresh on true, except the page view, which refreshes
// either way.
bool ReportDesignerDialog::accepted(const std::string& message) {
    if (message.empty()) return true;
    fw::messageBox(q(message), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    return false;
}

// For use after the template has changed. It overwrites the inspector's fields, so pending text
// must have been applied before.
void ReportDesignerDialog::refreshAll() {
    fillExplorer();
    fillInspector();
    page_->refresh();
    updateCommandUi();
}

// For a new selection with an unchanged template: the page is repainted to move the outline, but
// not laid out again.
void ReportDesignerDialog::selectionMoved() {
    fillExplorer();
    fillInspector();
    page_->update();
    updateCommandUi();
}

// Rebuilds the tree from the designer's flat list of nodes. Each item stores its index into
// nodes_, so tree and nodes_ must be emptied and filled together.
void ReportDesignerDialog::fillExplorer() {
    filling_ = true;
    explorer_->clear();
    nodes_.clear();
    std::vector<QTreeWidgetItem*> parents;
    QTreeWidgetItem* current = nullptr;
    for (const ExplorerNode& node : designer_.explorer()) {
        const auto depth = static_cast<std::size_t>(std::max(0, node.depth));
        // parents holds the chain of open ancestors. Cutting it to the node's depth leaves its
        // parent last: after depths 0, 1, 2 a node of depth 1 cuts three entries to one and hangs
        // under the first. A depth that skips a level hangs under the last item instead.
        parents.resize(std::min(parents.size(), depth));
        auto* item = parents.empty() ? new QTreeWidgetItem(explorer_) : new QTreeWidgetItem(parents.back());
        item->setText(0, q(node.text));
        item->setData(0, Qt::UserRole, static_cast<int>(nodes_.size()));
        nodes_.push_back(node.ref);
        // The first node equal to the selection wins if several match.
        if (!current && node.ref == designer_.selected()) current = item;
        parents.push_back(item);
    }
    for (QTreeWidgetItemIterator it(explorer_); *it; ++it) {
        const DesignRef& ref = nodes_[static_cast<std::size_t>((*it)->data(0, Qt::UserRole).toInt())];
        (*it)->setExpanded(ref.object || !collapsed_.count({ref.kind, ref.band}));
    }
    // The selected item must be visible even inside a folded branch. filling_ is still set, so
    // opening the ancestors does not remove them from collapsed_.
    for (QTreeWidgetItem* up = current ? current->parent() : nullptr; up; up = up->parent()) up->setExpanded(true);
    if (current) {
        explorer_->setCurrentItem(current);
        explorer_->scrollToItem(current);
    }
    filling_ = false;
}

// Finds an item at any depth by its exact text and makes it current, which runs the same handler
// as a click. The first match is taken. True means the text was found, not that the designer
// accepted the selection.
bool ReportDesignerDialog::selectNode(const QString& text) {
    const auto items = explorer_->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty()) return false;
    explorer_->setCurrentItem(items.front());
    return true;
}

QWidget* ReportDesignerDialog::editorFor(const std::string& key) const {
    auto it = editors_.find(key);
    return it == editors_.end() ? nullptr : it->second;
}

// Shows the selected object's properties, one row each. When keys, editor types and choices match
// the rows on show, the widgets are kept and just get new values; this preserves the keyboard
// focus, and an editor whose own signal led here is not replaced under it.
void ReportDesignerDialog::fillInspector() {
    using E = DesignProperty::Editor;
    const std::vector<DesignProperty> properties = designer_.properties();
    bool same = properties.size() == shown_.size();
    for (std::size_t i = 0; same && i < properties.size(); ++i)
        same = properties[i].key == shown_[i].key && properties[i].editor == shown_[i].editor &&
               properties[i].choices == shown_[i].choices;
    // Taken over even when the widgets stay, because the font, colour and rich-text buttons read
    // their present value from shown_.
    shown_ = properties;
    if (same) {
        // The same object (or one of its kind): the editors stay, their values change.
        for (const DesignProperty& p : properties) {
            QWidget* w = editorFor(p.key);
            // Keeps the new value from being signalled as an edit. Setting a line edit's text also
            // clears its modified flag, so flushInspector does not take the refreshed value for
            // typed text.
            const QSignalBlocker block(w);
            if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(q(p.value));
            else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentText(q(p.value));
            else if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(p.value == "1");
            else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(q(p.value));
            else if (auto* button = qobject_cast<QPushButton*>(w)) {
                if (p.editor == E::Colour) button->setIcon(swatch(p.colour));
                else if (p.editor == E::Font) button->setText(q(p.value));
            }
        }
        return;
    }
    // Emptied before the rows go: a field that loses the focus while being removed may still
    // signal editingFinished, and its handler checks typed_ first.
    editors_.clear();
    typed_.clear();
    inspector_->setRowCount(0);
    inspector_->setRowCount(static_cast<int>(properties.size()));
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const DesignProperty& p = properties[i];
        const int row = static_cast<int>(i);
        const std::string key = p.key;
        auto* name = new QTableWidgetItem(q(p.name));
        name->setFlags(Qt::ItemIsEnabled);
        inspector_->setItem(row, 0, name);
        QWidget* editor = nullptr;
        switch (p.editor) {
        case E::Text:
        case E::Number: {
            QLineEdit* line = nullptr;
            // Suggested values make an editable combo box. Its inner line edit is the one put in
            // typed_, so typing there is handled like typing in a plain field.
            if (!p.choices.empty()) {
                auto* combo = new QComboBox;
                combo->setEditable(true);
                fw::keepTypedText(*combo);
                for (const std::string& c : p.choices) combo->addItem(q(c));
                combo->setCurrentText(q(p.value));
                line = combo->lineEdit();
                connect(combo, &QComboBox::activated, this, [this, key, combo] {
                    apply(key, combo->currentText().toStdString());
                });
                editor = combo;
            } else {
                line = new QLineEdit(q(p.value));
                editor = line;
            }
            // The tooltip just tells the range in centimetres; the typed text goes unchecked to
            // setProperty, which accepts or refuses it.
            if (p.editor == E::Number)
                line->setToolTip(QStringLiteral("%1 到 %2 厘米").arg(q(lumo::formatShortest(p.minimum)), q(lumo::formatShortest(p.maximum))));
            // Fires on Enter and on leaving the field. Without the modified test, merely tabbing
            // through the inspector would write each property and lay out the page again.
            connect(line, &QLineEdit::editingFinished, this, [this, key, line] {
                if (typed_.count(key) && line->isModified()) apply(key, line->text().toStdString());
            });
            typed_[key] = line;
            break;
        }
        case E::Choice: {
            auto* combo = new QComboBox;
            for (const std::string& c : p.choices) combo->addItem(q(c));
            combo->setCurrentText(q(p.value));
            // Applied at once when picked, so this editor needs no entry in typed_. activated
            // comes from the person's choice, not from setCurrentText.
            connect(combo, &QComboBox::activated, this, [this, key, combo] { apply(key, combo->currentText().toStdString()); });
            editor = combo;
            break;
        }
        case E::Check: {
            auto* box = new QCheckBox;
            box->setChecked(p.value == "1");
            // clicked rather than toggled, as toggled would also fire when the program sets the
            // box.
            connect(box, &QCheckBox::clicked, this, [this, key](bool on) { apply(key, on ? "1" : "0"); });
            editor = box;
            break;
        }
        case E::Font: {
            auto* button = new QPushButton(q(p.value));
            connect(button, &QPushButton::clicked, this, [this, key] { editFont(key); });
            editor = button;
            break;
        }
        case E::Colour: {
            auto* button = new QPushButton;
            button->setIcon(swatch(p.colour));
            button->setIconSize(QSize(28, 14));
            connect(button, &QPushButton::clicked, this, [this, key] { editColour(key); });
            editor = button;
            break;
        }
        case E::RichText: {
            auto* button = new QPushButton(QStringLiteral("编辑…"));
            connect(button, &QPushButton::clicked, this, [this, key] { editRichText(key); });
            editor = button;
            break;
        }
        case E::ReadOnly: editor = new QLabel(q(p.value)); break;
        }
        if (auto* button = qobject_cast<QPushButton*>(editor)) button->setAutoDefault(false);
        // The table takes ownership of the editor, so editors_ and typed_ hold plain pointers that
        // are valid as long as the row exists.
        inspector_->setCellWidget(row, 1, editor);
        editors_[key] = editor;
    }
    inspector_->resizeColumnToContents(0);
}

// Writes one property and refreshes the views. On a refusal it returns false, and a typed field
// gets the focus back with its text selected.
bool ReportDesignerDialog::apply(const std::string& key, const std::string& value) {
    const std::string message = designer_.setProperty(key, value);
    if (!accepted(message)) {
        // The typed text stays for the person to correct; nothing was written.
        if (auto it = typed_.find(key); it != typed_.end()) {
            it->second->setFocus();
            it->second->selectAll();
        }
        return false;
    }
    // Done before the refresh, so that a focus change during it does not apply the same text a
    // second time.
    if (auto it = typed_.find(key); it != typed_.end()) it->second->setModified(false);
    // The refresh can clear typed_, and key may be a reference into it when flushInspector is the
    // caller, so neither key nor an iterator may be used after this.
    refreshAll();
    return true;
}

// Applies text that is typed but not yet finished. Command buttons take no focus, so clicking one
// does not end the edit by itself. It returns right after the first modified field, because apply
// may clear the map this loop runs over. False means the value was refused and the calling command
// should stop.
bool ReportDesignerDialog::flushInspector() {
    for (const auto& [key, line] : typed_)
        if (line->isModified()) return apply(key, line->text().toStdString());
    return true;
}

// Opens the font dialog with the property's present font and writes the choice back; cancelling
// changes nothing.
void ReportDesignerDialog::editFont(const std::string& key) {
    for (const DesignProperty& p : shown_) {
        if (p.key != key) continue;
        fw::FontChoice choice;
        QFont& font = choice.font;
        font = QFont(q(p.font.name));
        font.setPointSizeF(p.font.size);
        font.setBold(p.font.bold);
        font.setItalic(p.font.italic);
        font.setUnderline(p.font.underline);
        // A report's font keeps no strike-out: the dialog does not offer it.
        choice.offered = fw::FontChoice::Family | fw::FontChoice::Style | fw::FontChoice::Size | fw::FontChoice::Underline;
        if (!fw::ui().chooseFont(choice, this)) return;
        FontStyle style;
        style.name = font.family().toStdString();
        // pointSizeF is not positive for a font whose size was set in pixels; the former size is
        // kept then.
        style.size = font.pointSizeF() > 0 ? font.pointSizeF() : p.font.size;
        style.bold = font.bold();
        style.italic = font.italic();
        style.underline = font.underline();
        // The refresh replaces shown_, which p refers into, so the function returns straight after
        // it.
        if (accepted(designer_.setFont(key, style))) refreshAll();
        return;
    }
}

// Works like editFont: the dialog changes colour in place, and a cancelled dialog leaves the
// property alone.
void ReportDesignerDialog::editColour(const std::string& key) {
    for (const DesignProperty& p : shown_) {
        if (p.key != key) continue;
        QColor colour = toQColor(p.colour);
        if (!fw::ui().chooseColor(colour, this)) return;
        if (accepted(designer_.setColour(key, fromQColor(colour)))) refreshAll();
        return;
    }
}

void ReportDesignerDialog::editRichText(const std::string& key) {
    for (const DesignProperty& p : shown_) {
        if (p.key != key) continue;
        DesignerRichTextDialog editor(p.value, this);
        // The edited text goes through apply like typed text, so a refusal is shown and a success
        // refreshes the page.
        if (editor.doModal() == fw::IDOK) apply(key, editor.rtf());
        return;
    }
}

// ------------------------------------------------------------------ commands

bool ReportDesignerDialog::post() {
    // Text still being typed belongs to the edits; if it is refused, nothing is posted and the
    // dialog stays open for a correction.
    if (!flushInspector()) return false;
    std::string error;
    // On failure the reason is shown and false keeps the dialog open, so the person's edits are
    // not lost.
    if (designer_.post(report_, error)) return true;
    fw::messageBox(q("报表格式没有改变：" + error), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    return false;
}

void ReportDesignerDialog::onOk() {
    if (post()) endDialog(fw::IDOK);
}

// The result is IDCANCEL although the edits have been posted, so a caller must not read it as an
// unchanged report. If post fails, the window stays open.
void ReportDesignerDialog::onCancel() {
    // Closing the window (its close box, Esc) commits the edits, as the designer always did.
    if (post()) endDialog(fw::IDCANCEL);
}

// Leaves without post, so the edits do not reach report_. The question is asked only when the
// designer has changes to lose.
void ReportDesignerDialog::onDiscard() {
    if (designer_.modified() &&
        fw::messageBox(QStringLiteral("放弃在报表设计器中所做的修改吗？"), QString(), fw::Buttons::OkCancel, fw::Icon::Question,
                       this) != fw::IDOK)
        return;
    endDialog(fw::IDCANCEL);
}

void ReportDesignerDialog::onAddParameter() {
    // The order matters in each of the add commands: the pending text is applied first, and if it
    // is refused nothing is added, as the refresh would overwrite the text awaiting correction.
    if (flushInspector() && accepted(designer_.addParameter())) refreshAll();
}

void ReportDesignerDialog::onAddField() {
    if (flushInspector() && accepted(designer_.addField())) refreshAll();
}

void ReportDesignerDialog::onAddColumn() {
    if (flushInspector() && accepted(designer_.addColumn())) refreshAll();
}

void ReportDesignerDialog::onAddGroup() {
    if (flushInspector() && accepted(designer_.addTitleGroup())) refreshAll();
}

void ReportDesignerDialog::onAddBox(int id) {
    using B = TemplateDesigner::NewBox;
    // In the order of the command ids, which the index depends on: 33208 less 33205 is 3, the
    // line. A new box command must be added at the same place in both.
    static const B kinds[] = {B::Text, B::Field, B::Parameter, B::Line, B::RichText, B::PageNumber};
    const int index = id - ID_DESIGNER_ADD_TEXT;
    if (index < 0 || index >= static_cast<int>(std::size(kinds))) return;
    if (flushInspector() && accepted(designer_.addBox(kinds[index]))) refreshAll();
}

void ReportDesignerDialog::onRemove() {
    // Tested after the flush, on the template as it then stands.
    if (!flushInspector() || !designer_.canRemove()) return;
    // An empty question means the object can be removed without asking.
    const std::string question = designer_.removalQuestion();
    if (!question.empty() &&
        fw::messageBox(q(question), QStringLiteral("确认删除"), fw::Buttons::OkCancel, fw::Icon::Question, this) != fw::IDOK)
        return;
    designer_.removeSelected();
    refreshAll();
}

// moveTitle answers with a bool instead of a message, so a move that cannot be made passes
// silently and nothing is refreshed.
void ReportDesignerDialog::onMoveLeft() {
    if (flushInspector() && designer_.moveTitle(-1)) refreshAll();
}

void ReportDesignerDialog::onMoveRight() {
    if (flushInspector() && designer_.moveTitle(1)) refreshAll();
}

void ReportDesignerDialog::onZoomIn() {
    // From now on resizing the window no longer refits the page.
    zoomedByHand_ = true;
    // Whole-number steps: 100 goes to 125 and back to 100, but 41 goes down to 32 and then up to
    // 40, so the two buttons do not always undo each other. setZoom applies the limits.
    page_->setZoom(page_->zoom() * 5 / 4);
}

void ReportDesignerDialog::onZoomOut() {
    zoomedByHand_ = true;
    page_->setZoom(page_->zoom() * 4 / 5);
}

// Fields, columns and title groups can be added only while the design has a detail grid.
void ReportDesignerDialog::onUpdateNeedsGrid(fw::CommandState& state) { state.enable(designer_.design().detailGrid() != nullptr); }
void ReportDesignerDialog::onUpdateRemove(fw::CommandState& state) { state.enable(designer_.canRemove()); }
// Moving left or right applies to columns and title groups; boxes are moved with the mouse or the
// arrow keys.
void ReportDesignerDialog::onUpdateMove(fw::CommandState& state) {
    const DesignKind k = designer_.selected().kind;
    state.enable(k == DesignKind::Column || k == DesignKind::TitleGroup);
}

// ------------------------------------------------------------------ rich text

DesignerRichTextDialog::DesignerRichTextDialog(const std::string& rtf, QWidget* parent)
    : fw::DialogBase(parent, IDD_DESIGNER_RICH_TEXT) {
    setWindowTitle(QStringLiteral("富文本框的内容"));
    auto* layout = new QVBoxLayout(this);
    editor_ = new lumo::CFormatRichEdit(this);
    addControl(IDC_DESIGNER_RICH_EDIT, editor_);
    layout->addWidget(editor_);
    // The designer holds the RTF as UTF-8 while the editor streams GBK, so it is converted here
    // and back again in rtf(). If the text cannot be read, a warning is shown and the dialog still
    // opens.
    if (auto problem = editor_->streamInFromString(lumo::utf8ToGbk(rtf)))
        fw::messageBox(q(*problem), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    layout->addWidget(createOkCancel());
    resize(600, 400);
}

// Reads the editor's present content, so it must be called while the dialog object still exists,
// as editRichText does after OK.
std::string DesignerRichTextDialog::rtf() const { return lumo::gbkToUtf8(editor_->streamOutToString()); }

}  // namespace report
