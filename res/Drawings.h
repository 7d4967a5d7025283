// The program's own drawings (SVG files compiled into the program) as images and icons.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <initializer_list>

namespace lumo::res {

// The drawing at `resource` (":/images/x.svg") at `size` pixels; a null image when there is
// no such drawing.
QImage drawingImage(const QString& resource, int size);
// An icon of the drawing at each of `sizes`, so that no size is scaled from another.
QIcon drawingIcon(const QString& resource, std::initializer_list<int> sizes);

}  // namespace lumo::res
