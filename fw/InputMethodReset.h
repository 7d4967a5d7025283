// A composition an input method drops is dropped for good, in every box a person types in
// (a form's field, a grid's cell composed on in place). IBus's plugin for Qt hides a
// composition the person dropped (Esc, or every letter deleted) but keeps it, and commits it
// when the focus next moves: the word thrown away would land in the box after all (材料表名称
// reading 架线材料表快捷). The application installs one of these on the application object:
// when the box that has the keyboard sees its composition end without any text, the input
// method is reset and forgets it.
#pragma once

#include <QObject>
#include <QPointer>

namespace fw {

class InputMethodReset : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box that shows a composition.
    QPointer<QObject> composing_;
};

}  // namespace fw
