// The font dialog of the notes (with the text colour) and of the report designer (without),
// worked with keys and clicks: it opens on the font it is given, gives back what the person
// did not change exactly, and Enter in any of its fields is 确定.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QTest>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "fw/FontDialog.h"
#include "fw/Printing.h"
#include "fw/QtChineseTexts.h"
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

// The text a row of `list` shows.
QString shownText(QListView* list, const QModelIndex& row) {
    auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegateForIndex(row));
    const QVariant value = row.data(Qt::DisplayRole);
    return delegate ? delegate->displayText(value, list->locale()) : value.toString();
}

// The texts the rows of `list` show, in order.
QStringList shownRows(QListView* list) {
    QStringList shown;
    for (int row = 0; row < list->model()->rowCount(); ++row) shown << shownText(list, list->model()->index(row, 0));
    return shown;
}

// The text the current row of `list` shows; empty when no row shows chosen.
QString shownChoice(QListView* list) {
    return list->selectionModel()->hasSelection() ? shownText(list, list->currentIndex()) : QString();
}

// A click on the row of `list` that shows `text`.
void clickRow(QListView* list, const QString& text) {
    const int row = int(shownRows(list).indexOf(text));
    ASSERT_GE(row, 0) << text.toStdString();
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    clickOn(list->viewport(), list->visualRect(index).center());
}

// Runs the font dialog through the service, as the notes and the designer ask for it, on
// `font`; `work` works it. Returns whether it ended with 确定; `font` holds the answer and
// `messages` (when given) the messages the dialog showed.
bool chooseFont(QFont& font, bool withColour, const std::function<void(QDialog&)>& work, QStringList* messages = nullptr) {
    ScriptedUiService ui;
    UiScope scope(ui);
    ui.answerFontDialog(work);
    QColor colour(Qt::blue);
    const bool chosen = withColour ? fw::ui().chooseFont(font, colour) : fw::ui().chooseFont(font);
    if (messages) *messages = ui.messages();
    return chosen;
}

// The size field emptied and `text` typed into it.
void typeSize(QDialog& dialog, const QString& text) {
    auto* size = part<QLineEdit>(dialog, kFontSizeFieldName);
    QTest::mouseClick(size, Qt::LeftButton);
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size, text);
}

TEST(FontDialog, OpensOnTheFontGivenAndOkWithoutAChangeGivesItBackExactly) {
    struct Case {
        const char* name;
        QFont font;
        const char* listed;   // the row of the family list chosen; null: none
        QStringList styles;   // the style list: the styles the family is printed with
        const char* style;    // the row of the style list chosen; null: none
        const char* drawnIn;  // the family of the sample
    };
    QFont struck = fontOf("Noto Sans CJK SC", 12, false);
    struck.setStrikeOut(true);
    const QStringList cjk{QStringLiteral("常规"), QStringLiteral("粗体")};
    // A Chinese family this machine lacks: its faces in the Noto CJK family of its kind, and
    // those drawn slanted.
    const QStringList chinese{QStringLiteral("常规"), QStringLiteral("粗体"), QStringLiteral("斜体"),
                              QStringLiteral("粗斜体")};
    const QStringList gothic{QStringLiteral("Book"), QStringLiteral("Book Oblique"), QStringLiteral("Demi"),
                             QStringLiteral("Demi Oblique")};
    const Case cases[] = {
        {"a Chinese family this machine lacks, bold: 黑体 offers the faces it prints with", fontOf("黑体", 18, true), "黑体",
         chinese, "粗体", "Noto Sans CJK SC"},
        {"the designer's default family, which this machine lacks", fontOf("宋体", 10, false), "宋体", chinese, "常规",
         "Noto Serif CJK SC"},
        {"an italic of a Chinese family", fontOf("楷体", 10, false, true), "楷体", chinese, "斜体", "Noto Serif CJK SC"},
        {"an installed family, bold", fontOf("Noto Sans CJK SC", 18, true), "Noto Sans CJK SC", cjk, "粗体",
         "Noto Sans CJK SC"},
        {"a size the list lacks, an italic the family lacks, underlined", fontOf("Noto Sans CJK SC", 10.5, false, true, true),
         "Noto Sans CJK SC", cjk, nullptr, "Noto Sans CJK SC"},
        {"bold italic of a Chinese family under another of its names, which the list lacks",
         fontOf("仿宋_GB2312", 9, true, true), nullptr, chinese, "粗斜体", "Noto Serif CJK SC"},
        {"struck out", struck, "Noto Sans CJK SC", cjk, "常规", "Noto Sans CJK SC"},
        {"a family of two makers, the one named", fontOf("URW Gothic [urw]", 12, true), "URW Gothic [urw]", gothic, "Demi",
         "URW Gothic [urw]"},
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
                auto* families = part<QListView>(dialog, kFontFamilyListName);
                auto* styles = part<QListView>(dialog, kFontStyleListName);
                if (!family || !style || !size || !families || !styles) return;
                EXPECT_EQ(family->text(), c.font.family());
                EXPECT_EQ(style->text().contains(QStringLiteral("粗")) || style->text().contains(QLatin1String("Demi")),
                          c.font.bold())
                    << style->text().toStdString();
                EXPECT_EQ(style->text().contains(QStringLiteral("斜")) || style->text().contains(QLatin1String("Oblique")),
                          c.font.italic())
                    << style->text().toStdString();
                EXPECT_EQ(size->text(), QString::number(c.font.pointSizeF()));
                // The lists: the family's row, or none; the styles it is printed with.
                EXPECT_EQ(families->selectionModel()->hasSelection() ? families->currentIndex().data().toString() : QString(),
                          QString::fromUtf8(c.listed ? c.listed : ""));
                QStringList listedStyles = shownRows(styles);
                listedStyles.sort();
                QStringList expectedStyles = c.styles;
                expectedStyles.sort();
                EXPECT_EQ(listedStyles, expectedStyles);
                EXPECT_EQ(shownChoice(styles), QString::fromUtf8(c.style ? c.style : ""));
                // The sample shows its text in the family the text is drawn in.
                auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
                ASSERT_NE(sample, nullptr);
                EXPECT_FALSE(sample->text().isEmpty());
                EXPECT_EQ(sample->font().family(), QString::fromUtf8(c.drawnIn));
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
        {"a size with a decimal typed", [](QDialog& d) { typeSize(d, QStringLiteral("10.5")); },
         {QStringLiteral("黑体"), 10.5, true, false, false, false}},
        {"a small size with a decimal typed", [](QDialog& d) { typeSize(d, QStringLiteral("7.5")); },
         {QStringLiteral("黑体"), 7.5, true, false, false, false}},
        {"a size the list lacks typed", [](QDialog& d) { typeSize(d, QStringLiteral("13")); },
         {QStringLiteral("黑体"), 13, true, false, false, false}},
        {"a size typed, then a family picked", [](QDialog& d) {
             typeSize(d, QStringLiteral("10.5"));
             clickRow(part<QListView>(d, kFontFamilyListName), QStringLiteral("Noto Serif CJK SC"));
             EXPECT_TRUE(QTest::qWaitFor([&] { return part<QLineEdit>(d, kFontFamilyFieldName)->text() == QLatin1String("Noto Serif CJK SC"); }));
             EXPECT_EQ(part<QLineEdit>(d, kFontSizeFieldName)->text(), QStringLiteral("10.5"));
         },
         {QStringLiteral("Noto Serif CJK SC"), 10.5, true, false, false, false}},
        {"a size picked from the list",
         [](QDialog& d) { clickRow(part<QListView>(d, kFontSizeListName), QStringLiteral("12")); },
         {QStringLiteral("黑体"), 12, true, false, false, false}},
        {"a family picked: the style and size stay",
         [](QDialog& d) {
             clickRow(part<QListView>(d, kFontFamilyListName), QStringLiteral("Noto Sans CJK SC"));
             auto* style = part<QLineEdit>(d, kFontStyleFieldName);
             EXPECT_TRUE(QTest::qWaitFor([&] { return style->text() == QStringLiteral("粗体"); })) << style->text().toStdString();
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
        clickRow(styles, QStringLiteral("常规"));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    }));
    EXPECT_EQ(stored(font), (Stored{QStringLiteral("黑体"), 18, false, false, false, false}));

    // The family list shows no row for a family it lacks: Down in it goes to its first row,
    // which is taken, and the style stays.
    const QFont fangsong = fontOf("仿宋_GB2312", 18, true);
    font = fangsong;
    QString first;
    EXPECT_TRUE(chooseFont(font, false, [&](QDialog& dialog) {
        auto* families = part<QListView>(dialog, kFontFamilyListName);
        EXPECT_FALSE(families->selectionModel()->hasSelection());
        first = families->model()->index(0, 0).data().toString();
        families->setFocus(Qt::TabFocusReason);
        QTest::keyClick(families, Qt::Key_Down);
        EXPECT_TRUE(QTest::qWaitFor([&] { return part<QLineEdit>(dialog, kFontFamilyFieldName)->text() == first; }))
            << part<QLineEdit>(dialog, kFontFamilyFieldName)->text().toStdString();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    }));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(stored(font), (Stored{first, 18, true, false, false, false}));
}

// The Chinese families the program prints are offered under their Chinese names after the
// installed ones: each is picked with a click in the list, or typed there (its keys, or the
// word an input method commits), with the styles it prints with, and comes back by that name.
TEST(FontDialog, TheChineseFamiliesTheProgramPrintsArePickedByClickOrByTyping) {
    const auto click = [](QListView* families, const QString& name) { clickRow(families, name); };
    const auto typeKeys = [](QListView* families, const QString& name) {
        for (const QChar c : name)
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(families, &key);
            }
    };
    const auto commit = [](QListView* families, const QString& name) {
        QInputMethodEvent composed(name, {});
        QApplication::sendEvent(families, &composed);
        QInputMethodEvent committed;
        committed.setCommitString(name);
        QApplication::sendEvent(families, &committed);
    };
    const struct {
        const char* name;
        const char* family;
        std::function<void(QListView*, const QString&)> pick;
        const char* style;  // picked in the style list; null: none
        Stored expected;
    } cases[] = {
        {"宋体 clicked", "宋体", click, nullptr, {QStringLiteral("宋体"), 12, false, false, false, false}},
        {"黑体 clicked, then 粗斜体", "黑体", click, "粗斜体", {QStringLiteral("黑体"), 12, true, true, false, false}},
        {"楷体 typed", "楷体", typeKeys, nullptr, {QStringLiteral("楷体"), 12, false, false, false, false}},
        {"新宋体 typed, then 粗体", "新宋体", typeKeys, "粗体", {QStringLiteral("新宋体"), 12, true, false, false, false}},
        {"仿宋 committed by an input method, then 斜体", "仿宋", commit, "斜体",
         {QStringLiteral("仿宋"), 12, false, true, false, false}},
    };
    const QStringList chinese{QStringLiteral("常规"), QStringLiteral("粗体"), QStringLiteral("斜体"),
                              QStringLiteral("粗斜体")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font = fontOf("Noto Sans CJK SC", 12, false);
        EXPECT_TRUE(chooseFont(font, false, [&](QDialog& dialog) {
            auto* families = part<QListView>(dialog, kFontFamilyListName);
            auto* styles = part<QListView>(dialog, kFontStyleListName);
            if (!families || !styles) return;
            families->setFocus(Qt::TabFocusReason);
            c.pick(families, QString::fromUtf8(c.family));
            EXPECT_TRUE(QTest::qWaitFor([&] { return part<QLineEdit>(dialog, kFontFamilyFieldName)->text() == QString::fromUtf8(c.family); }))
                << part<QLineEdit>(dialog, kFontFamilyFieldName)->text().toStdString();
            // Its styles, the regular one kept, and the sizes of a scalable face.
            EXPECT_TRUE(QTest::qWaitFor([&] { return styles->model()->rowCount() == 4; }));
            EXPECT_EQ(shownRows(styles), chinese);
            EXPECT_EQ(part<QLineEdit>(dialog, kFontStyleFieldName)->text(), QStringLiteral("常规"));
            EXPECT_TRUE(part<QListView>(dialog, kFontSizeListName)->selectionModel()->hasSelection());
            if (c.style) {
                clickRow(styles, QString::fromUtf8(c.style));
                EXPECT_TRUE(QTest::qWaitFor([&] { return part<QLineEdit>(dialog, kFontStyleFieldName)->text() == QString::fromUtf8(c.style); }));
            }
            // The sample shows it in the face it is printed in.
            auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return sample && sample->font().family() == printFamily(QString::fromUtf8(c.family)); }));
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        }));
        EXPECT_EQ(stored(font), c.expected);
    }
}

// Every family lists its styles in Chinese, as the rest of the dialog speaks it: the
// Chinese families the program prints, the installed families, and a family whose faces
// Qt names itself, in its own Chinese as the program runs it ("标准 (Normal)"). Each style
// picked stores the face it stood for when it was listed in English: its weight and slant.
TEST(FontDialog, EveryFamilyListsItsStylesInChineseAndEachStoresItsFace) {
    struct Face {
        const char* caption;
        bool bold, italic;
    };
    const std::vector<Face> four{{"常规", false, false}, {"粗体", true, false}, {"斜体", false, true}, {"粗斜体", true, true}};
    const struct {
        const char* family;
        std::vector<Face> faces;
        const char* other;  // a style of another name the family lists too
    } cases[] = {
        {"宋体", four, nullptr},
        {"新宋体", four, nullptr},
        {"仿宋", four, nullptr},
        {"楷体", four, nullptr},
        {"黑体", four, nullptr},
        {"Nimbus Sans [urw]", four, nullptr},               // installed: Regular, Bold, Italic, Bold Italic
        {"Noto Sans CJK SC", {four[0], four[1]}, nullptr},  // installed: Regular and Bold
        {"Sans Serif", {four[0], four[2]}, "伪斜体 (Oblique)"},  // Qt's: Normal, Italic, Oblique
    };
    const QtChineseTexts qtTexts;
    ASSERT_TRUE(qtTexts.loaded()) << "Qt's translations (qt6-translations-l10n) are missing";
    for (const auto& c : cases) {
        QStringList captions;
        for (const Face& face : c.faces) captions << QString::fromUtf8(face.caption);
        if (c.other) captions << QString::fromUtf8(c.other);
        captions.sort();
        for (const Face& face : c.faces) {
            SCOPED_TRACE(std::string(c.family) + ", " + face.caption);
            // Opened on the other weight and slant, so that the style picked is a change.
            QFont font = fontOf(c.family, 12, !face.bold, !face.italic);
            EXPECT_TRUE(chooseFont(font, false, [&](QDialog& dialog) {
                auto* styles = part<QListView>(dialog, kFontStyleListName);
                auto* field = part<QLineEdit>(dialog, kFontStyleFieldName);
                if (!styles || !field) return;
                QStringList shown = shownRows(styles);
                shown.sort();
                EXPECT_EQ(shown, captions);
                clickRow(styles, QString::fromUtf8(face.caption));
                EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == QString::fromUtf8(face.caption); }))
                    << field->text().toStdString();
                QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            }));
            EXPECT_EQ(stored(font), (Stored{QString::fromUtf8(c.family), 12, face.bold, face.italic, false, false}));
        }
    }
}

// A size the field cannot take is refused with a message when 确定 is pressed, and stays in
// the field, selected, for the person to mend; the dialog stays open.
TEST(FontDialog, ASizeTheFieldCannotTakeIsRefusedAndStays) {
    for (const char* typed : {"10.55", "0", "401", "1000", "abc", "10,5", "-3"}) {
        SCOPED_TRACE(typed);
        QFont font = fontOf("黑体", 18, true);
        QStringList messages;
        bool refused = false;
        const bool chosen = chooseFont(
            font, false,
            [&](QDialog& dialog) {
                typeSize(dialog, QString::fromUtf8(typed));
                auto* size = part<QLineEdit>(dialog, kFontSizeFieldName);
                QTest::keyClick(size, Qt::Key_Return);
                refused = dialog.isVisible();
                EXPECT_EQ(size->text(), QString::fromUtf8(typed));
                EXPECT_EQ(size->selectedText(), QString::fromUtf8(typed));
                // Mended, it is taken.
                typeSize(dialog, QStringLiteral("12.5"));
                QTest::keyClick(size, Qt::Key_Return);
            },
            &messages);
        EXPECT_TRUE(refused) << "the dialog took the size";
        EXPECT_EQ(messages, QStringList{QStringLiteral("字号应是1到400之间的数，最多一位小数，如10.5。请重新输入字号。")});
        EXPECT_TRUE(chosen);
        EXPECT_EQ(stored(font), (Stored{QStringLiteral("黑体"), 12.5, true, false, false, false}));
    }
}

// A selection of several fonts: what it mixes shows blank (an effect half ticked, the colour
// box empty), 确定 without a change changes nothing, and a change changes only its part.
TEST(FontDialog, WhatASelectionMixesShowsBlankAndOnlyWhatIsChangedComesBack) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> change;
        unsigned changed;
    };
    const Case cases[] = {
        {"nothing changed", [](QDialog&) {}, 0},
        {"a size typed", [](QDialog& d) { typeSize(d, QStringLiteral("14")); }, FontChoice::Size},
        {"a style picked", [](QDialog& d) { clickRow(part<QListView>(d, kFontStyleListName), QStringLiteral("粗体")); },
         FontChoice::Style},
        {"underline ticked",
         [](QDialog& d) {
             for (QCheckBox* box : d.findChildren<QCheckBox*>())
                 if (box->text().contains(QLatin1String("Underline"))) clickOn(box, QPoint(8, box->height() / 2));
         },
         FontChoice::Underline},
        {"a colour picked",
         [](QDialog& d) {
             auto* colours = part<QComboBox>(d, kFontColourBoxName);
             colours->setFocus(Qt::TabFocusReason);
             QTest::keyClick(colours, Qt::Key_Down);
         },
         FontChoice::Colour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiService ui;
        UiScope scope(ui);
        FontChoice choice;
        choice.font = fontOf("宋体", 12, false);
        choice.colour = Qt::blue;
        choice.offered = FontChoice::kFontParts | FontChoice::Colour;
        choice.mixed = FontChoice::Style | FontChoice::Size | FontChoice::Underline | FontChoice::Colour;
        ui.answerFontDialog([&](QDialog& dialog) {
            EXPECT_EQ(part<QLineEdit>(dialog, kFontFamilyFieldName)->text(), QStringLiteral("宋体"));
            EXPECT_EQ(part<QLineEdit>(dialog, kFontStyleFieldName)->text(), QString());
            EXPECT_EQ(part<QLineEdit>(dialog, kFontSizeFieldName)->text(), QString());
            EXPECT_FALSE(part<QListView>(dialog, kFontStyleListName)->selectionModel()->hasSelection());
            EXPECT_FALSE(part<QListView>(dialog, kFontSizeListName)->selectionModel()->hasSelection());
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                EXPECT_EQ(box->checkState(), box->text().contains(QLatin1String("Underline")) ? Qt::PartiallyChecked : Qt::Unchecked)
                    << box->text().toStdString();
            EXPECT_EQ(part<QComboBox>(dialog, kFontColourBoxName)->currentText(), QString());
            c.change(dialog);
            // The sample still shows its text.
            auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
            ASSERT_NE(sample, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !sample->text().isEmpty(); }));
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
        ASSERT_TRUE(fw::ui().chooseFont(choice));
        EXPECT_EQ(choice.changed, c.changed);
        // The part changed, as the person set it.
        switch (c.changed) {
        case FontChoice::Size: EXPECT_EQ(choice.font.pointSizeF(), 14); break;
        case FontChoice::Style: EXPECT_TRUE(choice.font.bold()); break;
        case FontChoice::Underline: EXPECT_TRUE(choice.font.underline()); break;
        case FontChoice::Colour: EXPECT_EQ(choice.colour, QColor(Qt::black)); break;  // the list's first
        default: break;
        }
    }
}

// The effects offered are those the caller keeps: a report's font has no strike-out.
TEST(FontDialog, OffersOnlyTheEffectsTheCallerKeeps) {
    for (const bool strikeOut : {true, false}) {
        SCOPED_TRACE(strikeOut ? "strike-out kept" : "no strike-out");
        ScriptedUiService ui;
        UiScope scope(ui);
        FontChoice choice;
        choice.font = fontOf("宋体", 12, false);
        choice.offered = FontChoice::Family | FontChoice::Style | FontChoice::Size | FontChoice::Underline |
                         (strikeOut ? FontChoice::StrikeOut : 0u);
        QStringList shown;
        ui.answerFontDialog([&](QDialog& dialog) {
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                if (box->isVisibleTo(&dialog)) shown << box->text().remove(QLatin1Char('&'));
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
        ASSERT_TRUE(fw::ui().chooseFont(choice));
        EXPECT_EQ(shown, strikeOut ? (QStringList{QStringLiteral("Strikeout"), QStringLiteral("Underline")})
                                   : QStringList{QStringLiteral("Underline")});
    }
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
