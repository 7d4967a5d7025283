#include "res/NodeImages.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <array>

namespace lumo::res {

QImage nodeImage(int index, int size) {
    if (index < 0 || index >= kNodeImageCount || size <= 0) return {};
    QSvgRenderer renderer(QStringLiteral(":/nodes/node-%1.svg").arg(index, 2, 10, QLatin1Char('0')));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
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
