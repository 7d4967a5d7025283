/*
 * Moves values between controls and a window's variables, in the direction saving_ gives. Loading
 * writes the value into the control, reads back what the control really shows and records that as
 * the baseline in the ControlMap. Saving compares the control with the baseline and stores only
 * what differs, so a value the control could show only roughly survives an unedited save. A
 * refused input ends in fail(), which throws; rollBack() runs the collected undo steps, while
 * commit() turns the accepted readings into the new baseline.
 */
#include "fw/DataExchange.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <cassert>
#include <climits>
#include <cmath>

#include "fw/UiService.h"
#include "model/Numbers.h"
#include "model/Text.h"

namespace fw {

// Registering an id again replaces its control and drops the baselines of every kind for that id,
// because the new control must not be compared with what the former one showed.
void ControlMap::add(int id, QWidget* control) {
    controls_[id] = control;
    for (auto it = shown_.begin(); it != shown_.end();)
        it = it->first.first == id ? shown_.erase(it) : std::next(it);
}

// Entries whose pointer is null are skipped, so callers need no null check.
std::vector<std::pair<int, QWidget*>> ControlMap::all() const {
    std::vector<std::pair<int, QWidget*>> live;
    for (const auto& [id, w] : controls_)
        if (w) live.emplace_back(id, w.data());
    return live;
}

QWidget* ControlMap::find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.data();
}

// 0 means the control is not registered.
int ControlMap::idOf(const QWidget* control) const {
    for (const auto& [id, w] : controls_)
        if (w == control) return id;
    return 0;
}

namespace {

QString readText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    return w->windowTitle();
}

// A combo box that is not editable can only show one of its entries: for a text without a match
// findText() gives -1, which clears the selection.
void writeText(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->setText(text);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->setPlainText(text);
    if (auto* e = qobject_cast<QTextEdit*>(w)) return e->setPlainText(text);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) return c->setEditText(text);
        return c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
    }
    if (auto* l = qobject_cast<QLabel*>(w)) return l->setText(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->setText(text);
    w->setWindowTitle(text);
}

// The number is 0 for unchecked, 1 for checked and 2 for partially checked; only a QCheckBox can
// give 2.
int checkStateOf(QAbstractButton* b) {
    if (auto* box = qobject_cast<QCheckBox*>(b))
        return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    return b->isChecked() ? 1 : 0;
}

void setCheckState(QAbstractButton* b, int state) {
    if (auto* box = qobject_cast<QCheckBox*>(b)) {
        if (state == 2) box->setTristate(true);
        box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else {
        // A checkable button without a partial state shows 2 as checked and reads back as 1.
        // check() records that 1 as the baseline, so the variable keeps its 2 until the person
        // changes the button.
        b->setChecked(state != 0);
    }
}

// What a combo box shows: its entry and its text (an editable one may show a text of no
// entry).
QString comboShows(const QComboBox* c) { return QString::number(c->currentIndex()) + QLatin1Char('\n') + c->currentText(); }

}  // namespace

// Climbs from the control to its window and switches every stack on the way that shows another
// page, so a control inside nested pages becomes reachable at all levels.
void bringControlForward(QWidget* control) {
    for (QWidget* child = control; child && !child->isWindow(); child = child->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!stack || stack->currentWidget() == child) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(child) >= 0) {
            // A QTabWidget keeps its pages in an inner stack. Switching through the tab widget
            // keeps the tab bar in step with the page; the blocker silences only the tab widget's
            // own signals, so its listeners do not take this for a click.
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentWidget(child);
        } else {
            const QSignalBlocker quiet(stack);
            stack->setCurrentWidget(child);
        }
    }
}

// Leaves the value alone on failure. "2.0" and "1e3" are refused for their form, although both are
// whole in value.
bool parseWholeNumber(const QString& text, int& value) {
    const std::string t = text.trimmed().toStdString();
    // The number module reads the whole text; a whole number has no point and no exponent.
    if (t.find_first_of(".eE") != std::string::npos) return false;
    const std::optional<double> v = lumo::parseTypedNumber(t);
    // The limits are tested while the number is still a double, because converting one outside the
    // range of int is undefined: 3000000000 is refused here.
    if (!v || *v < INT_MIN || *v > INT_MAX) return false;
    value = static_cast<int>(*v);
    return true;
}

// Infinity and NaN count as failures, and the value is written only on success.
bool parseDecimalNumber(const QString& text, double& value) {
    const std::optional<double> v = lumo::parseTypedNumber(text.trimmed().toStdString());
    if (!v || !std::isfinite(*v)) return false;
    value = *v;
    return true;
}

// The assertion vanishes in builds with NDEBUG, where a missing control comes back as null; the
// exchange methods therefore still test for it and skip the field.
QWidget* DataExchange::control(int id) const {
    QWidget* w = controls_.find(id);
    assert(w && "a data exchange names a control the dialog does not have");
    return w;
}

// The key holds the kind as well as the id, so one combo box can have separate baselines for its
// index and its text.
void DataExchange::loaded(int id, Kind kind, const QVariant& shown) { controls_.shown_[{id, kind}] = shown; }

// True means the control still shows its baseline and the variable must not be written. A changed
// reading is only parked in taken_; the baseline stays until commit(), so after a failed save the
// same edit still counts as a change.
bool DataExchange::untouched(int id, Kind kind, const QVariant& shown) {
    const auto it = controls_.shown_.find({id, kind});
    if (it != controls_.shown_.end() && it->second == shown) {
        untouched_.insert(id);
        return true;
    }
    taken_[{id, kind}] = shown;
    return false;
}

// Newest first: where several steps restore the same variable, the oldest one runs last and its
// value remains. Clearing the list makes a second call harmless.
void DataExchange::rollBack() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    undo_.clear();
}

void DataExchange::commit() {
    // The stored controls now show their members: a later change back is a change again.
    for (const auto& [key, shown] : taken_) controls_.shown_[key] = shown;
}

// The page is switched before the message so that the person sees the field in question. Focus is
// set after the message box has closed, and the text is selected so that typing replaces it.
void DataExchange::fail(int id, const QString& message) {
    QWidget* w = controls_.find(id);
    if (w) bringControlForward(w);
    messageBox(message, QString(), Buttons::Ok, Icon::Warning, owner_);
    if (w) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->selectAll();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->selectAll();
    }
    // This function does not return normally. number() relies on that: its store() after a failed
    // parse would otherwise write the 0 it started from.
    throw DataExchangeFailure{};
}

void DataExchange::text(int id, QString& value) {
    QWidget* w = control(id);
    if (!w) return;
    if (!saving_) {
        writeText(w, value);
        // The baseline is what the control shows, not what was written: a line edit may cut the
        // text to its maximum length, and that must not look like an edit.
        return loaded(id, TextKind, readText(w));
    }
    const QString now = readText(w);
    if (!untouched(id, TextKind, now)) store(value, now);
}

void DataExchange::text(int id, std::string& value) {
    QWidget* w = control(id);
    if (!w) return;
    if (!saving_) {
        writeText(w, QString::fromStdString(value));
        return loaded(id, TextKind, readText(w));
    }
    const QString now = readText(w);
    if (!untouched(id, TextKind, now)) store(value, now.toStdString());
}

void DataExchange::number(int id, int& value) {
    QWidget* w = control(id);
    if (!w) return;
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        if (!saving_) {
            spin->setValue(value);
            // A spin box clamps to its range. With a maximum of 100, a value of 150 shows as 100
            // and the baseline is 100, so an unedited save leaves 150 in place.
            return loaded(id, NumberKind, spin->value());
        }
        if (!untouched(id, NumberKind, spin->value())) store(value, spin->value());
        return;
    }
    if (!saving_) {
        writeText(w, QString::fromStdString(lumo::formatInt(value)));
        return loaded(id, NumberKind, readText(w));
    }
    const QString now = readText(w);
    // An unchanged text returns before parsing, so it cannot raise the message.
    if (untouched(id, NumberKind, now)) return;
    int read = 0;
    if (!parseWholeNumber(now, read)) fail(id, QStringLiteral("请输入一个整数。"));
    store(value, read);
}

void DataExchange::number(int id, double& value, int decimals) {
    QWidget* w = control(id);
    if (!w) return;
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
        if (!saving_) {
            spin->setValue(value);
            return loaded(id, NumberKind, spin->value());
        }
        if (!untouched(id, NumberKind, spin->value())) store(value, spin->value());
        return;
    }
    if (!saving_) {
        // Negative decimals select the shortest form. With decimals at 2, 3.14159 appears as 3.14;
        // saving it unedited keeps 3.14159, while any edit stores the number as typed.
        const std::string shown = decimals >= 0 ? lumo::formatFixed(value, decimals) : lumo::formatShortest(value);
        writeText(w, QString::fromStdString(shown));
        return loaded(id, NumberKind, readText(w));
    }
    const QString now = readText(w);
    if (untouched(id, NumberKind, now)) return;
    double read = 0;
    if (!parseDecimalNumber(now, read)) fail(id, QStringLiteral("请输入一个数字。"));
    store(value, read);
}

void DataExchange::check(int id, int& state) {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    if (!b) return;
    if (!saving_) {
        setCheckState(b, state);
        return loaded(id, CheckKind, checkStateOf(b));
    }
    const int now = checkStateOf(b);
    if (!untouched(id, CheckKind, now)) store(state, now);
}

void DataExchange::check(int id, bool& on) {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    if (!b) return;
    if (!saving_) {
        setCheckState(b, on ? 1 : 0);
        return loaded(id, CheckKind, checkStateOf(b));
    }
    const int now = checkStateOf(b);
    // A partially checked box (2) is stored as true.
    if (!untouched(id, CheckKind, now)) store(on, now != 0);
}

// The index is the position in ids, with -1 for no button checked. The whole group shares one
// baseline, filed under the first id, so the list must begin with the same id when loading and
// saving.
void DataExchange::radio(std::initializer_list<int> ids, int& index) {
    if (ids.size() == 0) return;
    const int key = *ids.begin();
    auto checkedIndex = [&] {
        int i = 0;
        for (int id : ids) {
            auto* b = qobject_cast<QAbstractButton*>(control(id));
            if (b && b->isChecked()) return i;
            ++i;
        }
        return -1;
    };
    if (saving_) {
        const int now = checkedIndex();
        if (!untouched(key, RadioKind, now)) store(index, now);
        return;
    }
    int i = 0;
    for (int id : ids) {
        if (auto* b = qobject_cast<QAbstractButton*>(control(id))) {
            // Auto-exclusive buttons cannot all be cleared one by one.
            const bool exclusive = b->autoExclusive();
            b->setAutoExclusive(false);
            b->setChecked(i == index);
            b->setAutoExclusive(exclusive);
        }
        // The position advances even when an id yields no button, as in checkedIndex(), so both
        // count alike.
        ++i;
    }
    loaded(key, RadioKind, checkedIndex());
}

// An index outside the entries shows as no selection. With three entries, 5 gives -1 in the box
// and in the baseline, and the variable stays 5 unless the person picks an entry.
void DataExchange::comboIndex(int id, int& index) {
    auto* c = qobject_cast<QComboBox*>(control(id));
    if (!c) return;
    if (!saving_) {
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
        return loaded(id, ComboIndexKind, c->currentIndex());
    }
    if (!untouched(id, ComboIndexKind, c->currentIndex())) store(index, c->currentIndex());
}

void DataExchange::listIndex(int id, int& index) {
    auto* l = qobject_cast<QListWidget*>(control(id));
    if (!l) return;
    if (!saving_) {
        l->setCurrentRow(index >= 0 && index < l->count() ? index : -1);
        return loaded(id, ListIndexKind, l->currentRow());
    }
    if (!untouched(id, ListIndexKind, l->currentRow())) store(index, l->currentRow());
}

// Index and text are compared together, so moving between two entries of equal text counts as a
// change. A text that a fixed list does not contain clears the selection, yet an unedited save
// keeps it.
void DataExchange::comboText(int id, QString& value) {
    auto* c = qobject_cast<QComboBox*>(control(id));
    if (!c) return;
    if (saving_) {
        if (!untouched(id, ComboTextKind, comboShows(c))) store(value, c->currentText());
        return;
    }
    const int found = c->findText(value, Qt::MatchExactly);
    if (found >= 0)
        c->setCurrentIndex(found);
    else if (c->isEditable())
        c->setEditText(value);
    else
        c->setCurrentIndex(-1);
    loaded(id, ComboTextKind, comboShows(c));
}

void DataExchange::keptInGbk(int id, const QString& value) { keptInGbk(id, value.toStdString()); }

// An empty refusal means the text is accepted. Like the limit checks below, this tests the value
// passed in, not the control, so it must follow the exchange that stores that value.
void DataExchange::keptInGbk(int id, const std::string& value) {
    if (!saving_ || !checked(id)) return;
    if (const std::string why = lumo::outsideGbkRefusal(value); !why.empty()) fail(id, QString::fromStdString(why));
}

// QString counts UTF-16 units, so a character outside the basic plane takes two of the count. A
// text of exactly count units passes.
void DataExchange::maxChars(int id, const QString& value, int count) {
    if (saving_ && checked(id) && value.size() > count) fail(id, QStringLiteral("请输入不超过 %1 个字符。").arg(count));
}

// Both ends belong to the range: with 1 and 12, 12 passes and 13 fails.
void DataExchange::range(int id, int value, int min, int max) {
    if (saving_ && checked(id) && (value < min || value > max))
        fail(id, QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(min).arg(max));
}

void DataExchange::range(int id, double value, double min, double max) {
    if (saving_ && checked(id) && (value < min || value > max))
        fail(id, QStringLiteral("请输入一个介于 %1 和 %2 之间的数字。")
                     .arg(QString::fromStdString(lumo::formatShortest(min)), QString::fromStdString(lumo::formatShortest(max))));
}

}  // namespace fw
