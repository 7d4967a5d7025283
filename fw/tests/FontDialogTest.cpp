// The font dialog of the notes (with the text colour) and of the report designer (without),
// worked with keys and clicks: it opens on the font it is given, gives back what the person
// did not change exactly, and Enter in any of its fields is 确定.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QApplication>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "fw/FontDialog.h"
#include "fw/ScriptedUiService.h"
#include "fw/UiService.h"
#include "fw/tests/QtTestEnvironment.h"
#include "fw/tests/RealClicks.h"

namespace fw::test {
namespace {

// A font as a test states it.
QFont fontOf(const char* family, double points, bool bold, bool italic = false, bool underline = false) {
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// The parts of the font as the callers store them.
struct Stored {
    QString family;
    double points;
    bool bold, italic, underline, strikeOut;
    bool operator==(const Stored&) const = default;
};
Stored stored(const QFont& f) {
    return {f.family(), f.pointSizeF(), f.bold(), f.italic(), f.underline(), f.strikeOut()};
}
void PrintTo(const Stored& s, std::ostream* out) {
    *out << s.family.toStdString() << ' ' << s.points << (s.bold ? " bold" : "") << (s.italic ? " italic" : "")
         << (s.underline ? " underline" : "") << (s.strikeOut ? " strike-out" : "");
}

template <typename T>
T* part(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QPushButton* okButton(QDialog& dialog) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("确定")) return b;
    ADD_FAILURE() << "no 确定";
    return nullptr;
}

// A click on the row of `list` that reads `text`.
void clickRow(QListView* list, const QString& text) {
    const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_FALSE(rows.isEmpty()) << text.toStdString();
    list->scrollTo(rows.front());
    clickOn(list->viewport(), list->visualRect(rows.front()).center());
}

// Runs the font dialog through the service, as the notes and the designer ask for it, on
// `font`; `work` works it. Returns whether it ended with 确定; `font` holds the answer.
bool chooseFont(QFont& font, bool withColour, const std::function<void(QDialog&)>& work) {
    ScriptedUiService ui;
    UiScope scope(ui);
    ui.answerFontDialog(work);
    QColor colour(Qt::blue);
    return withColour ? fw::ui().chooseFont(font, colour) : fw::ui().chooseFont(font);
}

TEST(FontDialog, OpensOnTheFontGivenAndOkWithoutAChangeGivesItBackExactly) {
    struct Case {
        const char* name;
        QFont font;
    };
    QFont struck = fontOf("Noto Sans CJK SC", 12, false);
    struck.setStrikeOut(true);
    const Case cases[] = {
        {"a family this machine lacks, bold", fontOf("黑体", 18, true)},
        {"the designer's default family, which this machine lacks", fontOf("宋体", 10, false)},
        {"an installed family, bold", fontOf("Noto Sans CJK SC", 18, true)},
        {"a size the list lacks, an italic the family lacks, underlined", fontOf("Noto Sans CJK SC", 10.5, false, true, true)},
        {"bold italic of a family this machine lacks", fontOf("仿宋_GB2312", 9, true, true)},
        {"struck out", struck},
    };
    for (const Case& c : cases) {
        for (const bool withColour : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withColour ? ", with the colour" : ", without the colour"));
            QFont font = c.font;
            const bool chosen = chooseFont(font, withColour, [&](QDialog& dialog) {
                // The fields show the family, the style and the size given.
                auto* family = part<QLineEdit>(dialog, kFontFamilyFieldName);
                auto* style = part<QLineEdit>(dialog, kFontStyleFieldName);
                auto* size = part<QLineEdit>(dialog, kFontSizeFieldName);
                if (!family || !style || !size) return;
                EXPECT_EQ(family->text(), c.font.family());
                EXPECT_EQ(style->text().contains(QLatin1String("Bold")), c.font.bold()) << style->text().toStdString();
                EXPECT_EQ(style->text().contains(QLatin1String("Italic")) || style->text().contains(QLatin1String("Oblique")),
                          c.font.italic())
                    << style->text().toStdString();
                EXPECT_EQ(size->text(), QString::number(c.font.pointSizeF()));
                QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            });
            EXPECT_TRUE(chosen);
            EXPECT_EQ(stored(font), stored(c.font));
        }
    }
}

TEST(FontDialog, WhatThePersonChangesIsTakenAndTheRestKept) {
    const QFont heiti = fontOf("黑体", 18, true);
    struct Case {
        const char* name;
        std::function<void(QDialog&)> change;
        Stored expected;
    };
    const Case cases[] = {
        {"a size typed",
         [](QDialog& d) {
             auto* size = part<QLineEdit>(d, kFontSizeFieldName);
             QTest::mouseClick(size, Qt::LeftButton);
             QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(size, QStringLiteral("24"));
         },
         {QStringLiteral("黑体"), 24, true, false, false, false}},
        {"a size picked from the list",
         [](QDialog& d) { clickRow(part<QListView>(d, kFontSizeListName), QStringLiteral("12")); },
         {QStringLiteral("黑体"), 12, true, false, false, false}},
        {"a family picked: the style and size stay",
         [](QDialog& d) {
             clickRow(part<QListView>(d, kFontFamilyListName), QStringLiteral("Noto Sans CJK SC"));
             auto* style = part<QLineEdit>(d, kFontStyleFieldName);
             EXPECT_TRUE(QTest::qWaitFor([&] { return style->text() == QLatin1String("Bold"); })) << style->text().toStdString();
             EXPECT_EQ(part<QLineEdit>(d, kFontFamilyFieldName)->text(), QStringLiteral("Noto Sans CJK SC"));
         },
         {QStringLiteral("Noto Sans CJK SC"), 18, true, false, false, false}},
        {"underline ticked",
         [](QDialog& d) {
             for (QCheckBox* box : d.findChildren<QCheckBox*>())
                 if (box->text().contains(QLatin1String("Underline"))) clickOn(box, QPoint(8, box->height() / 2));
         },
         {QStringLiteral("黑体"), 18, true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font = heiti;
        EXPECT_TRUE(chooseFont(font, false, [&](QDialog& dialog) {
            c.change(dialog);
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        }));
        EXPECT_EQ(stored(font), c.expected);
    }

    // A style picked in the list, whichever family lists it: the family stays.
    QFont font = heiti;
    EXPECT_TRUE(chooseFont(font, false, [&](QDialog& dialog) {
        auto* styles = part<QListView>(dialog, kFontStyleListName);
        QString regular;
        for (int row = 0; row < styles->model()->rowCount() && regular.isEmpty(); ++row) {
            const QString name = styles->model()->index(row, 0).data().toString();
            if (!name.contains(QLatin1String("Bold")) && !name.contains(QLatin1String("Italic")) &&
                !name.contains(QLatin1String("Oblique")))
                regular = name;
        }
        clickRow(styles, regular);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    }));
    EXPECT_EQ(stored(font), (Stored{QStringLiteral("黑体"), 18, false, false, false, false}));

    // The family the list fell back on for the lacking one shows no choice; picked, it is
    // taken, and the style stays.
    font = heiti;
    QString fallback;
    EXPECT_TRUE(chooseFont(font, false, [&](QDialog& dialog) {
        auto* families = part<QListView>(dialog, kFontFamilyListName);
        EXPECT_FALSE(families->selectionModel()->hasSelection());
        fallback = families->currentIndex().data().toString();
        clickRow(families, fallback);
        EXPECT_TRUE(QTest::qWaitFor([&] { return part<QLineEdit>(dialog, kFontFamilyFieldName)->text() == fallback; }));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    }));
    EXPECT_FALSE(fallback.isEmpty());
    EXPECT_EQ(stored(font), (Stored{fallback, 18, true, false, false, false}));
}

TEST(FontDialog, EnterInAnyFieldIsOk) {
    struct Case {
        const char* field;
        const char* name;  // the field's object name; null: found by its kind
        Qt::Key key;
    };
    const Case cases[] = {
        {"the family list", kFontFamilyListName, Qt::Key_Return},
        {"the family field", kFontFamilyFieldName, Qt::Key_Return},
        {"the style list", kFontStyleListName, Qt::Key_Return},
        {"the size list", kFontSizeListName, Qt::Key_Return},
        {"the size field", kFontSizeFieldName, Qt::Key_Return},
        {"the size field, Enter of the keypad", kFontSizeFieldName, Qt::Key_Enter},
        {"the underline box", nullptr, Qt::Key_Return},
        {"the writing system", nullptr, Qt::Key_Return},
        {"the colour", kFontColourBoxName, Qt::Key_Return},
    };
    for (const Case& c : cases) {
        for (const bool withColour : {true, false}) {
            if (c.name && QLatin1String(c.name) == QLatin1String(kFontColourBoxName) && !withColour) continue;
            SCOPED_TRACE(std::string(c.field) + (withColour ? ", with the colour" : ", without the colour"));
            QFont font = fontOf("黑体", 18, true);
            bool stayed = false;
            const bool chosen = chooseFont(font, withColour, [&](QDialog& dialog) {
                QWidget* field = nullptr;
                if (c.name) field = dialog.findChild<QWidget*>(QLatin1String(c.name));
                else if (QLatin1String(c.field) == QLatin1String("the underline box")) field = dialog.findChildren<QCheckBox*>().value(1);
                else field = dialog.findChildren<QComboBox*>().value(0);
                ASSERT_NE(field, nullptr);
                field->setFocus(Qt::TabFocusReason);
                QTest::keyClick(field, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                stayed = dialog.isVisible();
            });
            EXPECT_FALSE(stayed) << "Enter did nothing";
            EXPECT_TRUE(chosen);
            EXPECT_EQ(stored(font), stored(fontOf("黑体", 18, true)));
        }
    }
}

}  // namespace
}  // namespace fw::test
