// Editable combo boxes that keep what the person typed.
#pragma once

class QComboBox;

namespace fw {

// Makes an editable combo box match its entries with their case. Qt's own completer ignores
// case, and the box then swaps a text for the entry that differs only in case as soon as the
// focus passes through ("10KV" becomes the entry "10Kv"): a value shown would change without
// anyone editing it. Call it after setEditable(true).
void keepTypedText(QComboBox& box);

}  // namespace fw
