// A dock bar of the program's own that adds nothing to the standard one; no window of the
// program uses it.
#pragma once

#include <QFrame>

namespace lumo {

class CDockBarEx : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

}  // namespace lumo
