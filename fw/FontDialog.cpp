#include "fw/FontDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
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

// The desktop's font choice as a part of the font dialog. It is a dialog itself, which
// Escape cancels and Enter in its lists accepts: that ends the font dialog, instead of
// hiding the choice and leaving the font dialog empty.
class FontChooser : public QFontDialog {
public:
    using QFontDialog::QFontDialog;
    void done(int result) override {
        if (auto* dialog = qobject_cast<QDialog*>(parentWidget())) dialog->done(result);
    }
};

}  // namespace

bool runFontDialog(QFont& font, QColor* colour, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QLatin1String(kFontDialogName));
    dialog.setWindowTitle(QStringLiteral("字体"));
    auto* layout = new QVBoxLayout(&dialog);
    // The desktop's font choice inside this dialog, without buttons of its own.
    auto* fonts = new FontChooser(font, &dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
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
    if (dialog.exec() != QDialog::Accepted) return false;
    font = fonts->currentFont();
    if (colour) *colour = colours->colour();
    return true;
}

}  // namespace fw
