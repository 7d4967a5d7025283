#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "fw/FormView.h"
#include "fw/ScrollView.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

// A form with one field and a button 1755 whose handler reads the field back.
class GenerateForm : public WithCommands<GenerateForm, FormView> {
public:
    int count = 4;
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
        dx.range(1001, count, 0, 100);
    }
    void onGenerate() {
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

TEST_F(FormScrollViewTest, TheScrolledAreaIsTheLargerOfViewAndScrollSizes) {
    ScrollView view;
    view.resize(300, 200);
    view.show();
    QApplication::processEvents();
    view.setScrollSizes(QSize(1000, 100));
    EXPECT_EQ(view.content()->width(), 1000);
    EXPECT_GE(view.content()->height(), view.clientSize().height());
    view.scrollToPosition(QPoint(250, 0));
    EXPECT_EQ(view.scrollPosition().x(), 250);
    view.setScrollSizes(QSize(10, 10));
    EXPECT_GE(view.content()->width(), 280);
}

}  // namespace
}  // namespace fw::test
