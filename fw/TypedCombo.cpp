/*
 * Makes completion in a combo box case-sensitive; without a completer nothing changes.
 */
#include "fw/TypedCombo.h"

#include <QComboBox>
#include <QCompleter>

namespace fw {

void keepTypedText(QComboBox& box) {
    if (QCompleter* completer = box.completer()) completer->setCaseSensitivity(Qt::CaseSensitive);
}

}  // namespace fw
