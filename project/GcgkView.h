// The project overview form (工程概况, dialog 108): the line's main data laid out in edits —
// name, voltage, circuits, design institute, terrain shares, weather, crossings, conductors.
// It has no data of its own and no command shows it yet; the button that would fill it
// ("提取生成工程概况及主要技术经济指标") does nothing.
#pragma once

#include "fw/FormView.h"

namespace lumo::project {

class GcgkView : public fw::FormView {
    Q_OBJECT
public:
    explicit GcgkView(QWidget* parent = nullptr);
};

}  // namespace lumo::project
