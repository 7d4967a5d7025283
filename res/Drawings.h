// The program's own drawings (SVG files compiled into the program) as images and icons.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace lumo::res {

// The drawing at `resource` (":/images/x.svg") at `size` pixels; a null image when there is
// no such drawing.
QImage drawingImage(const QString& resource, int size);
// An icon of the drawing (a null icon when there is no such drawing). Each size is drawn
// when it is first shown, at the pixels asked for (the device's, on a dense screen), so no
// size is scaled from another and none is drawn that is never shown.
QIcon drawingIcon(const QString& resource);

}  // namespace lumo::res
