// Moving values between the controls of a dialog or form and the members behind them.
//
// A dialog lists its fields once, in exchangeData; the same list fills the controls
// (loading) and reads them back with validation (saving):
//
//     void exchangeData(fw::DataExchange& dx) override {
//         dx.text(1010, projectName);
//         dx.number(1011, count);
//         dx.range(1011, count, 1, 99);
//     }
//
// Saving stores a field only when its control no longer shows what loading put there. A
// control cannot always show a member exactly: a value missing from a fixed list, an index
// past the list, a number rounded to the decimals shown or clamped to a spin box's range.
// Such a member stays as it was unless the person changed the control, and the checks of an
// untouched control are skipped (they concern what the person entered).
//
// Saving is all or nothing: a value that does not read or does not pass its check shows a
// message, brings forward the tab page that holds the control, puts the focus on it and
// ends the exchange; every member stored before it is put back, so a refused OK followed
// by Cancel changes nothing. The dialog stays open with the text as typed. Code in
// exchangeData that changes other members while saving does so after the last check.
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fw {

// The controls of a dialog or form by their numeric ids, with what each showed after the
// last exchange.
class ControlMap {
public:
    void add(int id, QWidget* control);
    // The control, or nullptr when there is none with that id (or it is gone).
    QWidget* find(int id) const;
    template <class T>
    T* findAs(int id) const {
        return qobject_cast<T*>(find(id));
    }
    // The id of a control, 0 when it has none.
    int idOf(const QWidget* control) const;
    // Every live control with its id, in id order.
    std::vector<std::pair<int, QWidget*>> all() const;

private:
    friend class DataExchange;
    std::map<int, QPointer<QWidget>> controls_;
    // Per control and kind of exchange: what the control showed when the member was last
    // moved into it or taken from it.
    std::map<std::pair<int, int>, QVariant> shown_;
};

// Thrown by DataExchange::fail and caught where the exchange started; it never leaves fw.
struct DataExchangeFailure {};

class DataExchange {
public:
    // `owner` is the dialog or form: the parent of the messages.
    DataExchange(ControlMap& controls, bool saving, QWidget* owner)
        : controls_(controls), saving_(saving), owner_(owner) {}

    // Runs one exchange over the controls of a dialog or form; false when a value was
    // refused (the message has been shown, the members are as before and the window stays
    // as it is). Any other exception also puts the members back, and goes on.
    template <class Exchange>
    static bool run(ControlMap& controls, bool saving, QWidget* owner, Exchange&& exchange) {
        DataExchange dx(controls, saving, owner);
        try {
            exchange(dx);
        } catch (const DataExchangeFailure&) {
            dx.rollBack();
            return false;
        } catch (...) {
            dx.rollBack();
            throw;
        }
        dx.commit();
        return true;
    }

    // True while the controls are read into the members.
    bool saving() const { return saving_; }

    // Text of a line edit, text edit, label, button caption or editable combo box.
    void text(int id, QString& value);
    void text(int id, std::string& value);  // UTF-8
    // A whole number typed into a text box (or a spin box's value); anything but an
    // optional sign and digits between spaces is refused.
    void number(int id, int& value);
    // A number with an optional fraction and exponent; shown with `decimals` digits after
    // the point, or as briefly as it reads back exactly when `decimals` is negative.
    void number(int id, double& value, int decimals = -1);
    // A check box: 0 unchecked, 1 checked, 2 indeterminate.
    void check(int id, int& state);
    void check(int id, bool& on);
    // A group of radio buttons: the index of the checked one among `ids`, -1 for none.
    void radio(std::initializer_list<int> ids, int& index);
    // The selected entry of a combo box or list (-1 for none).
    void comboIndex(int id, int& index);
    void listIndex(int id, int& index);
    // The text of a combo box: loading selects the entry with exactly that text, or puts the
    // text into an editable combo box's edit field.
    void comboText(int id, QString& value);

    // Checks, made only while saving, right after the exchange of the same control, and
    // only when the person changed that control.
    void maxChars(int id, const QString& value, int count);
    // A text the budget's files keep: one with characters outside GBK (saved as "?") is
    // refused with a message that names them.
    void keptInGbk(int id, const QString& value);
    void keptInGbk(int id, const std::string& value);
    void range(int id, int value, int min, int max);
    void range(int id, double value, double min, double max);

    // Brings forward the tab page that holds the control, shows the message, puts the focus
    // on the control (its text selected) and ends the exchange as failed.
    [[noreturn]] void fail(int id, const QString& message);

private:
    // The kinds of exchange: one control may be exchanged in more than one way.
    enum Kind { TextKind, NumberKind, CheckKind, RadioKind, ComboIndexKind, ListIndexKind, ComboTextKind };

    QWidget* control(int id) const;
    // Loading: the control now shows the member.
    void loaded(int id, Kind kind, const QVariant& shown);
    // Saving: true when the control still shows what was loaded (the member is left as it
    // is and the checks of the control are skipped).
    bool untouched(int id, Kind kind, const QVariant& shown);
    // Saving: stores a value, keeping the old one for a refused exchange.
    template <class T>
    void store(T& member, T value) {
        undo_.push_back([&member, old = member] { member = old; });
        member = std::move(value);
    }
    bool checked(int id) const { return !untouched_.count(id); }
    void rollBack();
    void commit();

    ControlMap& controls_;
    bool saving_;
    QWidget* owner_;
    std::vector<std::function<void()>> undo_;
    std::map<std::pair<int, int>, QVariant> taken_;  // what the stored controls showed
    std::set<int> untouched_;
};

// Reads a whole number written as an optional sign and digits, with spaces around it; the
// digits may be grouped by commas ("1,234"). Any other text is none, never a part of it.
bool parseWholeNumber(const QString& text, int& value);
// Reads a decimal number (sign, digits, point, fraction, exponent) with spaces around it; the
// digits before the point may be grouped by commas ("1,234.5").
bool parseDecimalNumber(const QString& text, double& value);

// Brings forward every tab page and stacked page between a control and its window, so that
// what is typed next goes into a field the person can see. The tab widget does not announce
// the change (currentChanged is held back): the page is shown as it stands, with what was
// typed in it, and no page activation reloads it.
void bringControlForward(QWidget* control);

}  // namespace fw
