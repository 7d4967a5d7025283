#include "res/NodeImages.h"

#include <QString>

#include <array>

#include "res/Drawings.h"

namespace lumo::res {

QImage nodeImage(int index, int size) {
    if (index < 0 || index >= kNodeImageCount) return {};
    return drawingImage(QStringLiteral(":/nodes/node-%1.svg").arg(index, 2, 10, QLatin1Char('0')), size);
}

QIcon nodeIcon(int index) {
    if (index < 0 || index >= kNodeImageCount) return {};
    // Drawn once each: a tree asks for them on every paint.
    static std::array<QIcon, kNodeImageCount> icons;
    QIcon& icon = icons[std::size_t(index)];
    if (icon.isNull()) {
        for (int size : {16, 32}) icon.addPixmap(QPixmap::fromImage(nodeImage(index, size)));
    }
    return icon;
}

}  // namespace lumo::res
