/*
 * Checks how a form moves values between its members and its controls, how a button's command
 * finds its handler, how update hints reach nested pages, and how a scroll view sizes its content.
 * A toy form names each field once in exchangeData, which serves both directions: the initial
 * update fills the controls, and updateData(true) reads them back. The paged tests open a document
 * through a template, so that commands the form does not handle have a document behind it to go
 * to. Button states follow the update handlers only when the frame refreshes them.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "fw/DialogBase.h"
#include "fw/FormView.h"
#include "fw/ScrollView.h"
#include "fw/tests/Toys.h"
#include "model/MaterialTableRecords.h"

namespace fw::test {
namespace {

// A form with one field and a button 1755 whose handler reads the field back.
class GenerateForm : public WithCommands<GenerateForm, FormView> {
public:
    int count = 4;
    // Lies outside the accepted 0 to 100, so a value still at -1 shows that no read-back has
    // succeeded.
    int generatedWith = -1;
    GenerateForm() : WithCommands(100) {
        auto* layout = new QVBoxLayout(this);
        auto* edit = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("生成"));
        layout->addWidget(edit);
        layout->addWidget(button);
        addControl(1001, edit);
        addControl(1755, button);
    }
    void exchangeData(DataExchange& dx) override {
        dx.number(1001, count);
        // Checks the same control that the line above reads: 120 parses as a number but fails
        // here, which makes updateData(true) return false.
        dx.range(1001, count, 0, 100);
    }
    void onGenerate() {
        // The copy depends on the result: with 120 in the field generatedWith stays -1, with 12 it
        // becomes 12.
        if (updateData(true)) generatedWith = count;
    }
    static const CommandTable& commands() {
        static const CommandTable t = handlers().on(1755, &GenerateForm::onGenerate);
        return t;
    }
};

using FormScrollViewTest = FwTest;

TEST_F(FormScrollViewTest, AFormFillsItsControlsAndItsButtonsRunItsHandlers) {
    GenerateForm form;
    form.onInitialUpdate();
    EXPECT_EQ(form.controlAs<QLineEdit>(1001)->text(), QStringLiteral("4"));
    form.controlAs<QLineEdit>(1001)->setText(QStringLiteral("120"));
    form.clickButton(1755);
    EXPECT_EQ(form.generatedWith, -1);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("请输入一个介于 0 和 100 之间的整数。")});
    form.controlAs<QLineEdit>(1001)->setText(QStringLiteral("12"));
    form.clickButton(1755);
    EXPECT_EQ(form.generatedWith, 12);
}

// A form whose members its controls cannot all show: a voltage missing from the fixed
// list, a count past the spin box's range, a length shown with three decimals.
class LimitsForm : public FormView {
public:
    QString voltage = QStringLiteral("66KV");
    // The spin box below stops at 99, so it shows 99 for this 150; reading it back blindly would
    // change the member.
    int towers = 150;
    double length = 12.34567;
    QString name = QStringLiteral("线路工程");
    LimitsForm() : FormView(101) {
        auto* layout = new QVBoxLayout(this);
        auto* voltages = new QComboBox;
        voltages->addItems({QStringLiteral("10KV"), QStringLiteral("35KV")});
        auto* spin = new QSpinBox;
        spin->setRange(0, 99);
        auto add = [&](int id, QWidget* w) {
            layout->addWidget(w);
            addControl(id, w);
        };
        add(1020, voltages);
        add(1014, spin);
        add(1010, new QLineEdit);
        add(1012, new QLineEdit);
    }
    void exchangeData(DataExchange& dx) override {
        dx.comboText(1020, voltage);
        dx.number(1014, towers);
        // The member's own 150 breaks this range, yet an untouched spin box must not make the form
        // fail.
        dx.range(1014, towers, 1, 99);
        // Exchanged before the length on purpose: when the length fails, the name has already
        // passed, so the test can tell whether storing waits for every field.
        dx.text(1010, name);
        dx.number(1012, length, 3);
    }
};

TEST_F(FormScrollViewTest, AFormStoresOnlyWhatWasChangedAndOnlyWhenEveryFieldPasses) {
    LimitsForm form;
    form.onInitialUpdate();
    // Nothing has been edited, so the read-back succeeds and the members keep values their
    // controls cannot show. Storing every control would turn 150 into 99 and cut the length to
    // three decimals.
    EXPECT_TRUE(form.updateData(true));
    EXPECT_EQ(form.voltage, QStringLiteral("66KV"));
    EXPECT_EQ(form.towers, 150);
    EXPECT_EQ(form.length, 12.34567);

    // The name passes, the length after it does not: neither is stored.
    form.controlAs<QLineEdit>(1010)->setText(QStringLiteral("新线路"));
    form.controlAs<QLineEdit>(1012)->setText(QStringLiteral("十二"));
    EXPECT_FALSE(form.updateData(true));
    EXPECT_EQ(form.name, QStringLiteral("线路工程"));
    EXPECT_EQ(form.length, 12.34567);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("请输入一个数字。")});

    // The refused name is still in its box, so this pass stores it together with the corrected
    // length.
    form.controlAs<QLineEdit>(1012)->setText(QStringLiteral("8.5"));
    form.controlAs<QComboBox>(1020)->setCurrentIndex(1);
    EXPECT_TRUE(form.updateData(true));
    EXPECT_EQ(form.name, QStringLiteral("新线路"));
    EXPECT_EQ(form.length, 8.5);
    EXPECT_EQ(form.voltage, QStringLiteral("35KV"));
    // The spin box was never touched, so 150 survives even a pass that stores other fields.
    EXPECT_EQ(form.towers, 150);
}

// Serves both as the buttons' control id and as the command id in the document's table; the two
// must match for a click to arrive.
constexpr int kDeleteRow = 32818;

// A document with rows that deletes the last one; deleting needs a row.
class RowsDocument : public WithCommands<RowsDocument, TextDocument> {
public:
    int rows = 0;
    int deleted = 0;
    void onDelete() {
        --rows;
        // Counts the runs separately from rows, so the test can tell that both buttons arrived.
        ++deleted;
    }
    void onUpdateDelete(CommandState& s) { s.enable(rows > 0); }
    static const CommandTable& commands() {
        static const CommandTable t =
            handlers().on(kDeleteRow, &RowsDocument::onDelete).onUpdate(kDeleteRow, &RowsDocument::onUpdateDelete);
        return t;
    }
};

// A page that keeps the hints it gets.
class HintPage : public DialogBase {
public:
    std::vector<lumo::ChangeHint> hints;
    // An id of 0 means a page without a button.
    explicit HintPage(int buttonId = 0) {
        auto* layout = new QVBoxLayout(this);
        if (buttonId) {
            auto* button = new QPushButton(QStringLiteral("删除记录"));
            layout->addWidget(button);
            addControl(buttonId, button);
        }
    }
    void onUpdate(ViewBase*, const lumo::ChangeHint& hint) override { hints.push_back(hint); }
};

// A form with a delete button of its own and two pages on a tab widget, the second with a
// delete button too; neither the form nor the pages handle deleting.
class PagedForm : public FormView {
public:
    // The pages are members, not heap objects. They are destroyed before the form's base deletes
    // its child widgets, and each leaves its parent as it goes, so the tab widget does not delete
    // them a second time.
    HintPage first;
    HintPage second{kDeleteRow};
    QTabWidget* tabs;
    PagedForm() {
        auto* layout = new QVBoxLayout(this);
        auto* button = new QPushButton(QStringLiteral("删除记录"));
        layout->addWidget(button);
        addControl(kDeleteRow, button);
        tabs = new QTabWidget;
        layout->addWidget(tabs);
        first.createChild(tabs);
        second.createChild(tabs);
        tabs->addTab(&first, QStringLiteral("概况"));
        tabs->addTab(&second, QStringLiteral("明细"));
    }
};

class PagedFormTest : public FwTest {
protected:
    void SetUp() override {
        FwTest::SetUp();
        frame();
        app().addDocumentTemplate(std::make_unique<DocumentTemplate>(
            999, QString::fromUtf8(kDocString), [] { return new RowsDocument; }, nullptr, ViewFactory::of<PagedForm>()));
        document = static_cast<RowsDocument*>(app().documentTemplates().front()->openDocumentFile(QString()));
        // A fatal failure here ends SetUp before the null document is used and keeps the test body
        // from running.
        ASSERT_NE(document, nullptr);
        // The cast holds because the template's view factory makes a PagedForm; changing the
        // factory means changing this too.
        form = static_cast<PagedForm*>(document->views().front());
    }
    RowsDocument* document = nullptr;
    PagedForm* form = nullptr;
};

TEST_F(PagedFormTest, AViewPassesItsUpdatesWithTheirHintsToItsPages) {
    EXPECT_EQ(form->pages(), (std::vector<DialogBase*>{&form->first, &form->second}));
    ASSERT_EQ(form->first.hints.size(), 1u) << "the initial update";
    EXPECT_EQ(form->first.hints[0].kind, lumo::ChangeKind::Everything);

    lumo::Zc row;
    // Stays null: the test only compares the address of this pointer with the container the hint
    // carries.
    lumo::ObjArray<lumo::Zc>* table = nullptr;
    document->updateAllViews(nullptr, lumo::ChangeHint::removed(&row, &table));
    for (HintPage* page : {&form->first, &form->second}) {
        ASSERT_EQ(page->hints.size(), 2u);
        EXPECT_EQ(page->hints[1].kind, lumo::ChangeKind::RecordRemoved);
        EXPECT_TRUE(page->hints[1].concerns(&row));
        EXPECT_EQ(page->hints[1].container, &table);
    }
    // The view that sent the hint is not told again, nor are its pages.
    document->updateAllViews(form, lumo::ChangeHint::changed(&row));
    // Still the initial update and the removal; a third entry would be the change the form itself
    // sent.
    EXPECT_EQ(form->first.hints.size(), 2u);
}

TEST_F(PagedFormTest, ButtonsOfFormsAndPagesTakeTheRouteAndFollowItsUpdateHandlers) {
    auto* formButton = form->controlAs<QPushButton>(kDeleteRow);
    auto* pageButton = form->second.controlAs<QPushButton>(kDeleteRow);
    form->tabs->setCurrentIndex(1);
    frame().updateCommandUi();
    EXPECT_FALSE(formButton->isEnabled()) << "no row to delete";
    EXPECT_FALSE(pageButton->isEnabled());

    // Setting the member alone does not touch the buttons; the refresh that follows asks
    // onUpdateDelete again. Two rows allow one click on each button, 2 to 1 to 0, after which the
    // last refresh disables them.
    document->rows = 2;
    frame().updateCommandUi();
    EXPECT_TRUE(formButton->isEnabled());
    EXPECT_TRUE(pageButton->isEnabled());
    form->clickButton(kDeleteRow);
    form->second.clickButton(kDeleteRow);
    EXPECT_EQ(document->deleted, 2) << "the document behind the form handles both";
    frame().updateCommandUi();
    EXPECT_FALSE(formButton->isEnabled());
}

TEST_F(FormScrollViewTest, TheScrolledAreaIsTheLargerOfViewAndScrollSizes) {
    ScrollView view;
    view.resize(300, 200);
    view.show();
    QApplication::processEvents();
    // Wider but lower than the 300 by 200 view, so each direction tests a different side of the
    // rule: the width comes from the scroll size, the height from the view.
    view.setScrollSizes(QSize(1000, 100));
    EXPECT_EQ(view.content()->width(), 1000);
    EXPECT_GE(view.content()->height(), view.clientSize().height());
    // Well inside the scrollable distance, which is at least 1000 - 300 = 700, so the position is
    // not clamped.
    view.scrollToPosition(QPoint(250, 0));
    EXPECT_EQ(view.scrollPosition().x(), 250);
    view.setScrollSizes(QSize(10, 10));
    // Smaller than the view both ways, so the content grows to fill it; 280 instead of 300 leaves
    // 20 pixels for whatever the view takes from its own width.
    EXPECT_GE(view.content()->width(), 280);
}

}  // namespace
}  // namespace fw::test
