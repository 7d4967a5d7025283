#include "res/Drawings.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace lumo::res {

QImage drawingImage(const QString& resource, int size) {
    if (size <= 0) return {};
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

QIcon drawingIcon(const QString& resource, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        const QImage image = drawingImage(resource, size);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace lumo::res
