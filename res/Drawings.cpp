#include "res/Drawings.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <set>

namespace lumo::res {

namespace {

// Draws the SVG at each size the first time it is asked for and keeps it in a plain icon,
// which then picks the pixmap and makes the disabled and selected looks as for any icon.
class DrawingIconEngine final : public QIconEngine {
public:
    explicit DrawingIconEngine(const QString& resource) : resource_(resource) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return square(size); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize side = square(size);
        if (side.isEmpty()) return {};
        if (drawn_.insert(side.width()).second) {
            const QImage image = drawingImage(resource_, side.width());
            if (!image.isNull()) icon_.addPixmap(QPixmap::fromImage(image));
        }
        // The sizes here are device pixels already.
        return icon_.pixmap(side, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : drawn_) sizes.append(QSize(side, side));
        return sizes;
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("lumo-drawing"); }
    QIconEngine* clone() const override { return new DrawingIconEngine(*this); }

private:
    // The drawings are square; a size is held to what a pixmap can reasonably be.
    static QSize square(const QSize& size) {
        const int side = std::clamp(std::min(size.width(), size.height()), 0, 1024);
        return {side, side};
    }

    QString resource_;
    QIcon icon_;
    std::set<int> drawn_;
};

}  // namespace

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

QIcon drawingIcon(const QString& resource) {
    if (!QFile::exists(resource)) return {};
    return QIcon(new DrawingIconEngine(resource));
}

}  // namespace lumo::res
