// The view that stands in for a content view not built yet: it names the node it was shown
// for and the view that will show it. Like the real views it follows the document's current
// object of its kind (the record it shows) and lets go of it when that record is deleted.
#pragma once

#include <QString>

#include "fw/ViewBase.h"

class QLabel;

namespace lumo {
class Record;
}

namespace lumo::shell {

class PlaceholderView : public fw::ViewBase {
    Q_OBJECT
public:
    // `viewName` is the class that will show the node ("ZcbView").
    explicit PlaceholderView(const char* viewName, QWidget* parent = nullptr);

    QString viewName() const { return viewName_; }
    // The caption of the node it was last shown for.
    QString nodeCaption() const { return caption_; }
    // The record it shows: the document's current object of its kind; null for a branch.
    const Record* shownRecord() const { return record_; }

    // Shown again for another node of its kind: takes the new node and record.
    void reload();

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;

    QString text() const;
    int reloadCount() const { return reloads_; }
    int calculatedCount() const { return calculated_; }

private:
    void follow();
    void showText();
    const Record* currentRecord() const;

    QString viewName_;
    QString caption_;
    const Record* record_ = nullptr;
    QLabel* label_;
    int reloads_ = 0;
    int calculated_ = 0;
};

// The views to come.
enum class PlaceholderKind {
    FirstPropertyView, GtListForm, GtView, JjListForm, ZcView, XlInfoForm, JsbView, ZcbView, TsfForm, YslForm,
    DxxsForm, QfbView, ZbBrowForm, ZxmPropertyView, XmPropertyView, FyBrowView,
};
const char* placeholderName(PlaceholderKind kind);

// One class per view to come, so that "the pane already holds this view" can be told as it
// is for the real views.
template <PlaceholderKind K>
class PlaceholderFor : public PlaceholderView {
public:
    PlaceholderFor() : PlaceholderView(placeholderName(K)) {}
};

}  // namespace lumo::shell
