// Boxes that take only text the budget's files can keep. The files hold GBK; a character
// outside it (an emoji, 𠮷, 䶮) would be saved as "?". What is typed, pasted, dropped or
// composed with an input method into such a box is refused as it enters: the box keeps what
// it had, nothing is shown that the file would not keep, and the person is told which
// characters (lumo::outsideGbkRefusal).
#pragma once

#include <QPlainTextEdit>

class QLineEdit;

namespace fw {

// A line edit (or an editable combo box's edit) that refuses such text. A box that has a
// validator of its own keeps it and is left alone.
void keepGbkText(QLineEdit& edit);
// Every line edit below `root`, those of editable combo boxes included.
void keepGbkTextBelow(QWidget& root);

// A multi-line box that refuses such text, however it comes in.
class GbkPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit GbkPlainTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Paste, drop and the context menu's paste all come through here.
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace fw
