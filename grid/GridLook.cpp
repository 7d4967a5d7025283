/*
 * Builds the grids' font by pixel size, with sans-serif fallback for a missing family.
 */
#include "grid/GridLook.h"

#include <QFont>

namespace lumo::grid {

QFont gridFont() {
    QFont font(QString::fromLatin1(kGridFontFamily));
    font.setPixelSize(kGridFontPixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace lumo::grid
