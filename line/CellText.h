// Cell texts of the line-data grids and the reading of what the estimator types into them.
//
// Every form and page shows its records' fields by the data-column key of the column's
// layout, with the same rules: integers "%d", reals with the column's decimals, a 0 shown
// as an empty cell where the column says so, coded ids (chosen from a list of the system
// data) shown by name. An edit is read back in the shown format, so what is stored is what
// the cell shows ("%.3f" stores 1.23456 as 1.235). A whole-number column takes whole numbers
// only, and the sizes of the line (counts, lengths, weights ...) are never negative: a text a
// field cannot take is refused with a message that says why, and the field keeps its value.
// Every number goes through model/Numbers.h, so the texts do not depend on the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/SystemData.h"

namespace lumo::line {

// ---- showing

// "%d" of the row counted from 1: the "#" column of every list.
std::string rowNumberText(int row);
// "%d"; empty for 0 when `zeroEmpty`.
std::string intText(long long value, bool zeroEmpty = true);
// "%.Nf"; empty for 0 when `zeroEmpty` (a value that rounds to "0.000" still shows).
std::string fixedText(double value, int decimals, bool zeroEmpty = true);

// ---- reading an edit

// What became of a text typed into a cell.
struct EditOutcome {
    enum class Kind {
        Ignored,  // the column takes no edit, or the text names nothing of its list: nothing changed
        Stored,   // the record changed; the document is marked modified
        Refused,  // the text cannot be stored; `message` says why and the old value stays
    };
    Kind kind = Kind::Ignored;
    std::string message;

    static EditOutcome ignored() { return {}; }
    static EditOutcome stored() { return {Kind::Stored, {}}; }
    static EditOutcome refused(std::string why) { return {Kind::Refused, std::move(why)}; }
    bool isStored() const { return kind == Kind::Stored; }
    bool isRefused() const { return kind == Kind::Refused; }
};

// The title of the refusal messages: none of their own, so that they carry the program's name
// as every refusal and notice of the program does (fw/UiService.h).
inline constexpr const char* kEditMessageTitle = "";

// The number a typed or pasted text gives, or a refusal. An empty (or blank) text is 0: it
// clears the cell. Otherwise the whole text is the number, its digits perhaps grouped by
// commas ("1,234.5" is 1234.5, as a spreadsheet copies it); a text that is not wholly a number
// ("abc", "12abc", "1,5") is refused: a part of it read as the number would store another
// amount than the one meant. A number too large for a double is refused.
std::optional<double> numberFromEdit(std::string_view text, std::string* refusal);

// What a numeric field may hold: one rule for every line window, each field saying which.
// The sizes of the line and its parts — counts, lengths, heights, depths, diameters,
// sections, weights, distances, volumes and areas — are never negative. Prices, percentages,
// coefficients and the quantities of the material tables may be: a deduction is typed as a
// negative number there, as in the norm rows.
enum class NumberRange { Signed, NotNegative };

// The refusal of a negative number in a NotNegative field: "“-5”是负数，请输入 0 或正数。"
std::string negativeRefusal(std::string_view typed);

// Store a typed number into a field, rounded as the column shows it: an integer field takes
// a whole number ("3.0" gives 3; "3.7" is refused), a real field the value
// written with `decimals` and read back. A text that is no number, a number the field
// cannot hold (beyond an int, beyond a float), a negative number in a NotNegative field
// ("“-5”是负数，请输入 0 或正数。") and a fraction in an integer field ("“3.7”不是整数，请输入
// 整数。") are refused, and the field keeps its value.
EditOutcome storeInt(int& field, std::string_view text, NumberRange range);
EditOutcome storeFixed(double& field, std::string_view text, int decimals, NumberRange range);
EditOutcome storeFixed(float& field, std::string_view text, int decimals, NumberRange range);

// The loss rule of the installed-material columns ("损耗"): an empty text is 0; a text that is
// wholly a number (numberFromEdit) is the loss; a material kind picked from the [材料损耗] list
// gives that kind's percentage. Any other text ("12abc", "nan", a kind the list lacks) is
// refused as no number, and the field keeps its loss. Stored with "%.3f".
EditOutcome storeLoss(double& field, std::string_view text);

// Stores `value` into `field` and says whether that changed it.
template <class T>
EditOutcome storeValue(T& field, T value) {
    field = std::move(value);
    return EditOutcome::stored();
}

// ---- coded columns

// "ID=%d,Can't found " followed by the column's name: how a stored id that its list lacks
// is shown (it stays stored).
std::string notFoundText(int id, std::string_view label);

// A list of the system data whose entries are chosen by name and stored as an id: the keys
// are the names shown; the id of entry i is the whole number at the start of values[i]
// (its first comma-separated field).
struct CodeList {
    const StringList* keys = nullptr;
    const StringList* values = nullptr;

    // The name of `id`: empty when id < `emptyBelow` (1 for the grids: ids start at 1);
    // the key of the first entry with that id; else the not-found text with `label`.
    std::string nameOf(int id, std::string_view label, int emptyBelow = 1) const;
    // The id of the first entry whose key is exactly `name`; none when no key is.
    std::optional<int> idOf(std::string_view name) const;
    // The names, for a pick list.
    std::vector<std::string> names() const;
    // The id of entry i (0 past the end of the values).
    int idAt(std::size_t i) const;
    // The value text of the first entry whose key is exactly `name`.
    const std::string* valueOf(std::string_view name) const;
};

// A coded edit: the id of the typed name, stored into `field`; a name the list lacks is
// ignored (nothing changes).
EditOutcome storeCode(int& field, const CodeList& list, std::string_view name);

}  // namespace lumo::line
