// A composition an input method drops is dropped for good, in every box a person types in
// (a form's field, a grid's cell composed on in place). IBus's plugin for Qt hides a
// composition the person dropped (Esc, or every letter deleted) but keeps it, and commits it
// when the focus next moves: the word thrown away would land in the box after all (材料表名称
// reading 架线材料表快捷). The application installs one of these on the application object:
// when the box that has the keyboard sees its composition end without any text, the input
// method is reset and forgets it.
//
// A composition begun over selected text (a box entered with Tab, a grid's cell opened with a
// double click, the property grid's editor) takes the selection's place as it begins; dropped,
// it gives the text back, selected, as the box was before it: the box is stored when the focus
// moves, and the text would be lost.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocumentFragment>

#include <optional>

namespace fw {

class InputMethodReset : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text a composition took the place of, in a line (`text`) or a multi-line box
    // (`fragment`, `length` characters with their formats), at `start`.
    struct Replaced {
        QPointer<QObject> box;
        int start = 0;
        QString text;
        QTextDocumentFragment fragment;
        int length = 0;
    };
    static std::optional<Replaced> selectionOf(QObject* box);
    static void giveBack(const Replaced& replaced);

    // The box that shows a composition.
    QPointer<QObject> composing_;
    std::optional<Replaced> replaced_;
    bool givingBack_ = false;  // the box takes the end of a composition before its text comes back
};

}  // namespace fw
