/*
 * Turns stored numbers and coded ids into cell texts, and typed texts back into fields. The
 * numeric store functions pass the text through numberFromEdit, apply their own range and rounding
 * rules, and assign the field only once nothing can be refused any more. Coded fields go through
 * CodeList instead, which pairs two parallel lists by index. The result of a store tells the
 * caller whether the field was written, left alone or refused with a message.
 */
#include "line/CellText.h"

#include <cmath>
#include <limits>

#include "model/Numbers.h"
#include "model/Text.h"

namespace lumo::line {

// Widened before adding 1, so the largest int does not overflow; row 0 gives "1".
std::string rowNumberText(int row) { return formatInt(static_cast<long long>(row) + 1); }

std::string intText(long long value, bool zeroEmpty) {
    if (zeroEmpty && value == 0) return {};
    return formatInt(value);
}

std::string fixedText(double value, int decimals, bool zeroEmpty) {
    // The test is on the unrounded value: 0.0004 at three decimals shows "0.000", while an exact 0
    // is empty.
    if (zeroEmpty && value == 0) return {};
    return formatFixed(value, decimals);
}

namespace {

// Trimmed, so a refusal of " -5 " quotes “-5”.
std::string quoted(std::string_view text) { return "“" + std::string(trimSpace(text)) + "”"; }
std::string tooLarge(std::string_view text) { return quoted(text) + "太大了，请输入一个较小的数。"; }
std::string fractionRefusal(std::string_view text) { return quoted(text) + "不是整数，请输入整数。"; }
std::string notANumber(std::string_view text) { return quoted(text) + "不是数字，请输入数字。"; }

}  // namespace

std::string negativeRefusal(std::string_view typed) { return quoted(typed) + "是负数，请输入 0 或正数。"; }

// `refusal` may be null and is written only on failure. Blank text returns 0 before the parser
// sees it, which is how clearing a cell stores 0.
std::optional<double> numberFromEdit(std::string_view text, std::string* refusal) {
    if (trimSpace(text).empty()) return 0.0;
    const std::optional<double> value = parseTypedNumber(text);
    if (!value) {
        if (refusal) *refusal = notANumber(text);
        return std::nullopt;
    }
    if (!std::isfinite(*value)) {
        if (refusal) *refusal = tooLarge(text);
        return std::nullopt;
    }
    return value;
}

// The order of the checks decides the message. "-3.7" in a NotNegative field is refused as
// negative, not as a fraction, and "-3000000000" as too large. The range check must also come
// before the cast, because converting a double outside the range of int is undefined; "3000000000"
// stops there, above 2147483647.
EditOutcome storeInt(int& field, std::string_view text, NumberRange range) {
    std::string why;
    const std::optional<double> value = numberFromEdit(text, &why);
    if (!value) return EditOutcome::refused(why);
    // A whole number the field cannot hold is refused, not cut to the largest one.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return EditOutcome::refused(tooLarge(text));
    if (range == NumberRange::NotNegative && *value < 0) return EditOutcome::refused(negativeRefusal(text));
    // A fraction was cut to its whole part ("3.7" stored 3): a count is never guessed.
    if (*value != std::trunc(*value)) return EditOutcome::refused(fractionRefusal(text));
    field = static_cast<int>(*value);
    return EditOutcome::stored();
}

EditOutcome storeFixed(double& field, std::string_view text, int decimals, NumberRange range) {
    std::string why;
    const std::optional<double> value = numberFromEdit(text, &why);
    if (!value) return EditOutcome::refused(why);
    const double rounded = roundTo(*value, decimals);
    // Judged as it would be stored: "-0.0001" at three decimals is 0.
    if (range == NumberRange::NotNegative && rounded < 0) return EditOutcome::refused(negativeRefusal(text));
    // Negative zero compares equal to 0, so this replaces it with a plain 0.0.
    field = rounded == 0 ? 0.0 : rounded;  // never "-0.000"
    return EditOutcome::stored();
}

// Works on a double copy, so the double overload can succeed and the float field still stays
// untouched if the range check then fails. "1e39" is such a case: finite as a double, but above
// the float maximum of about 3.4e38.
EditOutcome storeFixed(float& field, std::string_view text, int decimals, NumberRange range) {
    double value = field;
    EditOutcome outcome = storeFixed(value, text, decimals, range);
    if (!outcome.isStored()) return outcome;
    // Beyond the range of a float the value would be stored as infinity.
    if (std::fabs(value) > std::numeric_limits<float>::max()) return EditOutcome::refused(tooLarge(text));
    field = static_cast<float>(value);
    return outcome;
}

EditOutcome storeLoss(double& field, std::string_view text) {
    const std::string_view typed = trimSpace(text);
    double loss = 0;
    // Neither a number nor a kind of the list ("12abc", "nan") is refused: read as a loss of 0
    // it would change the table's totals without a word.
    std::string why;
    // The number reading comes first, so a numeric text is never looked up as a kind. If it fails,
    // `why` is kept and used only when the kind lookup fails too. Negative losses are accepted.
    if (const std::optional<double> number = numberFromEdit(typed, &why))
        loss = *number;
    else if (IsMaterialLossKind(typed))
        loss = GetMaterialLoss(typed);
    else
        return EditOutcome::refused(why);
    field = roundTo(loss, 3);
    if (field == 0) field = 0.0;  // never "-0.000"
    return EditOutcome::stored();
}

std::string notFoundText(int id, std::string_view label) {
    return "ID=" + formatInt(id) + ",Can't found " + std::string(label);
}

int CodeList::idAt(std::size_t i) const {
    return values && i < values->size() ? parseInt((*values)[i]) : 0;
}

std::string CodeList::nameOf(int id, std::string_view label, int emptyBelow) const {
    if (id < emptyBelow) return {};
    // Stops at the shorter list. Otherwise a key without a value would get 0 from idAt and could
    // match id 0 when `emptyBelow` is 0 or less.
    if (keys && values)
        for (std::size_t i = 0; i < keys->size() && i < values->size(); ++i)
            if (idAt(i) == id) return (*keys)[i];
    return notFoundText(id, label);
}

// The comparison is exact, with no trimming, and the first of duplicate names wins. A key past the
// end of the values yields 0, not nullopt.
std::optional<int> CodeList::idOf(std::string_view name) const {
    if (!keys) return std::nullopt;
    for (std::size_t i = 0; i < keys->size(); ++i)
        if ((*keys)[i] == name) return idAt(i);
    return std::nullopt;
}

// The result points into the values list, so it is good only while that list is unchanged. Null
// means no such key or no value at its index.
const std::string* CodeList::valueOf(std::string_view name) const {
    if (!keys || !values) return nullptr;
    for (std::size_t i = 0; i < keys->size() && i < values->size(); ++i)
        if ((*keys)[i] == name) return &(*values)[i];
    return nullptr;
}

std::vector<std::string> CodeList::names() const { return keys ? *keys : std::vector<std::string>{}; }

EditOutcome storeCode(int& field, const CodeList& list, std::string_view name) {
    std::optional<int> id = list.idOf(name);
    // An unlisted name leaves the old id in place and, unlike a bad number, carries no message.
    if (!id) return EditOutcome::ignored();
    field = *id;
    return EditOutcome::stored();
}

}  // namespace lumo::line
