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
// A value that does not read or does not pass its check shows a message, puts the focus
// on the control and ends the exchange; the dialog stays open with the text as typed.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <map>
#include <string>

namespace fw {

// The controls of a dialog or form by their numeric ids.
class ControlMap {
public:
    void add(int id, QWidget* control) { controls_[id] = control; }
    // The control, or nullptr when there is none with that id (or it is gone).
    QWidget* find(int id) const;
    template <class T>
    T* findAs(int id) const {
        return qobject_cast<T*>(find(id));
    }
    // The id of a control, 0 when it has none.
    int idOf(const QWidget* control) const;

private:
    std::map<int, QPointer<QWidget>> controls_;
};

// Thrown by DataExchange::fail and caught where the exchange started; it never leaves fw.
struct DataExchangeFailure {};

class DataExchange {
public:
    // `owner` is the dialog or form: the parent of the messages.
    DataExchange(const ControlMap& controls, bool saving, QWidget* owner)
        : controls_(controls), saving_(saving), owner_(owner) {}

    // Runs one exchange over the controls of a dialog or form; false when a value was
    // refused (the message has been shown and the window stays as it is).
    template <class Exchange>
    static bool run(const ControlMap& controls, bool saving, QWidget* owner, Exchange&& exchange) {
        DataExchange dx(controls, saving, owner);
        try {
            exchange(dx);
        } catch (const DataExchangeFailure&) {
            return false;
        }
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

    // Checks, made only while saving, right after the exchange of the same control.
    void maxChars(int id, const QString& value, int count);
    void range(int id, int value, int min, int max);
    void range(int id, double value, double min, double max);

    // Shows the message, puts the focus on the control (its text selected) and ends the
    // exchange as failed.
    [[noreturn]] void fail(int id, const QString& message);

private:
    QWidget* control(int id) const;

    const ControlMap& controls_;
    bool saving_;
    QWidget* owner_;
};

// Reads a whole number written as an optional sign and digits, with spaces around it.
bool parseWholeNumber(const QString& text, int& value);
// Reads a decimal number (sign, digits, point, fraction, exponent) with spaces around it.
bool parseDecimalNumber(const QString& text, double& value);

}  // namespace fw
