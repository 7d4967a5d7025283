#include "res/NodeImages.h"

#include <QString>

#include <array>

#include "res/Drawings.h"

namespace lumo::res {

namespace {

QString nodeFile(int index) { return QStringLiteral(":/nodes/node-%1.svg").arg(index, 2, 10, QLatin1Char('0')); }

}  // namespace

QImage nodeImage(int index, int size) {
    if (index < 0 || index >= kNodeImageCount) return {};
    return drawingImage(nodeFile(index), size);
}

QIcon nodeIcon(int index) {
    if (index < 0 || index >= kNodeImageCount) return {};
    // Made once each: a tree asks for them on every paint.
    static std::array<QIcon, kNodeImageCount> icons;
    QIcon& icon = icons[std::size_t(index)];
    if (icon.isNull()) icon = drawingIcon(nodeFile(index));
    return icon;
}

}  // namespace lumo::res
