/*
 * Shows a centred text in place of a content view: the node's caption, the amount of an item or
 * project, and the title of the view to come. The first showing and each reload run follow(),
 * which takes the current record and the selected node's caption and then rewrites the text.
 * Change notices rewrite the text only after a calculation or a removal, without reading the
 * caption again. The record is held as a plain pointer that the view does not own, so it must be
 * dropped before the next text is built once the record is gone.
 */
#include "shell/PlaceholderView.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

#include "model/Numbers.h"
#include "model/VordDoc.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"

namespace lumo::shell {

// Indexes the names by the enum's value, so this list must keep the order of PlaceholderKind:
// ZcbView is value 7 and finds the eighth name. A new kind needs its name at the same place.
const char* placeholderName(PlaceholderKind kind) {
    static constexpr const char* kNames[] = {
        "FirstPropertyView", "GtListForm", "GtView",  "JjListForm", "ZcView",  "XlInfoForm",     "JsbView",
        "ZcbView",           "TsfForm",    "YslForm", "DxxsForm",   "QfbView", "ZbBrowForm",     "ZxmPropertyView",
        "XmPropertyView",    "FyBrowView",
    };
    return kNames[static_cast<int>(kind)];
}

namespace {

// What the estimator knows the view by.
QString viewTitle(const QString& viewName) {
    static const std::pair<const char*, const char*> kTitles[] = {
        {"FirstPropertyView", "工程信息"}, {"GtListForm", "杆塔列表"},       {"GtView", "杆塔明细"},
        {"JjListForm", "金具列表"},        {"ZcView", "金具装材"},           {"XlInfoForm", "线路信息"},
        {"JsbView", "表格列表"},           {"ZcbView", "装材表"},            {"TsfForm", "土石方表"},
        {"YslForm", "重量运输量表"},       {"DxxsForm", "地形系数"},         {"QfbView", "费率表"},
        {"ZbBrowForm", "工程概预算表"},    {"ZxmPropertyView", "扩展单位工程"}, {"XmPropertyView", "项目"},
        {"FyBrowView", "取费计算"},
    };
    for (const auto& [name, title] : kTitles)
        if (viewName == QLatin1String(name)) return QString::fromUtf8(title);
    // A view without an entry in the table appears under its class name.
    return viewName;
}

}  // namespace

PlaceholderView::PlaceholderView(const char* viewName, QWidget* parent)
    : fw::ViewBase(parent), viewName_(QString::fromLatin1(viewName)), label_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    layout->addWidget(label_);
}

// The view name alone decides which current object is taken. Names not tested here, such as those
// of lists and forms, have no record and give null, as does a view without a budget document.
const Record* PlaceholderView::currentRecord() const {
    auto* budget = qobject_cast<BudgetDocument*>(document());
    if (!budget) return nullptr;
    const CVordDoc& doc = budget->vordDoc();
    if (viewName_ == QLatin1String("ZcbView")) return doc.m_pCurZcb;
    if (viewName_ == QLatin1String("QfbView")) return doc.m_pCurQfb;
    if (viewName_ == QLatin1String("ZxmPropertyView")) return doc.m_pCurZxm;
    if (viewName_ == QLatin1String("XmPropertyView") || viewName_ == QLatin1String("FyBrowView")) return doc.m_pCurXm;
    return nullptr;
}

void PlaceholderView::follow() {
    record_ = currentRecord();
    auto* frame = qobject_cast<CChildFrame*>(documentWindow());
    HTreeView* tree = frame ? frame->GetTreeView() : nullptr;
    // With no tree or no selection the earlier caption stays.
    if (tree && tree->selected()) caption_ = QString::fromStdString(tree->selected()->text());
    showText();
}

void PlaceholderView::showText() {
    // A project or item shows its amount, so that a calculation shows its result here too.
    QString amount;
    if (const auto* item = recordCast<xm>(record_))
        amount = QStringLiteral("费用：%1 元\n\n").arg(QString::fromStdString(formatInt(item->fy)));
    else if (const auto* project = recordCast<zxm>(record_))
        amount = QStringLiteral("合计：%1 元\n\n").arg(QString::fromStdString(formatInt(project->hj)));
    // The three texts go in with a single arg() call, so a caption that itself contains something
    // like %2 is not taken for a place to fill. For a record without an amount the middle part is
    // empty.
    label_->setText(QStringLiteral("%1\n\n%2本版本尚未提供“%3”窗口").arg(caption_, amount, viewTitle(viewName_)));
}

QString PlaceholderView::text() const { return label_->text(); }

void PlaceholderView::reload() {
    ++reloads_;
    follow();
}

void PlaceholderView::onInitialUpdate() {
    fw::ViewBase::onInitialUpdate();
    follow();
}

void PlaceholderView::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    fw::ViewBase::onUpdate(sender, hint);
    if (hint.kind == ChangeKind::Calculated) ++calculated_;
    // A deleted record has left the document's current objects already: follow them.
    if (hint.kind == ChangeKind::RecordRemoved && record_ && record_ != currentRecord()) record_ = nullptr;
    // Must come after the record has been dropped above, because showText reads the amount through
    // record_.
    if (hint.kind == ChangeKind::Calculated || hint.kind == ChangeKind::RecordRemoved) showText();
}

}  // namespace lumo::shell
