#include "fw/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "fw/Printing.h"
#include "fw/UiService.h"
#include "model/Numbers.h"

namespace fw {

namespace {

// The colours of the font dialog's list, as every desktop program of the estimators offers
// them.
struct NamedColour {
    unsigned rgb;
    const char* name;
};
constexpr NamedColour kColours[] = {
    {0x000000, "黑色"},   {0x800000, "褐红色"}, {0x008000, "绿色"},   {0x808000, "橄榄色"},
    {0x000080, "藏青色"}, {0x800080, "紫色"},   {0x008080, "深青色"}, {0x808080, "灰色"},
    {0xC0C0C0, "银色"},   {0xFF0000, "红色"},   {0x00FF00, "酸橙色"}, {0xFFFF00, "黄色"},
    {0x0000FF, "蓝色"},   {0xFF00FF, "紫红色"}, {0x00FFFF, "水绿色"}, {0xFFFFFF, "白色"},
};

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

// The colour box: the 16 colours, the starting colour when it is another, and 其他颜色...,
// which asks for any colour. It starts blank on an invalid colour (a selection of several).
class ColourBox : public QComboBox {
public:
    ColourBox(const QColor& start, QWidget* parent) : QComboBox(parent) {
        setObjectName(QLatin1String(kFontColourBoxName));
        for (const NamedColour& c : kColours) addColour(QColor::fromRgb(QRgb(c.rgb)), QString::fromUtf8(c.name));
        if (start.isValid()) select(start);
        addItem(QStringLiteral("其他颜色..."));
        if (!start.isValid()) {
            setCurrentIndex(-1);
            last_ = -1;
        }
        connect(this, &QComboBox::activated, this, [this](int index) {
            if (index != count() - 1) {
                last_ = index;
                return;
            }
            QColor chosen = colour();
            if (!chosen.isValid()) chosen = Qt::black;
            if (ui().chooseColor(chosen, this))
                select(chosen);
            else
                setCurrentIndex(last_);
        });
    }
    // The colour chosen; while 其他颜色... shows, the one chosen before; invalid while the
    // box is blank.
    QColor colour() const {
        const QVariant data = currentData();
        return (data.isValid() ? data : itemData(last_)).value<QColor>();
    }

private:
    void addColour(const QColor& colour, const QString& name) {
        insertItem(otherIndex(), swatch(colour), name, colour);
    }
    // New colours go before 其他颜色..., the one item without a colour.
    int otherIndex() const { return count() > 0 && !itemData(count() - 1).isValid() ? count() - 1 : count(); }
    void select(const QColor& colour) {
        int index = findData(colour);
        if (index < 0) {
            addColour(colour, QStringLiteral("自定义 %1").arg(colour.name().toUpper()));
            index = findData(colour);
        }
        setCurrentIndex(index);
        last_ = index;
    }
    int last_ = 0;
};

// Tells which widget the person's last key or click went to.
class InputWatch : public QObject {
public:
    using QObject::QObject;
    QObject* last = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:  // a word an input method commits
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: last = watched; break;
        default: break;
        }
        return false;
    }
};

// The family of a name in the desktop's list, without the maker Qt adds to tell two of a
// name apart ("Nimbus Sans [urw]").
QString withoutFoundry(const QString& name) {
    const qsizetype bracket = name.indexOf(QLatin1String(" ["));
    return bracket > 0 && name.endsWith(QLatin1Char(']')) ? name.left(bracket) : name;
}

// Whether a row of the desktop's list is `family`: the same name, maker and all, or, for a
// family that names no maker, the same name without the row's maker.
bool isFamily(const QString& listed, const QString& family) {
    if (listed.compare(family, Qt::CaseInsensitive) == 0) return true;
    return withoutFoundry(family) == family && withoutFoundry(listed).compare(family, Qt::CaseInsensitive) == 0;
}

// The largest size the field takes: the largest a report keeps.
constexpr double kLargestSize = 400;

// The size a text in the size field gives: whole points or points with one decimal, from 1
// to kLargestSize ("10.5"); 0 for any other text.
double sizeOf(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*\\d{1,3}(\\.\\d?)?\\s*$"));
    if (!form.match(text).hasMatch()) return 0;
    const double size = lumo::parseDouble(text.trimmed().toStdString());
    return size >= 1 && size <= kLargestSize ? size : 0;
}

// The styles the Chinese families of the list are printed with: their regular and bold
// faces, and those drawn slanted, which stand for the italics they have not.
struct PrintedStyle {
    const char* name;
    bool bold, italic;
};
constexpr PrintedStyle kChineseStyles[] = {
    {"Regular", false, false}, {"Bold", true, false}, {"Italic", false, true}, {"Bold Italic", true, true}};

// The dialog speaks Chinese, and so do the styles it lists: the four every family may have
// show under their Chinese names, in any family, whether the font names them (Regular,
// Bold Italic) or Qt does, for a family that names none (Sans Serif), in its own words
// ("标准 (Normal)" in Qt's Chinese, "Normal" without it). The list keeps the names it was
// given, by which Qt and faceOf find the faces, so what is chosen does not change with the
// name shown; a style of another name (Book, Demi, Light) shows as it is named.
QString styleCaption(const QString& style) {
    const auto qt = [](const char* word) { return QCoreApplication::translate("QFontDatabase", word); };
    const struct {
        QStringList names;
        const char* caption;
    } captions[] = {
        {{QStringLiteral("Regular"), QStringLiteral("Normal"), qt("Normal")}, "常规"},
        {{QStringLiteral("Bold"), qt("Bold")}, "粗体"},
        {{QStringLiteral("Italic"), qt("Italic")}, "斜体"},
        {{QStringLiteral("Bold Italic"), qt("Bold") + QLatin1Char(' ') + qt("Italic")}, "粗斜体"},
    };
    for (const auto& c : captions)
        if (c.names.contains(style)) return QString::fromUtf8(c.caption);
    return style;
}

// The caption of the style of `font` where the style list has no row for it (an italic of
// a family that has none).
QString styleCaptionOf(const QFont& font) {
    if ((font.weight() == QFont::Normal || font.weight() == QFont::Bold) &&
        (font.style() == QFont::StyleNormal || font.style() == QFont::StyleItalic)) {
        for (const PrintedStyle& printed : kChineseStyles)
            if (printed.bold == (font.weight() == QFont::Bold) && printed.italic == (font.style() == QFont::StyleItalic))
                return styleCaption(QLatin1String(printed.name));
    }
    return QFontDatabase::styleString(font);
}

// Shows the rows of the style list under their captions.
class StyleCaptions : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return styleCaption(QStyledItemDelegate::displayText(value, locale));
    }
};

// The desktop's font choice as a part of the font dialog. It is a dialog itself, which
// Escape cancels and Enter in its family and style lists accepts: that ends the font
// dialog, instead of hiding the choice and leaving the font dialog empty. Enter in its other
// fields (the size list and field, the effects) goes on to the font dialog, whose default
// button is 确定.
//
// The desktop's chooser shows only what its lists hold: it opens a family this machine lacks
// on another, an italic on the regular style of a family without one, 10.5 points on 11,
// and returns what it shows. So the chooser keeps the font it was given, shows it in the
// fields where the lists cannot, and takes from the lists only what the person changed: the
// family once a family is picked, the style once a style is picked, the size once a size is
// picked or typed. Only the person's key or click on a list or field changes it; what Qt
// fills in after another change (the styles and sizes of a new family) does not, and the
// kept style and size show again in the new family. A part that a selection of several
// fonts mixes shows blank, and an effect it mixes half ticked, until the person sets it.
//
// A family the list cannot show (one this machine lacks, or several) is shown in the family
// field with no row of the list current, so that Up and Down start from the list's top; the
// style and size lists are those of the row that stands for it: of its Chinese name (仿宋 for
// 仿宋_GB2312), else of the family its text is drawn in (fw::printFamily).
//
// The list offers the Chinese families the program prints (fw::chineseFamilies) under their
// Chinese names after the installed ones, unless they are installed: typing 宋体 in the list
// finds it. Qt knows nothing of them, so the style and size lists of such a row are filled
// here: the styles it prints with (kChineseStyles), the sizes of a scalable face.
class FontChooser : public QFontDialog {
public:
    FontChooser(const FontChoice& choice, QWidget* parent)
        : QFontDialog(choice.font, parent), start_(choice.font), mixed_(choice.mixed), halfPoints_(choice.halfPoints) {
        setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        setWindowFlags(Qt::Widget);
        // Qt names none of the chooser's parts: they are its direct children, made in the
        // order family, style, size.
        const auto lists = findChildren<QListView*>(QString(), Qt::FindDirectChildrenOnly);
        const auto fields = findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        const auto effects = findChildren<QCheckBox*>();
        sample_ = findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
        if (lists.size() != 3 || fields.size() != 3 || effects.size() != 2 || !sample_) return;
        families_ = lists[0], styles_ = lists[1], sizes_ = lists[2];
        familyField_ = fields[0], styleField_ = fields[1], sizeField_ = fields[2];
        strikeOut_ = effects[0], underline_ = effects[1];
        families_->setObjectName(QLatin1String(kFontFamilyListName));
        styles_->setObjectName(QLatin1String(kFontStyleListName));
        sizes_->setObjectName(QLatin1String(kFontSizeListName));
        familyField_->setObjectName(QLatin1String(kFontFamilyFieldName));
        styleField_->setObjectName(QLatin1String(kFontStyleFieldName));
        sizeField_->setObjectName(QLatin1String(kFontSizeFieldName));
        // The styles under their captions, in the list and in the field above it, where Qt
        // writes the name of the row it chooses.
        styles_->setItemDelegate(new StyleCaptions(styles_));
        const auto showCaption = [this](const QString& text) {
            if (const QString caption = styleCaption(text); caption != text) styleField_->setText(caption);
        };
        connect(styleField_, &QLineEdit::textChanged, this, showCaption);
        showCaption(styleField_->text());
        addChineseRows();
        // Qt fills its list anew for another writing system.
        connect(families_->model(), &QAbstractItemModel::modelReset, this, [this] { addChineseRows(); });
        // A font given in one of them opens on its row, as one of an installed family does.
        if (!(mixed_ & FontChoice::Family) && chineseRows_.contains(start_.family()))
            families_->setCurrentIndex(familyRow(start_.family()));
        // Qt's field takes whole sizes only and drops any other key without a word ("10.5"
        // became 105): it takes any text now, and 确定 refuses a size it cannot take.
        sizeField_->setValidator(nullptr);
        // An effect the caller does not keep is not offered.
        strikeOut_->setVisible(choice.offered & FontChoice::StrikeOut);
        underline_->setVisible(choice.offered & FontChoice::Underline);
        for (const auto& [box, part] : {std::pair{strikeOut_, FontChoice::StrikeOut}, std::pair{underline_, FontChoice::Underline}})
            if (mixed_ & part) {
                const QSignalBlocker quiet(box);
                box->setTristate(true);
                box->setCheckState(Qt::PartiallyChecked);
            }
        startStrikeOut_ = strikeOut_->checkState();
        startUnderline_ = underline_->checkState();

        input_ = new InputWatch(this);
        for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(input_);
        // A change reaches these after Qt has followed it in its lists, which may change
        // another list in the midst: what is kept shows again once Qt is done. A row the
        // person selects is picked, even the one Qt had chosen without showing it.
        const auto follow = [this](QListView* list, bool& picked, QLineEdit* field) {
            const auto changed = [this, list, &picked, field] {
                if (!showing_ && list->selectionModel()->hasSelection() &&
                    (inputOn(list) || (field && input_->last == field))) {
                    picked = true;
                    if (list == sizes_) sizeText_ = sizes_->currentIndex().data().toString();
                    if (list == styles_) pickedFace_ = faceOf(listedFamily(), styles_->currentIndex().data().toString());
                }
                showKeptLater();
            };
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, changed);
            connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, changed);
        };
        follow(families_, familyPicked_, nullptr);
        follow(styles_, stylePicked_, nullptr);
        // Up and Down in the size field move in the size list; a size typed selects its row.
        follow(sizes_, sizePicked_, sizeField_);
        connect(sizeField_, &QLineEdit::textEdited, this, [this](const QString& text) {
            sizePicked_ = true;
            sizeText_ = text;
            showKeptLater();
        });
        // Qt shows its own font in the sample after each change, the effects' too.
        connect(this, &QFontDialog::currentFontChanged, this, [this] { showKeptLater(); });
        sampleText_ = sample_->text();
        kept_ = true;
        showKept();
    }

    // The font chosen: the one given, with what the person changed in it.
    QFont chosen() const {
        if (!kept_) return currentFont();
        QFont font = start_;
        const unsigned parts = changed();
        if (parts & FontChoice::Family) font.setFamily(families_->currentIndex().data().toString());
        if (parts & FontChoice::Style) {
            const QFont listed = faceOf(listedFamily(), styles_->currentIndex().data().toString());
            font.setWeight(listed.weight());
            font.setStyle(listed.style());
        }
        if (parts & FontChoice::Size) font.setPointSizeF(takenSize(sizeText_));
        if (parts & FontChoice::StrikeOut) font.setStrikeOut(strikeOut_->checkState() == Qt::Checked);
        if (parts & FontChoice::Underline) font.setUnderline(underline_->checkState() == Qt::Checked);
        return font;
    }

    // The parts the person changed (FontChoice::Part).
    unsigned changed() const {
        if (!kept_) return FontChoice::kFontParts;
        unsigned parts = 0;
        if (familyPicked_ && families_->currentIndex().isValid()) parts |= FontChoice::Family;
        if (stylePicked_ && styles_->currentIndex().isValid()) parts |= FontChoice::Style;
        if (sizePicked_ && takenSize(sizeText_) > 0) parts |= FontChoice::Size;
        if (strikeOut_->checkState() != startStrikeOut_) parts |= FontChoice::StrikeOut;
        if (underline_->checkState() != startUnderline_) parts |= FontChoice::Underline;
        return parts;
    }

    // False when the person typed a size the field cannot take; an empty field takes
    // nothing. The size field then has the focus, its text selected.
    bool checkSize() {
        if (!kept_ || !sizePicked_ || sizeText_.trimmed().isEmpty() || takenSize(sizeText_) > 0) return true;
        sizeField_->setFocus(Qt::OtherFocusReason);
        sizeField_->selectAll();
        return false;
    }

    void done(int result) override {
        if (auto* dialog = qobject_cast<QDialog*>(parentWidget())) dialog->done(result);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Qt's own dialog would take Enter and do nothing with it, its buttons being hidden.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QFontDialog::keyPressEvent(event);
    }

private:
    // Adds the rows of the Chinese families the program prints that the list lacks.
    void addChineseRows() {
        QAbstractItemModel* model = families_->model();
        for (const QString& name : fw::chineseFamilies()) {
            if (familyRow(name).isValid()) continue;
            const int row = model->rowCount();
            if (!model->insertRows(row, 1)) continue;
            model->setData(model->index(row, 0), name);
            chineseRows_.insert(name);
        }
    }

    QModelIndex familyRow(const QString& family) const {
        QAbstractItemModel* model = families_->model();
        if (model->rowCount() == 0) return {};
        const QModelIndexList rows = model->match(model->index(0, 0), Qt::DisplayRole, family, 1, Qt::MatchFixedString);
        return rows.isEmpty() ? QModelIndex() : rows.front();
    }

    // The face of a style of the list in a family of the list: its weight and slant.
    QFont faceOf(const QString& family, const QString& style) const {
        if (!chineseRows_.contains(family)) return QFontDatabase::font(family, style, 12);
        QFont face(fw::printFamily(family));
        for (const PrintedStyle& printed : kChineseStyles)
            if (style == QLatin1String(printed.name)) {
                face.setWeight(printed.bold ? QFont::Bold : QFont::Normal);
                face.setItalic(printed.italic);
            }
        return face;
    }

    // Fills the style and size lists of a Chinese family's row, which Qt leaves empty: its
    // styles, where a style the person picked in another family stays picked where this one
    // has its face, and the sizes of a scalable face.
    void listChineseStyles() {
        QStringList styles;
        for (const PrintedStyle& printed : kChineseStyles) styles << QLatin1String(printed.name);
        auto* styleModel = qobject_cast<QStringListModel*>(styles_->model());
        if (styleModel && styleModel->stringList() != styles) {
            styleModel->setStringList(styles);
            if (stylePicked_)
                for (int row = 0; row < styles.size(); ++row)
                    if (kChineseStyles[row].bold == pickedFace_.bold() && kChineseStyles[row].italic == pickedFace_.italic())
                        styles_->setCurrentIndex(styleModel->index(row, 0));
        }
    }
    // Qt empties the size list of such a row whenever a style is chosen in it.
    void listChineseSizes() {
        QStringList sizes;
        for (const int size : QFontDatabase::standardSizes()) sizes << QString::number(size);
        auto* sizeModel = qobject_cast<QStringListModel*>(sizes_->model());
        if (sizeModel && sizeModel->stringList() != sizes) sizeModel->setStringList(sizes);
    }

    // The family whose styles and sizes the lists show: the current row, or the one the
    // lists were filled for while no row is current.
    QString listedFamily() const {
        return families_->currentIndex().isValid() ? families_->currentIndex().data().toString() : unlistedFamily_;
    }

    // The size a text in the size field gives, of those the caller keeps; 0 for another.
    double takenSize(const QString& text) const {
        const double size = sizeOf(text);
        return halfPoints_ && size * 2 != std::trunc(size * 2) ? 0 : size;
    }

    bool inputOn(QListView* list) const { return input_->last == list || input_->last == list->viewport(); }

    // A list that shows no row chosen, which Qt does not hear of: its current row stays Qt's
    // choice, which the field beside the list no longer shows.
    static void hideChoice(QListView* list) {
        {
            const QSignalBlocker quiet(list->selectionModel());
            list->selectionModel()->clearSelection();
        }
        list->viewport()->update();
    }

    static void showText(QLineEdit* field, const QString& text) {
        if (field->text() != text) field->setText(text);
    }

    // Fills the style and size lists for `family` and leaves the family list without a
    // current row.
    void listUnshownFamily(const QString& family) {
        if (!families_->currentIndex().isValid() && unlistedFamily_ == family) return;
        const QModelIndexList rows =
            families_->model()->match(families_->model()->index(0, 0), Qt::DisplayRole, family, 1, Qt::MatchFixedString);
        if (!rows.isEmpty()) {
            families_->setCurrentIndex(rows.front());
            unlistedFamily_ = family;
        } else {
            unlistedFamily_ = families_->currentIndex().data().toString();
        }
        {
            const QSignalBlocker quiet(families_->selectionModel());
            families_->selectionModel()->clearCurrentIndex();
            families_->selectionModel()->clearSelection();
        }
        families_->viewport()->update();
    }

    // The row of the style list that is the kept style in the listed family: the face Qt
    // would take for it, else another of the same weight and slant; -1 when there is none.
    int keptStyleRow() const {
        const auto same = [this](const QString& style) {
            const QFont listed = faceOf(listedFamily(), style);
            return listed.bold() == start_.bold() && listed.italic() == start_.italic();
        };
        QFont probe(listedFamily());
        probe.setWeight(start_.weight());
        probe.setStyle(start_.style());
        const QString face = QFontInfo(probe).styleName();
        QAbstractItemModel* model = styles_->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == face && same(face)) return row;
        for (int row = 0; row < model->rowCount(); ++row)
            if (same(model->index(row, 0).data().toString())) return row;
        return -1;
    }

    // The row of the size list that reads `size`, if any.
    QModelIndex sizeRow(const QString& size) const {
        const QModelIndexList rows =
            sizes_->model()->match(sizes_->model()->index(0, 0), Qt::DisplayRole, size, 1, Qt::MatchExactly);
        return rows.isEmpty() ? QModelIndex() : rows.front();
    }

    void showKeptLater() {
        if (showing_ || later_) return;
        later_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                later_ = false;
                showKept();
            },
            Qt::QueuedConnection);
    }

    // Shows what is kept of the font given where the lists show something else.
    void showKept() {
        if (!kept_ || showing_) return;
        const QScopedValueRollback<bool> guard(showing_, true);
        // A part the person picked shows Qt's choice, also where it was Qt's own already and
        // Qt did not show it again.
        if (familyPicked_ && families_->currentIndex().isValid()) {
            showText(familyField_, listedFamily());
        } else if ((mixed_ & FontChoice::Family) || !families_->currentIndex().isValid() ||
                   !isFamily(listedFamily(), start_.family())) {
            // The lists of the row that stands for it: that of its Chinese name (宋体 for
            // SimSun), else that of the family it is drawn in.
            const QString chinese = fw::chineseFamilyName(start_.family());
            listUnshownFamily(chineseRows_.contains(chinese) ? chinese : fw::printFamily(start_.family()));
            showText(familyField_, mixed_ & FontChoice::Family ? QString() : start_.family());
        }
        if (chineseRows_.contains(listedFamily())) listChineseStyles();
        const QString listedStyle = styles_->currentIndex().data().toString();
        if (stylePicked_) {
            showText(styleField_, styleCaption(listedStyle));
        } else if (mixed_ & FontChoice::Style) {
            showText(styleField_, QString());
            hideChoice(styles_);
        } else {
            const QFont listed = faceOf(listedFamily(), listedStyle);
            if (listed.bold() != start_.bold() || listed.italic() != start_.italic() ||
                !styles_->selectionModel()->hasSelection()) {
                if (const int row = keptStyleRow(); row >= 0) {
                    styles_->setCurrentIndex(styles_->model()->index(row, 0));
                    showText(styleField_, styleCaption(styles_->model()->index(row, 0).data().toString()));
                } else {
                    showText(styleField_, styleCaptionOf(start_));
                    hideChoice(styles_);
                }
            }
        }
        // The size typed or picked, the size given, or none for several: the list's row of it
        // where there is one.
        QString size = sizeText_;
        if (!sizePicked_) size = (mixed_ & FontChoice::Size) || start_.pointSizeF() <= 0 ? QString() : QString::number(start_.pointSizeF());
        if (chineseRows_.contains(listedFamily())) listChineseSizes();
        if (sizeField_->text() != size) {
            const QSignalBlocker quiet(sizeField_);
            sizeField_->setText(size);
        }
        if (const QModelIndex row = sizeRow(size.trimmed()); row.isValid()) {
            if (sizes_->currentIndex() != row || !sizes_->selectionModel()->hasSelection()) sizes_->setCurrentIndex(row);
        } else {
            hideChoice(sizes_);
        }
        // The sample in the family the text is drawn in. Qt empties it while no family row is
        // current: it shows its text again.
        QFont sample = chosen();
        sample.setFamilies(fw::printFamilies(familyPicked_ ? listedFamily() : start_.family()));
        sample_->setFont(sample);
        if (sample_->text().isEmpty()) sample_->setText(sampleText_);
        else sampleText_ = sample_->text();
    }

    const QFont start_;
    const unsigned mixed_;
    const bool halfPoints_;
    Qt::CheckState startStrikeOut_ = Qt::Unchecked, startUnderline_ = Qt::Unchecked;
    bool kept_ = false;  // the parts were found
    bool showing_ = false;
    bool later_ = false;
    bool familyPicked_ = false, stylePicked_ = false, sizePicked_ = false;
    QString sizeText_;        // the size typed or picked
    QString unlistedFamily_;  // the family the lists show while no family row is current
    QString sampleText_;      // the sample's text, as Qt last showed it
    QSet<QString> chineseRows_;  // the rows of the Chinese families this list adds
    QFont pickedFace_;           // the face of the style the person picked last
    InputWatch* input_ = nullptr;
    QListView *families_ = nullptr, *styles_ = nullptr, *sizes_ = nullptr;
    QLineEdit *familyField_ = nullptr, *styleField_ = nullptr, *sizeField_ = nullptr, *sample_ = nullptr;
    QCheckBox *strikeOut_ = nullptr, *underline_ = nullptr;
};

}  // namespace

bool runFontDialog(FontChoice& choice, QWidget* parent, const std::function<void(QDialog&)>& work) {
    QDialog dialog(parent);
    dialog.setObjectName(QLatin1String(kFontDialogName));
    dialog.setWindowTitle(QStringLiteral("字体"));
    auto* layout = new QVBoxLayout(&dialog);
    // The desktop's font choice inside this dialog, without buttons of its own.
    auto* fonts = new FontChooser(choice, &dialog);
    layout->addWidget(fonts);
    ColourBox* colours = nullptr;
    const QColor startColour = choice.mixed & FontChoice::Colour ? QColor()
                               : choice.colour.isValid()         ? choice.colour
                                                                 : QColor(Qt::black);
    if (choice.offered & FontChoice::Colour) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("颜色(&C)："));
        colours = new ColourBox(startColour, &dialog);
        label->setBuddy(colours);
        row->addWidget(label);
        row->addWidget(colours);
        row->addStretch();
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fonts, halfPoints = choice.halfPoints] {
        if (!fonts->checkSize()) {
            const QString sizes = halfPoints ? QStringLiteral("字号应是1到%1之间的整数或半磅数，如10.5。请重新输入字号。")
                                             : QStringLiteral("字号应是1到%1之间的数，最多一位小数，如10.5。请重新输入字号。");
            messageBox(sizes.arg(kLargestSize), QString(), Buttons::Ok, Icon::Warning, &dialog);
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (work)
        QTimer::singleShot(0, &dialog, [&dialog, &work] {
            work(dialog);
            if (dialog.isVisible()) dialog.reject();
        });
    if (dialog.exec() != QDialog::Accepted) return false;
    choice.font = fonts->chosen();
    choice.changed = fonts->changed() & choice.offered;
    // The colour is changed when one is chosen that is not the one the box started from (none,
    // for a selection of several).
    if (const QColor chosen = colours ? colours->colour() : QColor(); chosen.isValid() && chosen != startColour) {
        choice.colour = chosen;
        choice.changed |= FontChoice::Colour;
    }
    return true;
}

}  // namespace fw
