#include "fw/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "fw/UiService.h"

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
// which asks for any colour.
class ColourBox : public QComboBox {
public:
    ColourBox(const QColor& start, QWidget* parent) : QComboBox(parent) {
        setObjectName(QLatin1String(kFontColourBoxName));
        for (const NamedColour& c : kColours) addColour(QColor::fromRgb(QRgb(c.rgb)), QString::fromUtf8(c.name));
        select(start);
        addItem(QStringLiteral("其他颜色..."));
        connect(this, &QComboBox::activated, this, [this](int index) {
            if (index != count() - 1) {
                last_ = index;
                return;
            }
            QColor chosen = colour();
            if (ui().chooseColor(chosen, this))
                select(chosen);
            else
                setCurrentIndex(last_);
        });
    }
    // The colour chosen; while 其他颜色... shows, the one chosen before.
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

// The desktop's font choice as a part of the font dialog. It is a dialog itself, which
// Escape cancels and Enter in its family and style lists accepts: that ends the font
// dialog, instead of hiding the choice and leaving the font dialog empty. Enter in its other
// fields (the size list and field, the effects) goes on to the font dialog, whose default
// button is 确定.
//
// The desktop's chooser shows only what its lists hold: it opens a family this machine lacks
// on the desktop's sans serif, an italic on the regular style of a family without one,
// 10.5 points on 11, and returns what it shows. So the chooser keeps the font it was given,
// shows it in the fields where the lists cannot, and takes from the lists only what the
// person changed: the family once a family is picked, the style once a style is picked, the
// size once a size is picked or typed. Only the person's key or click on a list or field
// changes it; what Qt fills in after another change (the styles and sizes of a new family)
// does not, and the kept style and size show again in the new family.
class FontChooser : public QFontDialog {
public:
    FontChooser(const QFont& font, QWidget* parent) : QFontDialog(font, parent), start_(font) {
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

        input_ = new InputWatch(this);
        for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(input_);
        // A change reaches these after Qt has followed it in its lists, which may change
        // another list in the midst: what is kept shows again once Qt is done. A row the
        // person selects is picked, even the one Qt had chosen without showing it.
        const auto follow = [this](QListView* list, bool& picked, QLineEdit* field) {
            const auto changed = [this, list, &picked, field] {
                if (!showing_ && list->selectionModel()->hasSelection() &&
                    (inputOn(list) || (field && input_->last == field)))
                    picked = true;
                showKeptLater();
            };
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, changed);
            connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, changed);
        };
        follow(families_, familyPicked_, nullptr);
        follow(styles_, stylePicked_, nullptr);
        // Up and Down in the size field move in the size list; a size typed selects its row.
        follow(sizes_, sizePicked_, sizeField_);
        connect(sizeField_, &QLineEdit::textEdited, this, [this] {
            sizePicked_ = true;
            showKeptLater();
        });
        // Qt shows its own font in the sample after each change, the effects' too.
        connect(this, &QFontDialog::currentFontChanged, this, [this] { showKeptLater(); });
        kept_ = true;
        showKept();
    }

    // The font chosen: the one given, with what the person changed in it.
    QFont chosen() const {
        if (!kept_) return currentFont();
        QFont font = start_;
        if (familyPicked_ && families_->currentIndex().isValid())
            font.setFamily(families_->currentIndex().data().toString());
        if (stylePicked_ && styles_->currentIndex().isValid()) {
            const QFont listed = QFontDatabase::font(listedFamily(), styles_->currentIndex().data().toString(), 12);
            font.setWeight(listed.weight());
            font.setStyle(listed.style());
        }
        if (sizePicked_)
            if (const int size = sizeField_->text().toInt(); size > 0) font.setPointSize(size);
        font.setStrikeOut(strikeOut_->isChecked());
        font.setUnderline(underline_->isChecked());
        return font;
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
    // Qt's family, whose styles and sizes the lists show.
    QString listedFamily() const { return families_->currentIndex().data().toString(); }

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

    // The row of the style list that is the kept style in the listed family: the face Qt
    // would take for it, else another of the same weight and slant; -1 when there is none.
    int keptStyleRow() const {
        const auto same = [this](const QString& style) {
            const QFont listed = QFontDatabase::font(listedFamily(), style, 12);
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
        if (familyPicked_) {
            showText(familyField_, listedFamily());
        } else if (withoutFoundry(listedFamily()).compare(start_.family(), Qt::CaseInsensitive) != 0) {
            familyField_->setText(start_.family());
            hideChoice(families_);
        }
        const QString listedStyle = styles_->currentIndex().data().toString();
        if (stylePicked_) {
            showText(styleField_, listedStyle);
        } else {
            const QFont listed = QFontDatabase::font(listedFamily(), listedStyle, 12);
            if (listed.bold() != start_.bold() || listed.italic() != start_.italic()) {
                if (const int row = keptStyleRow(); row >= 0) {
                    styles_->setCurrentIndex(styles_->model()->index(row, 0));
                } else {
                    styleField_->setText(QFontDatabase::styleString(start_));
                    hideChoice(styles_);
                }
            }
        }
        if (sizePicked_) {
            // A size typed that the list lacks selects no row.
            if (sizes_->selectionModel()->hasSelection()) showText(sizeField_, sizes_->currentIndex().data().toString());
        } else if (start_.pointSizeF() > 0) {
            const QString size = QString::number(start_.pointSizeF());
            if (sizeField_->text() != size) {
                const QModelIndexList rows =
                    sizes_->model()->match(sizes_->model()->index(0, 0), Qt::DisplayRole, size, 1, Qt::MatchExactly);
                if (!rows.isEmpty()) {
                    sizes_->setCurrentIndex(rows.front());
                } else {
                    const QSignalBlocker quiet(sizeField_);
                    sizeField_->setText(size);
                    hideChoice(sizes_);
                }
            }
        }
        sample_->setFont(chosen());
    }

    const QFont start_;
    bool kept_ = false;  // the parts were found
    bool showing_ = false;
    bool later_ = false;
    bool familyPicked_ = false, stylePicked_ = false, sizePicked_ = false;
    InputWatch* input_ = nullptr;
    QListView *families_ = nullptr, *styles_ = nullptr, *sizes_ = nullptr;
    QLineEdit *familyField_ = nullptr, *styleField_ = nullptr, *sizeField_ = nullptr, *sample_ = nullptr;
    QCheckBox *strikeOut_ = nullptr, *underline_ = nullptr;
};

}  // namespace

bool runFontDialog(QFont& font, QColor* colour, QWidget* parent, const std::function<void(QDialog&)>& work) {
    QDialog dialog(parent);
    dialog.setObjectName(QLatin1String(kFontDialogName));
    dialog.setWindowTitle(QStringLiteral("字体"));
    auto* layout = new QVBoxLayout(&dialog);
    // The desktop's font choice inside this dialog, without buttons of its own.
    auto* fonts = new FontChooser(font, &dialog);
    layout->addWidget(fonts);
    ColourBox* colours = nullptr;
    if (colour) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("颜色(&C)："));
        colours = new ColourBox(colour->isValid() ? *colour : QColor(Qt::black), &dialog);
        label->setBuddy(colours);
        row->addWidget(label);
        row->addWidget(colours);
        row->addStretch();
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (work)
        QTimer::singleShot(0, &dialog, [&dialog, &work] {
            work(dialog);
            if (dialog.isVisible()) dialog.reject();
        });
    if (dialog.exec() != QDialog::Accepted) return false;
    font = fonts->chosen();
    if (colour) *colour = colours->colour();
    return true;
}

}  // namespace fw
